#include "files/sharedread.h"

#include <QFile>

namespace tarq::files {

bool openSharedForReading(QFile& file, const QString& path, QString& reason) {
  // Qt refuses to open a directory ("file to open is a directory"); a platform that let one
  // through would fail on the first read, which reports the same way.
  file.setFileName(path);
  if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return true;
  reason = file.errorString();
  return false;
}

}  // namespace tarq::files
