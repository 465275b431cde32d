#include "cli/dump.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "cli/batch.h"
#include "cli/host.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/recordnames.h"
#include "cli/report.h"
#include "cli/streamedjson.h"
#include "files/commandline.h"

namespace tarq::cli {
namespace {

constexpr int kCannotWrite = 2;

// A record with up to this many fields is written by the worker that decodes it, into memory,
// and sent in its turn; a larger one is written in its turn by the calling thread, straight
// to the output, so that the records in flight hold no more than some hundred KB each.
constexpr std::size_t kWrittenAhead = 1000;

// One worker's: its document, and its own report writing into memory.
struct Desk {
  explicit Desk(const ReportSettings& settings) : report(makeReport(settings)) {}
  XmlDocument document;
  std::unique_ptr<Report> report;
  std::string out, err;
  BufferedOutput outBuffer{out}, errBuffer{err};
};

// What a record gives the run: how it came out, and its output written ahead, or its result
// to be written in its turn; or nothing yet, for a large record whose JSON is written while it
// is read, in its turn.
struct Written {
  Outcome outcome = Outcome::Failed;
  std::string out{}, err{};
  std::optional<DecodedRecord> result{};
  bool streamed = false;
};

// A record its folder's listing named a regular file is looked at here, on its worker, rather
// than by the walk on the one thread that takes the names; none where it was looked at before.
std::optional<RecordInput> lookedAtNow(const RecordInput& input) {
  if (!input.regular || input.size) return std::nullopt;
  RecordInput looked = input;
  const files::ArgumentLook look = files::lookAtArgument(input.name.c_str());
  looked.size = look.size;
  looked.regular = look.regular;
  return looked;
}

Written decodeAndWrite(Desk& desk, const RecordInput& named, bool writeAhead, Form form) {
  const std::optional<RecordInput> looked = lookedAtNow(named);
  const RecordInput& input = looked ? *looked : named;
  if (form == Form::Json && mayStreamJson(input)) return {.streamed = true};
  DecodedRecord result = parseRecord(desk.document, input);
  Written written{.outcome = outcomeOf(result)};
  if (!writeAhead || result.tree.fieldCount() > kWrittenAhead) {
    written.result = std::move(result);
    return written;
  }
  desk.report->record(input.name, result, input.number == 0, desk.outBuffer, desk.errBuffer);
  desk.outBuffer.send();
  desk.errBuffer.send();
  written.out = std::move(desk.out);
  written.err = std::move(desk.err);
  desk.out.clear();
  desk.err.clear();
  return written;
}

int cannotWrite(int error) {
  std::fprintf(stderr, "tarq-label-dump: cannot write the output: %s\n", std::strerror(error));
  return kCannotWrite;
}

// The large records written while they are read, on the thread that writes the output; one
// that road does not take (a failure, another encoding) is decoded here, into a document of
// this thread's own.
class StreamedRecords {
 public:
  explicit StreamedRecords(BufferedOutput& out) : json_(out) {}
  // Writes the record, or leaves its result in `written` to be written as any other's.
  void write(const RecordInput& input, Written& written) {
    written.streamed = false;
    if (writeStreamedJson(input, json_, written.outcome)) return;
    if (!document_) document_ = std::make_unique<XmlDocument>();
    written.result = parseRecord(*document_, input);
    written.outcome = outcomeOf(*written.result);
  }

 private:
  JsonReport json_;
  std::unique_ptr<XmlDocument> document_;
};

}  // namespace

int runLabelDump(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  const CommandLine line = parseCommandLine(argc, argv);
  if (line.exitStatus) return *line.exitStatus;
  const Options& options = line.options;

  std::optional<NameList> list;
  if (options.filesFrom) list = NameList{*options.filesFrom, options.nulSeparated ? '\0' : '\n'};
  RecordNames names(options.arguments, std::move(list));
  const bool several = names.several();

  BufferedOutput out(stdout);
  const ReportSettings settings{
      .form = options.form, .severalRecords = several, .byteOrderMark = options.byteOrderMark};
  const std::unique_ptr<Report> report = makeReport(settings);
  report->start(out);
  const bool terminal = isTerminal(stderr);
  // Where the records themselves come to the terminal, they are the progress, each shown as
  // soon as it is written.
  const bool toTerminal = isTerminal(stdout);
  std::optional<ProgressLine> progress;
  if (terminal && !toTerminal) progress.emplace(stderr, names.total(), start);

  const unsigned workers = several ? options.jobs.value_or(usableCores()) : 1;
  std::uint64_t taken = 0;
  std::string err;
  BufferedOutput errBuffer(err);
  Tally tally;
  StreamedRecords streamed{out};
  decodeInOrder<Desk, Written>(
      [&] {
        std::optional<RecordInput> input = names.next();
        if (input) input->number = taken++;
        return input;
      },
      [&] { return std::make_unique<Desk>(settings); },
      [&](Desk& desk, const RecordInput& input) { return decodeAndWrite(desk, input, workers > 1, options.form); },
      [&](const RecordInput& input, Written& written) {
        if (written.streamed) streamed.write(input, written);
        tally.count(written.outcome);
        if (progress && written.outcome == Outcome::Failed) progress->clear();  // its message goes to standard error
        if (written.result) {
          report->record(input.name, *written.result, input.number == 0, out, errBuffer);
          errBuffer.send();
        } else {
          out.write(written.out);
          err = std::move(written.err);
        }
        // What came before a failure's message on standard output goes out first, for where
        // both streams reach one terminal.
        if (!err.empty() || toTerminal) out.send();
        if (!err.empty()) {
          std::fwrite(err.data(), 1, err.size(), stderr);
          std::fflush(stderr);
          err.clear();
        }
        if (progress) progress->update(tally.records());
        return out.good();
      },
      {.count = workers});
  out.send();
  if (progress) progress->clear();
  if (!out.good()) return cannotWrite(out.error());

  const bool summary =
      options.summary == Options::Summary::On || (options.summary == Options::Summary::IfTerminal && terminal);
  if (summary) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "%s\n", summaryLine(tally, took.count()).c_str());
  }
  const bool clean = tally.failed == 0 && (options.form != Form::Check || tally.withFindings == 0);
  return clean && !names.troubled() ? kAllParsed : kSomeFailed;
}

}  // namespace tarq::cli
