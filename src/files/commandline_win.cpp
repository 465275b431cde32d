#include "files/commandline.h"

#include <windows.h>
#include <shellapi.h>

#include <QDir>

namespace tarq::files {

QString fileNameOfArgument(const char* argument) { return QString::fromUtf8(argument); }

// With the separators the user types: a folder's records come with Qt's slashes.
std::string argumentOfFileName(const QString& name) { return QDir::toNativeSeparators(name).toStdString(); }

// By the system's own call, as the folder's walk is: it is asked on the workers.
ArgumentLook lookAtArgument(const char* argument) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(QString::fromUtf8(argument).toStdWString().c_str(), GetFileExInfoStandard, &data))
    return {};
  return {(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
          (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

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
