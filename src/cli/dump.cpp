#include "cli/dump.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "cli/batch.h"
#include "cli/host.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/recordnames.h"
#include "cli/report.h"

namespace tarq::cli {
namespace {

constexpr int kCannotWrite = 2;

int cannotWrite(int error) {
  std::fprintf(stderr, "tarq-label-dump: cannot write the output: %s\n", std::strerror(error));
  return kCannotWrite;
}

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
  const std::unique_ptr<Report> report =
      makeReport({.form = options.form, .severalRecords = several, .byteOrderMark = options.byteOrderMark}, out);
  const bool terminal = isTerminal(stderr);
  // Where the records themselves come to the terminal, they are the progress.
  std::optional<ProgressLine> progress;
  if (terminal && !isTerminal(stdout)) progress.emplace(stderr, names.total(), start);

  Tally tally;
  decodeInOrder([&] { return names.next(); }, parseRecord,
                [&](const RecordInput& input, DecodedRecord& result) {
                  tally.count(result);
                  if (progress && !result.parsed()) progress->clear();  // its message may go to standard error
                  report->record(input.name, result);
                  if (progress) progress->update(tally.records());
                  return out.good();
                },
                {.count = several ? options.jobs.value_or(usableCores()) : 1});
  report->end();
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
