#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarq::files {

// The file an argument of either program names, the one place that reads one. On Windows the
// arguments are UTF-8 (see WideCommandLine); elsewhere they are the bytes the user gave, kept
// as they are even where they are not UTF-8 (see fileNameFromNative).
QString fileNameOfArgument(const char* argument);
// The argument that names a file: its inverse.
std::string argumentOfFileName(const QString& name);
// What an argument names, asked of the system once: a run over many names asks it of each,
// one after the other.
struct ArgumentLook {
  bool folder = false;                // a folder, or a link to one
  std::optional<std::uint64_t> size;  // a file's size; none where nothing could be looked at
  bool regular = false;               // a regular file, read without looking at it again
};
ArgumentLook lookAtArgument(const char* argument);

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

}  // namespace tarq::files
