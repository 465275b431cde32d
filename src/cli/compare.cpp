/*
 * Runs the --compare mode: reads the options, tells two files from two folders, and reads the
 * records through one shared XmlDocument. Each pair goes to a Comparer. The Comparer compares the
 * records unless a side failed, then hands the pair, with or without its comparison, to the
 * CompareReport made for the chosen form. It keeps whether any pair had trouble or differed. After
 * the report is finished and standard output sent, these give the exit status; a failed write to
 * standard output turns it into trouble.
 */
#include "cli/compare.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/bufferedoutput.h"
#include "cli/commandline.h"
#include "cli/comparereport.h"
#include "cli/usage.h"
#include "cli/record.h"
#include "files/commandline.h"
#include "files/recordfolder.h"

namespace tarq::cli {
namespace {

constexpr int kSame = 0;
constexpr int kDiffers = 1;
constexpr int kTrouble = 2;

constexpr const char* kUsageLine =
    "Usage: tarq-label-dump --compare [--whitespace=trim|exact] [--json | --csv | --check] OLD NEW\n";

constexpr const char* kHelp =
    "Compares two XML label records, OLD and NEW, field by field: each field's code and\n"
    "description with its old and new value, and the findings NEW brings or mends. With two\n"
    "folders, the *.xml files below them are paired by their path below each.\n"
    "\n"
    "  --whitespace=RULE  trim (the default: white space at a value's ends is no change) or exact\n"
    "  --json      one JSON object per pair (an array of them for two folders)\n"
    "  --csv       one row per change, after a header row\n"
    "  --check     one line per change, FILE:LINE:COLUMN: note: TEXT\n"
    "\n"
    "Exit status: 0 when nothing differs, 1 when something does, 2 on trouble (a file that\n"
    "cannot be read or parsed, a bad option).\n";

int usageError(const std::string& problem) {
  writeUsageError(problem, kUsageLine);
  return kTrouble;
}

struct Options {
  CompareForm form = CompareForm::Text;
  WhiteSpaceRule rule = WhiteSpaceRule::Trim;
  std::vector<const char*> names;
};

// The options, or the exit status of a usage error.
std::optional<int> readOptions(int argc, char** argv, Options& options) {
  // formGiven lets a form option repeat but not change: --json --json passes, --json --csv is a
  // usage error. After "--", an argument is a name. So are "-", an empty argument and anything not
  // starting with '-'.
  bool formGiven = false, optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.names.push_back(argv[i]);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--compare") {
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsageLine, stdout);
      std::fputs(kHelp, stdout);
      // Help ends the run at once; its status is trouble only if standard output cannot be
      // flushed.
      return std::fflush(stdout) == 0 ? kSame : kTrouble;
    } else if (arg == "--whitespace=trim" || arg == "--whitespace=exact") {
      options.rule = arg == "--whitespace=exact" ? WhiteSpaceRule::Exact : WhiteSpaceRule::Trim;
    } else if (arg == "--json" || arg == "--csv" || arg == "--check") {
      const CompareForm form = arg == "--json"  ? CompareForm::Json
                               : arg == "--csv" ? CompareForm::Csv
                                                : CompareForm::Check;
      if (formGiven && options.form != form) return usageError("--json, --csv and --check do not go together");
      options.form = form;
      formGiven = true;
    } else if (arg.substr(0, 13) == "--whitespace=") {
      return usageError("--whitespace is trim or exact, not \"" + std::string(arg.substr(13)) + "\"");
    } else {
      return usageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  if (options.names.size() != 2) return usageError("--compare takes two names, OLD and NEW");
  return std::nullopt;
}

bool isFolder(const char* argument) {
  // "-" stands for standard input and is never looked up as a folder.
  return std::string_view(argument) != "-" && files::lookAtArgument(argument).folder;
}

// A file below a folder, named as the folder was given with its path below it.
std::string nameBelow(std::string_view folder, const QString& relative) {
  // A separator is added unless the name is empty or already ends in one: folder "old" and
  // "a/b.xml" give "old/a/b.xml", and folder "old/" gives the same.
  std::string name(folder);
  if (!name.empty() && name.back() != '/' && name.back() != QDir::separator().toLatin1()) name += '/';
  return name + argumentOfFileName(relative);
}

class Comparer {
 public:
  Comparer(const Options& options, CompareReport& report) : options_(options), report_(report) {}

