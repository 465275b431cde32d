/*
 * POSIX forms of the argument helpers: names go through the raw-byte-carrying conversions, and
 * stat looks at what an argument names.
 */
#include "files/commandline.h"

#include <sys/stat.h>

#include "files/filenames.h"

namespace tarq::files {

QString fileNameOfArgument(const char* argument) { return fileNameFromNative(argument); }

std::string argumentOfFileName(const QString& name) { return nativeFileName(name).toStdString(); }

ArgumentLook lookAtArgument(const char* argument) {
  struct stat status {};
  // stat follows links, so a link to a folder counts as a folder. A failed call returns no size
  // and neither folder nor regular.
  if (::stat(argument, &status) != 0) return {};
  return {S_ISDIR(status.st_mode), static_cast<std::uint64_t>(status.st_size), S_ISREG(status.st_mode) != 0};
}

}  // namespace tarq::files
