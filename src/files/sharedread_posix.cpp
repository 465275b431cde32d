#include "files/sharedread.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/filenames.h"

namespace tarq::files {
namespace {

// A name Qt cannot encode (see fileNameFromNative) is opened by its own bytes.
bool openByNativeName(QFile& file, const QString& path, QString& reason) {
  const int fd = ::open(nativeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = qt_error_string(errno);
    return false;
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    reason = QStringLiteral("file to open is a directory");  // as Qt's own open words it
    return false;
  }
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    reason = file.errorString();
    ::close(fd);
    return false;
  }
  return true;
}

}  // namespace

bool openSharedForReading(QFile& file, const QString& path, QString& reason) {
  if (carriesRawBytes(path)) return openByNativeName(file, path, reason);
  // Qt refuses to open a directory ("file to open is a directory"); a platform that let one
  // through would fail on the first read, which reports the same way.
  file.setFileName(path);
  if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return true;
  reason = file.errorString();
  return false;
}

}  // namespace tarq::files
