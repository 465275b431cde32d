// tarq-label-dump: prints, for each record file, what the window shows after File > Open: the
// label tree and its element count, or the message that reports why there is none.

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/bufferedoutput.h"
#include "cli/checkreport.h"
#include "cli/commandline.h"
#include "cli/compare.h"
#include "cli/csvreport.h"
#include "cli/jsonreport.h"
#include "cli/record.h"
#include "cli/textreport.h"
#include "tarq/version.h"

namespace {

using namespace tarq::cli;
using tarq::DecodedRecord;

constexpr const char* kUsageLine =
    "Usage: tarq-label-dump [--json | --csv | --check] FILE...\n"
    "       tarq-label-dump --compare [--whitespace=trim|exact] [--json | --csv | --check] OLD NEW\n";

// Kept in step with man/tarq-label-dump.1.in (a test compares their options).
constexpr const char* kUsage =
    "Prints the label tree of each XML record FILE as the window shows it after File > Open;\n"
    "FILE \"-\" reads standard input. Options may come before or after the files.\n"
    "\n"
    "  --json      one JSON object per file, each on a line of its own\n"
    "  --csv       one row per field, after a header row, for a spreadsheet\n"
    "  --check     check each record: one line per finding, FILE:LINE:COLUMN: warning: TEXT [CHECK]\n"
    "  --compare   compare two records, or the records below two folders, field by field:\n"
    "              what changed from OLD to NEW, and the findings introduced and resolved\n"
    "  --whitespace=RULE  with --compare: trim (the default; white space at a value's ends\n"
    "              is no change) or exact\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "  --          end of options: every argument after it is a FILE\n"
    "\n"
    "Exit status: 0 when every FILE parsed (with --check: and had no finding), 1 when one\n"
    "did not, 2 on a usage error. With --compare, as diff has it: 0 when nothing differs,\n"
    "1 when something does, 2 on trouble (a file that cannot be read or parsed, a bad option).\n";

constexpr int kAllParsed = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;

enum class Form { Text, Json, Csv, Check };

struct Options {
  Form form = Form::Text;
  std::vector<const char*> files;
};

int usageError(const std::string& problem) {
  std::fprintf(stderr, "tarq-label-dump: %s\n%sTry \"tarq-label-dump --help\" for more information.\n", problem.c_str(),
               kUsageLine);
  return kUsageError;
}

// The argument as the user typed it: UTF-8 on Windows (see WideCommandLine), the bytes given
// elsewhere.
std::string displayName(const char* argument) { return argument; }

// A failure on standard error as the message box words it, with each of its CR LF line
// breaks written as a plain line feed so it reads as lines on a terminal; prefixed with the
// file's name when there are several.
class FailureReport {
 public:
  explicit FailureReport(bool several) : several_(several) {}
  void operator()(const std::string& name, std::string_view message) {
    if (several_) {
      writeEscaped(err_, name);
      err_.write(": ");
    }
    writeMessageLines(err_, message);
    err_.send();
  }

 private:
  bool several_;
  BufferedOutput err_{stderr};
};

// Text form.
bool dumpAsText(const Options& options) {
  BufferedOutput out(stdout);
  const bool several = options.files.size() > 1;
  FailureReport toStderr(several);
  bool allParsed = true;
  bool firstBlock = true;
  for (const char* file : options.files) {
    const std::string name = displayName(file);
    const DecodedRecord result = parseRecord(file);
    if (!result.parsed()) {
      allParsed = false;
      out.send();  // what came before it first, where both streams reach one terminal
      toStderr(name, result.failure->message);
      continue;
    }
    if (several) {
      if (!firstBlock) out.Put('\n');
      out.write("== ");
      writeEscaped(out, name);
      out.write(" ==\n");
    }
    firstBlock = false;
    writeTextTree(out, result.tree);
  }
  out.send();
  return allParsed && out.good();
}

// JSON form: one line per file on standard output, failures included.
bool dumpAsJson(const Options& options) {
  BufferedOutput out(stdout);
  JsonReport report(out);
  bool allParsed = true;
  for (const char* file : options.files) {
    const std::string name = displayName(file);
    const DecodedRecord result = parseRecord(file);
    if (result.parsed()) {
      report.writeTree(name, result.tree);
    } else {
      allParsed = false;
      report.writeFailure(name, result.failure->message);
    }
  }
  out.send();
  return allParsed && out.good();
}

// CSV form: the rows of every file under one header, a failure in a row of its own and, as in
// the text form, on standard error.
bool dumpAsCsv(const Options& options) {
  BufferedOutput out(stdout);
  FailureReport toStderr(options.files.size() > 1);
  writeCsvHeader(out);
  bool allParsed = true;
  for (const char* file : options.files) {
    const std::string name = displayName(file);
    const DecodedRecord result = parseRecord(file);
    if (result.parsed()) {
      writeCsvRows(out, name, result.tree);
    } else {
      allParsed = false;
      writeCsvFailure(out, name, *result.failure);
      out.send();  // what came before it first, where both streams reach one terminal
      toStderr(name, result.failure->message);
    }
  }
  out.send();
  return allParsed && out.good();
}

// Check form: findings and failures alike on standard output, a line each.
bool dumpAsCheck(const Options& options) {
  BufferedOutput out(stdout);
  bool allClean = true;
  for (const char* file : options.files) {
    allClean = writeCheck(out, displayName(file), parseRecord(file)) && allClean;
  }
  out.send();
  return allClean && out.good();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Every byte written as on other systems: no CR before each LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  tarq::cli::WideCommandLine commandLine;
  argc = commandLine.argc();
  argv = commandLine.argv();
#endif
  // Qt's own diagnostics (a warning for an empty file name, say) would mix with the program's
  // output; every failure reaches the user through the message it causes.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  if (asksForComparison(argc, argv)) return runComparison(argc, argv);
  // Options may stand anywhere before "--"; "-" alone is a FILE (standard input) everywhere.
  Options options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.files.push_back(argv[i]);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--json" || arg == "--csv" || arg == "--check") {
      const Form form = arg == "--json" ? Form::Json : arg == "--csv" ? Form::Csv : Form::Check;
      if (options.form != Form::Text && options.form != form)
        return usageError("--json, --csv and --check do not go together");
      options.form = form;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsageLine, stdout);
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? kAllParsed : kSomeFailed;
    } else if (arg == "--version") {
      std::printf("tarq-label-dump %s\n", tarq::kVersion);
      return std::fflush(stdout) == 0 ? kAllParsed : kSomeFailed;
    } else {
      return usageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  if (options.files.empty()) return usageError("no FILE given");
  bool allParsed = false;
  switch (options.form) {
    case Form::Text:
      allParsed = dumpAsText(options);
      break;
    case Form::Json:
      allParsed = dumpAsJson(options);
      break;
    case Form::Csv:
      allParsed = dumpAsCsv(options);
      break;
    case Form::Check:
      allParsed = dumpAsCheck(options);
      break;
  }
  return allParsed ? kAllParsed : kSomeFailed;
}
