#include "files/commandline.h"

#include "files/filenames.h"

namespace tarq::files {

QString fileNameOfArgument(const char* argument) { return fileNameFromNative(argument); }

std::string argumentOfFileName(const QString& name) { return nativeFileName(name).toStdString(); }

}  // namespace tarq::files
