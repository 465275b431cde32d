/*
 * Argument bytes and file names convert both ways through Qt's file-system name encoding.
 */
#include "cli/commandline.h"

#include <QFile>

namespace tarq::cli {

QString fileNameOfArgument(const char* argument) { return QFile::decodeName(argument); }

std::string argumentOfFileName(const QString& file) { return QFile::encodeName(file).toStdString(); }

}  // namespace tarq::cli
