/*
 * Turns the arguments into Options in one pass, left to right, or into an exit status that stops
 * the run. A usage error prints its problem with the short usage line and gives kUsageError;
 * --help and --version print their text and give a status from whether it was written. Rules that
 * join two options (a form with --bom, -0 with --files-from, standard input read twice) are
 * checked only after the loop, because options may follow the files they affect. A caller must
 * look at exitStatus before it uses the options.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "cli/usage.h"
#include "tarq/version.h"

namespace tarq::cli {
namespace {

constexpr const char* kUsageLine =
    "Usage: tarq-label-dump [--json | --csv | --check] FILE...\n"
    "       tarq-label-dump --compare [--whitespace=trim|exact] [--json | --csv | --check] OLD NEW\n";

// Kept in step with man/tarq-label-dump.1.in (a test compares their options).
constexpr const char* kUsage =
    "   or: tarq-label-dump [OPTION]... --files-from LIST [FILE]...\n"
    "Prints the label tree of each XML record FILE as the window shows it after File > Open;\n"
    "FILE \"-\" reads standard input, and a folder stands for the *.xml files below it.\n"
    "Options may come before or after the files.\n"
    "\n"
    "  --json             one JSON object per file, each on a line of its own\n"
    "  --csv              one row per field, after a header row, for a spreadsheet\n"
    "  --bom              with --csv: begin with a UTF-8 byte order mark, for Excel\n"
    "  --check            check each record: one line per finding, FILE:LINE:COLUMN: warning: TEXT [CHECK]\n"
    "  --files-from LIST  also the records named in the file LIST (\"-\": standard input), one a line\n"
    "  -0                 the names in LIST end in NUL bytes (find -print0), not line feeds\n"
    "  -j, --jobs=N       decode on N threads (default: one a core); the output stays in order\n"
    "  --summary          end with a line of counts on standard error (the default on a terminal)\n"
    "  --no-summary       no such line\n"
    "  --compare          compare two records, or the records below two folders, field by field:\n"
    "                     what changed from OLD to NEW, and the findings introduced and resolved\n"
    "  --whitespace=RULE  with --compare: trim (the default; white space at a value's ends is\n"
    "                     no change) or exact\n"
    "  -h, --help         show this text and exit\n"
    "  --version          show the version and exit\n"
    "  --                 end of options: every argument after it is a FILE\n"
    "\n"
    "Exit status: 0 when every record parsed (with --check: and had no finding), 1 when one\n"
    "did not, or a folder held no record, or LIST could not be read; 2 on a usage error or\n"
    "when the output cannot be written. With --compare, as diff has it: 0 when nothing\n"
    "differs, 1 when something does, 2 on trouble (a file that cannot be read or parsed, a\n"
    "bad option).\n";

// The CommandLine returned holds empty options and an exit status, so the caller stops before any
// record is read.
CommandLine usageError(const std::string& problem) {
  writeUsageError(problem, kUsageLine);
  return {{}, kUsageError};
}

// A count of workers: 1 to 1024.
std::optional<unsigned> jobsOf(std::string_view text) {
  unsigned n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // All of the text must be a number in range: "4x" fails the end test, "0" and "2000" the range,
  // and an empty text or a leading sign fails from_chars.
  if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > 1024) return std::nullopt;
  return n;
}

// The status is kAllParsed only when the text was printed and standard output then flushed without
// error.
CommandLine exitAfter(bool printed) { return {{}, std::fflush(stdout) == 0 && printed ? kAllParsed : kSomeFailed}; }

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
  // Options may stand anywhere before "--"; "-" alone is a FILE (standard input) everywhere.
  CommandLine line;
  Options& options = line.options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Anything after "--", a lone "-", an empty argument or one not starting with '-' is a FILE,
    // in the order given.
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.arguments.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--json" || arg == "--csv" || arg == "--check") {
      const Form form = arg == "--json" ? Form::Json : arg == "--csv" ? Form::Csv : Form::Check;
      // Repeating the same form is allowed ("--json --json"); two different ones are a usage
      // error.
      if (options.form != Form::Text && options.form != form)
        return usageError("--json, --csv and --check do not go together");
      options.form = form;
    } else if (arg.starts_with("-j") || arg == "--jobs" || arg.starts_with("--jobs=")) {
      // -j N, -jN, --jobs N, --jobs=N
      std::string_view value;
      if (arg == "-j" || arg == "--jobs") {
        // The separated forms take the next argument as their value, so a trailing "-j" has none
        // to take.
        if (i + 1 == argc) return usageError(std::string(arg) + " needs a number");
        value = argv[++i];
      } else {
        // The joined forms start the number after the prefix: "-j4" gives "4", "--jobs=8" gives
        // "8".
        value = arg.substr(arg[1] == 'j' ? 2 : 7);
      }
      options.jobs = jobsOf(value);
      if (!options.jobs) return usageError("\"" + std::string(value) + "\" is no number of jobs from 1 to 1024");
    } else if (arg == "--files-from" || arg.starts_with("--files-from=")) {
      // Checked before the value is read, so a second --files-from fails in either spelling.
      if (options.filesFrom) return usageError("--files-from is given twice");
      if (arg == "--files-from") {
        if (i + 1 == argc) return usageError("--files-from needs a LIST");
        options.filesFrom = argv[++i];
      } else {
        // "--files-from=" is 13 bytes: "--files-from=list.txt" gives "list.txt".
        options.filesFrom = std::string(arg.substr(13));
      }
    } else if (arg == "-0") {
      options.nulSeparated = true;
    } else if (arg == "--summary" || arg == "--no-summary") {
      // When both are given, the later one wins.
      options.summary = arg == "--summary" ? Options::Summary::On : Options::Summary::Off;
    } else if (arg == "--bom") {
      options.byteOrderMark = true;
    } else if (arg == "--help" || arg == "-h") {
      // Returns at once, so no argument after it is parsed or checked.
      return exitAfter(std::fputs(kUsageLine, stdout) >= 0 && std::fputs(kUsage, stdout) >= 0);
    } else if (arg == "--version") {
      return exitAfter(std::printf("tarq-label-dump %s\n", tarq::kVersion) > 0);
    } else {
      return usageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  // With neither FILE nor LIST there is nothing to decode.
  if (options.arguments.empty() && !options.filesFrom) return usageError("no FILE given");
  if (options.nulSeparated && !options.filesFrom) return usageError("-0 goes with --files-from");
  // Checked here, not at "--bom", so "--bom a.xml --csv" is accepted.
  if (options.byteOrderMark && options.form != Form::Csv) return usageError("--bom goes with --csv");
  // An absent LIST compares unequal to "-", so this needs --files-from - together with a FILE "-".
  if (options.filesFrom == "-" &&
      std::find(options.arguments.begin(), options.arguments.end(), "-") != options.arguments.end())
    return usageError("--files-from - and FILE \"-\" would both read standard input");
  // Reached only with no exit status set, meaning the run goes on with these options.
  return line;
}

}  // namespace tarq::cli
