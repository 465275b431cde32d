#include "files/sharedread.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarq::files {

bool openSharedForReading(QFile& file, const QString& path, QString& reason) {
  // Opened without waiting and looked at before anything is read: a FIFO would block the open
  // until a writer came, a device (/dev/zero) would be read without end.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    if (known && S_ISREG(status.st_mode) && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 &&
        file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
      return true;
    ::close(fd);
    if (known && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
      reason = QString::fromLatin1(kNotARegularFile);
      return false;
    }
  }
  // Everything else (a missing file, a directory) with Qt's own reason: Qt refuses to open a
  // directory ("file to open is a directory").
  file.setFileName(path);
  if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return true;
  reason = file.errorString();
  return false;
}

}  // namespace tarq::files
