/*
 * Wraps a QFile as a byte source. Open it first, then read until 0 comes back, rewind to read
 * again, and compare stamps to tell whether the file changed.
 */
#include "files/filechunks.h"

#include <QDateTime>

#include "files/fileio.h"
#include "files/sharedread.h"

namespace tarq::files {

bool FileChunks::open(const QString& path) {
  // The path is kept even if opening fails, and every later error message names it. The open's
  // reason is discarded.
  path_ = path;
  QString reason;
  return openSharedForReading(file_, path, reason);
}

std::size_t FileChunks::read(char* into, std::size_t most) {
  const qint64 n = file_.read(into, static_cast<qint64>(most));
  // Read failures are reported in the same "Cannot open file" form as File > Open uses.
  if (n < 0) throw FileError(fileErrorMessage(FileOperation::Open, path_, file_.errorString()));
  return static_cast<std::size_t>(n);
}

void FileChunks::rewind() {
  if (!file_.seek(0)) throw FileError(fileErrorMessage(FileOperation::Open, path_, file_.errorString()));
}

FileChunks::Stamp FileChunks::stamp() const {
  return {file_.size(), file_.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch()};
}

}  // namespace tarq::files
