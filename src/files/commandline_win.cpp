#include "files/commandline.h"

#include <windows.h>
#include <shellapi.h>

namespace tarq::files {

QString fileNameOfArgument(const char* argument) { return QString::fromUtf8(argument); }

std::string argumentOfFileName(const QString& name) { return name.toStdString(); }

WideCommandLine::WideCommandLine() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 0; wide != nullptr && i < count; ++i)
    arguments_.push_back(QString::fromWCharArray(wide[i]).toStdString());
  if (wide) LocalFree(wide);
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

}  // namespace tarq::files
