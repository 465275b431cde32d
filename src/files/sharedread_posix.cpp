#include "files/sharedread.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/filenames.h"

namespace tarq::files {

bool openSharedForReading(QFile& file, const QString& path, QString& reason) {
  // Opened by the name's own bytes (a name Qt cannot encode included, see fileNameFromNative),
  // without waiting, and looked at before anything is read: a FIFO would block the open until
  // a writer came, a device (/dev/zero) would be read without end.
  const int fd = ::open(nativeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int openError = errno;
  bool directory = false;
  if (fd >= 0) {
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    // O_NONBLOCK changes nothing for a regular file's reads: it stays set.
    if (known && S_ISREG(status.st_mode) &&
        file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
      return true;
    ::close(fd);
    directory = known && S_ISDIR(status.st_mode);
    if (known && !S_ISREG(status.st_mode) && !directory) {
      reason = QString::fromLatin1(kNotARegularFile);
      return false;
    }
  }
  if (carriesRawBytes(path)) {  // Qt's own open would look for another name
    reason = directory ? QStringLiteral("file to open is a directory") : qt_error_string(openError);
    return false;
  }
  // Everything else (a missing file, a directory) with Qt's own reason: Qt refuses to open a
  // directory ("file to open is a directory").
  file.setFileName(path);
  if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return true;
  reason = file.errorString();
  return false;
}

std::optional<RegularFile> RegularFile::open(const QString& path, std::optional<qint64> knownSize) {
  const int fd = ::open(nativeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Replaced since by a FIFO or a device, it is still read no further than that size, and
  // O_NONBLOCK keeps a read from waiting.
  if (knownSize) return RegularFile(fd, *knownSize);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  return RegularFile(fd, static_cast<qint64>(status.st_size));
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

qint64 RegularFile::read(char* data, qint64 most) {
  for (;;) {
    const ssize_t n = ::read(fd_, data, static_cast<std::size_t>(most));
    if (n >= 0) return n;
    if (errno != EINTR) {
      error_ = errno;
      return -1;
    }
  }
}

QString RegularFile::errorString() const { return qt_error_string(error_); }

}  // namespace tarq::files
