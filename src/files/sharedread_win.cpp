#include "files/sharedread.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace tarq::files {
namespace {

// The system's text for an error code, in the user's language.
QString systemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  QString message =
      length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length)) : QStringLiteral("Error %1").arg(code);
  if (text) LocalFree(text);
  return message.trimmed();
}

}  // namespace

bool openSharedForReading(QFile& file, const QString& path, QString& reason) {
  // Qt's own open lets others write the file while it is read (FILE_SHARE_WRITE); this one
  // does not, and a file someone holds open for writing is refused with the system's reason.
  const QString native = QDir::toNativeSeparators(path);
  const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    reason = systemMessage(GetLastError());
    return false;
  }
  // A pipe, or a device such as CON, could keep the read waiting.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    reason = QString::fromLatin1(kNotARegularFile);
    CloseHandle(handle);
    return false;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    reason = systemMessage(GetLastError());
    CloseHandle(handle);
    return false;
  }
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    reason = file.errorString();
    _close(fd);
    return false;
  }
  return true;
}

// The share mode needs the system's own open, which openSharedForReading makes; the few records
// a desk opens at a time do not need the saving.
std::optional<RegularFile> RegularFile::open(const QString&, std::optional<qint64>) { return std::nullopt; }
RegularFile::~RegularFile() = default;
qint64 RegularFile::read(char*, qint64) { return -1; }
QString RegularFile::errorString() const { return QString(); }

}  // namespace tarq::files
