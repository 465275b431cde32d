#include "files/fileio.h"

#include "files/filenames.h"
#include "files/sharedread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tarq::files {
namespace {

constexpr const char* kWriteMessage = "Stream write error";

[[noreturn]] void throwOpenError(const QString& path, const QFileDevice& file) {
  throw FileError(fileErrorMessage(FileOperation::Open, path, file.errorString()));
}

}  // namespace

std::string fileErrorMessage(FileOperation operation, const QString& path, const QString& reason) {
  QString trimmed = reason;
  qsizetype end = trimmed.size();
  while (end > 0 && (trimmed.at(end - 1).isSpace() || trimmed.at(end - 1) == u'.')) --end;
  trimmed.truncate(end);

  // QFileInfo makes a name absolute through the system's encoding, which loses a carried byte.
  const QString absolute = carriesRawBytes(path) ? QDir::cleanPath(QDir::current().absoluteFilePath(path))
                                                 : QFileInfo(path).absoluteFilePath();
  const QString shownPath = shownFileName(QDir::toNativeSeparators(absolute));
  const auto form = [operation] {
    switch (operation) {
      case FileOperation::Open:
        return QStringLiteral("Cannot open file \"%1\".");
      case FileOperation::Create:
        return QStringLiteral("Cannot create file \"%1\".");
      case FileOperation::Write:
        break;
    }
    return QStringLiteral("Cannot write file \"%1\".");
  };
  QString message = form().arg(shownPath);
  if (!trimmed.isEmpty()) message += u' ' + trimmed;
  return message.toStdString();
}

namespace {

// Reads an open device. `size` is what the device says it holds (-1, or 0, when it cannot
// tell: a pipe, /proc): a file is read as large as it was when it was opened, in one piece,
// with no read more to find its end; a stream to its end in pieces, stopped at the capacity
// before it is held.
template <typename Device, typename OnReadError>
std::string readAll(Device& device, qint64 size, qint64 capacity, OnReadError onReadError) {
  if (size > capacity) throw FileError(kCapacityMessage);
  std::string bytes(static_cast<std::size_t>(std::max<qint64>(size, 0)), '\0');
  qint64 got = 0;
  while (got < qint64(bytes.size())) {
    const qint64 n = device.read(bytes.data() + got, qint64(bytes.size()) - got);
    if (n < 0) onReadError();
    if (n == 0) {
      bytes.resize(static_cast<std::size_t>(got));  // the file shrank
      return bytes;
    }
    got += n;
  }
  if (got > 0) return bytes;
  char piece[64 * 1024];
  for (;;) {
    const qint64 n = device.read(piece, sizeof piece);
    if (n < 0) onReadError();
    if (n == 0) return bytes;
    if (qint64(bytes.size()) + n > capacity) throw FileError(kCapacityMessage);
    bytes.append(piece, static_cast<std::size_t>(n));
  }
}

// The editor's text may be several times the file's size (each 0x80 byte of windows-1252 is
// three bytes of UTF-8, each lone LF two): its size is told before it is made.
rawtext::EditorText toEditorText(std::string bytes, qint64 capacity,
                                 rawtext::EditorText (*make)(std::string) = rawtext::fromFileBytes) {
  // No encoding's text is more than three times its bytes: only a file past a third of the
  // capacity needs its text's size told exactly.
  if (bytes.size() > std::size_t(capacity) / 3 && rawtext::editorTextSize(bytes) > std::size_t(capacity))
    throw FileError(kCapacityMessage);
  return make(std::move(bytes));
}

}  // namespace

std::string readFileBytes(const QString& path, qint64 capacity, std::optional<qint64> regularSize) {
  if (std::optional<RegularFile> regular = RegularFile::open(path, regularSize))
    return readAll(*regular, regular->size(), capacity,
                   [&] { throw FileError(fileErrorMessage(FileOperation::Open, path, regular->errorString())); });
  QFile file;
  if (QString reason; !openSharedForReading(file, path, reason))
    throw FileError(fileErrorMessage(FileOperation::Open, path, reason));
  return readAll(file, file.size(), capacity, [&] { throwOpenError(path, file); });
}

rawtext::EditorText loadEditorText(const QString& path, qint64 capacity, std::optional<qint64> regularSize) {
  return toEditorText(readFileBytes(path, capacity, regularSize), capacity);
}

rawtext::EditorText loadTextForDecoding(const QString& path, qint64 capacity, std::optional<qint64> regularSize) {
  return toEditorText(readFileBytes(path, capacity, regularSize), capacity, rawtext::fromFileBytesForDecoding);
}

rawtext::EditorText loadStandardInputText(qint64 capacity) {
  QFile input;
  const auto fail = [&] { throw FileError("Cannot read standard input. " + input.errorString().toStdString()); };
  // By its descriptor: through the FILE, Qt on Windows takes the end of a pipe for an error.
  if (!input.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered)) fail();
  return toEditorText(readAll(input, -1, capacity, fail), capacity);
}

void writeAll(QIODevice& device, std::string_view bytes) {
  const char* p = bytes.data();
  qint64 left = qint64(bytes.size());
  while (left > 0) {
    const qint64 n = device.write(p, left);
    if (n <= 0) throw FileError(kWriteMessage);
    p += n;
    left -= n;
  }
}

void writeFileBytes(const QString& path, std::string_view bytes) {
  // QSaveFile writes a temporary file beside the target and renames it over the target on
  // commit. It copies the existing file's permissions to the new one and, for a symbolic
  // link, replaces the link's target, so neither needs doing here.
  QSaveFile file(path);
  // Unbuffered: a short write must reach writeAll. Through the buffer, QSaveFile's commit
  // misses a short write while flushing and replaces the old file with a truncated one.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw FileError(fileErrorMessage(FileOperation::Create, path, file.errorString()));
  // The system's reason, where it gave one, names what went wrong (a full disk); the old file
  // stays as it was.
  const auto writeError = [&] {
    const QString reason = file.error() == QFileDevice::NoError ? QString() : file.errorString();
    return FileError(fileErrorMessage(FileOperation::Write, path, reason.isEmpty() ? kWriteMessage : reason));
  };
  try {
    writeAll(file, bytes);
  } catch (const FileError&) {
    const FileError error = writeError();
    file.cancelWriting();
    throw error;
  }
  if (!file.commit()) throw writeError();
}

}  // namespace tarq::files