  // One pair; either side may be missing (null), not both.
  void compare(const std::string& oldName, const RecordRevision* oldRecord, const std::string& newName,
               const RecordRevision* newRecord) {
    // The comparison stays null for a pair with a failed side; the report takes that as not
    // compared.
    ComparedPair pair{{oldName, oldRecord}, {newName, newRecord}, options_.rule, nullptr};
    std::optional<RecordComparison> comparison;
    if (pair.oldSide.failed() || pair.newSide.failed()) {
      trouble_ = true;
    } else {
      // A side missing from its folder is compared as an empty tree with no text.
      const LabelTree none;
      const auto revision = [&](const RecordRevision* r) {
        return r ? Revision{r->record.tree, r->text.utf8} : Revision{none, {}};
      };
      comparison = compareRecords(revision(oldRecord), revision(newRecord), options_.rule);
      pair.comparison = &*comparison;
      // A record present on one side only always counts as a difference, whatever the comparison
      // says.
      differs_ = differs_ || !oldRecord || !newRecord || comparison->differs();
    }
    report_.writePair(pair);
  }

  int status() const { return trouble_ ? kTrouble : differs_ ? kDiffers : kSame; }

 private:
  const Options& options_;
  CompareReport& report_;
  bool trouble_ = false;
  bool differs_ = false;
};

// The *.xml files below two folders, paired by their path below each, in path order; a file in
// one alone is a record added or removed. Two records at a time are held.
void compareFolders(const Options& options, Comparer& comparer, XmlDocument& document) {
  const QString oldFolder = fileNameOfArgument(options.names[0]);
  const QString newFolder = fileNameOfArgument(options.names[1]);
  struct Found {
    std::string key;  // the path below the folder, in bytes: the order of the pairs
    QString relative;
    QString path;
  };
  const auto below = [](const QString& folder) {
    std::vector<Found> found;
    for (QString& path : files::recordFilesBelow(folder)) {
      // Each path begins with the folder's, as given.
      qsizetype start = folder.size();
      while (start < path.size() && (path[start] == u'/' || path[start] == QDir::separator())) ++start;
      QString relative = path.mid(start);
      // The key is the relative path in argument bytes, so pairs are ordered and matched by those
      // bytes.
      found.push_back({argumentOfFileName(relative), std::move(relative), std::move(path)});
    }
    return found;
  };
  const std::vector<Found> olds = below(oldFolder), news = below(newFolder);
  // A merge of the two lists: it pairs records correctly only when each list is in ascending key
  // order.
  std::size_t i = 0, j = 0;
  while (i < olds.size() || j < news.size()) {
    // Equal keys take both sides; otherwise only the smaller key is taken. With olds {a, c} and
    // news {b, c}: a alone as removed, b alone as added, then c from both.
    const bool takeOld = j == news.size() || (i < olds.size() && olds[i].key <= news[j].key);
    const bool takeNew = i == olds.size() || (j < news.size() && news[j].key <= olds[i].key);
    std::optional<RecordRevision> oldRecord, newRecord;
    std::string oldName, newName;
    if (takeOld) {
      // Each record is read only when its turn comes, so at most one from each folder is held; the
      // index moves on once its name is made.
      oldRecord = readRecordFile(document, olds[i].path);
      oldName = nameBelow(options.names[0], olds[i++].relative);
    }
    if (takeNew) {
      newRecord = readRecordFile(document, news[j].path);
      newName = nameBelow(options.names[1], news[j++].relative);
    }
    comparer.compare(oldName, oldRecord ? &*oldRecord : nullptr, newName, newRecord ? &*newRecord : nullptr);
  }
}

}  // namespace

bool asksForComparison(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;
    if (arg == "--compare") return true;
  }
  return false;
}

int runComparison(int argc, char** argv) {
  Options options;
  if (const std::optional<int> status = readOptions(argc, argv, options)) return *status;
  const bool oldFolder = isFolder(options.names[0]), newFolder = isFolder(options.names[1]);
  // Mixing a file and a folder is refused before any output or report is made.
  if (oldFolder != newFolder) return usageError("OLD and NEW are two files or two folders");
  if (std::string_view(options.names[0]) == "-" && std::string_view(options.names[1]) == "-")
    return usageError("only one of OLD and NEW can be standard input");
  // Standard error is buffered too: the text and CSV reports send both in turn so their lines keep
  // their order.
  BufferedOutput out(stdout), err(stderr);
  const std::unique_ptr<CompareReport> report = makeCompareReport(options.form, out, err, oldFolder);
  Comparer comparer(options, *report);
  XmlDocument document;  // one parser context for the run
  if (oldFolder) {
    compareFolders(options, comparer, document);
  } else {
    const RecordRevision oldRecord = readRecord(document, options.names[0]);
    const RecordRevision newRecord = readRecord(document, options.names[1]);
    comparer.compare(options.names[0], &oldRecord, options.names[1], &newRecord);
  }
  // finish() first, so the JSON array is closed before standard output is sent; standard error is
  // sent by its destructor.
  report->finish();
  out.send();
  // A failed write to standard output makes the run trouble even when the records matched.
  return out.good() ? comparer.status() : kTrouble;
}

}  // namespace tarq::cli
