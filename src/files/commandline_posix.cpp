#include "files/commandline.h"

#include "files/filenames.h"

namespace tarq::files {

QString fileNameOfArgument(const char* argument) { return fileNameFromNative(argument); }

}  // namespace tarq::files
