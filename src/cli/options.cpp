#include "cli/options.h"

#include <cstdio>
#include <string_view>

#include "tarq/version.h"

namespace tarq::cli {
namespace {

constexpr const char* kUsageLine = "Usage: tarq-label-dump [--json | --csv | --check] FILE...\n";

// Kept in step with man/tarq-label-dump.1.in (a test compares their options).
constexpr const char* kUsage =
    "Prints the label tree of each XML record FILE as the window shows it after File > Open;\n"
    "FILE \"-\" reads standard input. Options may come before or after the files.\n"
    "\n"
    "  --json      one JSON object per file, each on a line of its own\n"
    "  --csv       one row per field, after a header row, for a spreadsheet\n"
    "  --check     check each record: one line per finding, FILE:LINE:COLUMN: warning: TEXT [CHECK]\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "  --          end of options: every argument after it is a FILE\n"
    "\n"
    "Exit status: 0 when every FILE parsed (with --check: and had no finding), 1 when one\n"
    "did not, 2 on a usage error.\n";

CommandLine usageError(const std::string& problem) {
  std::fprintf(stderr, "tarq-label-dump: %s\n%sTry \"tarq-label-dump --help\" for more information.\n", problem.c_str(),
               kUsageLine);
  return {{}, kUsageError};
}

CommandLine exitAfter(bool printed) { return {{}, std::fflush(stdout) == 0 && printed ? kAllParsed : kSomeFailed}; }

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
  // Options may stand anywhere before "--"; "-" alone is a FILE (standard input) everywhere.
  CommandLine line;
  Options& options = line.options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.arguments.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--json" || arg == "--csv" || arg == "--check") {
      const Form form = arg == "--json" ? Form::Json : arg == "--csv" ? Form::Csv : Form::Check;
      if (options.form != Form::Text && options.form != form)
        return usageError("--json, --csv and --check do not go together");
      options.form = form;
    } else if (arg == "--help" || arg == "-h") {
      return exitAfter(std::fputs(kUsageLine, stdout) >= 0 && std::fputs(kUsage, stdout) >= 0);
    } else if (arg == "--version") {
      return exitAfter(std::printf("tarq-label-dump %s\n", tarq::kVersion) > 0);
    } else {
      return usageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  if (options.arguments.empty()) return usageError("no FILE given");
  return line;
}

}  // namespace tarq::cli
