#include "files/commandline.h"

#include <sys/stat.h>

#include "files/filenames.h"

namespace tarq::files {

QString fileNameOfArgument(const char* argument) { return fileNameFromNative(argument); }

std::string argumentOfFileName(const QString& name) { return nativeFileName(name).toStdString(); }

bool namesFolder(const char* argument) {
  struct stat status {};
  return ::stat(argument, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace tarq::files
