#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/report.h"

namespace tarq::cli {

// What the command line asks for.
struct Options {
  Form form = Form::Text;
  std::vector<std::string> arguments;  // the FILEs, in order
  std::optional<std::string> filesFrom;
  bool nulSeparated = false;     // -0: the list's names end in NUL bytes, not line feeds
  std::optional<unsigned> jobs;  // none: as many as the cores the process may use
  enum class Summary { IfTerminal, On, Off } summary = Summary::IfTerminal;
  bool byteOrderMark = false;  // --bom, with --csv
};

// The options of a run, or the exit status of one that ends at once: --help and --version
// print their text, a usage error its message and the short usage.
struct CommandLine {
  Options options;
  std::optional<int> exitStatus;
};
CommandLine parseCommandLine(int argc, char** argv);

constexpr int kAllParsed = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;

}  // namespace tarq::cli
