#pragma once

#include <QString>

#include <string>
#include <vector>

namespace tarq::cli {

// The file an argument names. On Windows the arguments are UTF-8 (see WideCommandLine);
// elsewhere they are the bytes the user gave, in the file system's encoding.
QString fileNameOfArgument(const char* argument);
// The other way: a file's name as an argument would give it, for the output to show.
std::string argumentOfFileName(const QString& file);

#ifdef _WIN32
// The program's arguments as UTF-8, taken from the wide command line: the char arguments
// main() gets hold the ANSI code page, which cannot name every file.
class WideCommandLine {
 public:
  WideCommandLine();
  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;  // into arguments_, ending in a null pointer as argv does
};
#endif

}  // namespace tarq::cli
