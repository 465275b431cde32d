#include "cli/commandline.h"

#include <QFile>

namespace tarq::cli {

QString fileNameOfArgument(const char* argument) { return QFile::decodeName(argument); }

std::string argumentOfFileName(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace tarq::cli
