#include "cli/commandline.h"

#include <QFile>

namespace tarq::cli {

QString fileNameOfArgument(const char* argument) { return QFile::decodeName(argument); }

}  // namespace tarq::cli
