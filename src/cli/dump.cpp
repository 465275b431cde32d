#include "cli/dump.h"

#include <cstddef>

#include "cli/batch.h"
#include "cli/options.h"

namespace tarq::cli {

int runLabelDump(int argc, char** argv) {
  const CommandLine line = parseCommandLine(argc, argv);
  if (line.exitStatus) return *line.exitStatus;
  const Options& options = line.options;

  BufferedOutput out(stdout);
  const std::unique_ptr<Report> report =
      makeReport({.form = options.form, .severalRecords = options.arguments.size() > 1}, out);
  std::size_t nextArgument = 0;
  const Tally tally = runBatch(
      [&]() -> std::optional<RecordInput> {
        if (nextArgument == options.arguments.size()) return std::nullopt;
        return inputOfArgument(options.arguments[nextArgument++]);
      },
      *report, out);
  const bool clean = tally.failed == 0 && (options.form != Form::Check || tally.withFindings == 0);
  return clean && out.good() ? kAllParsed : kSomeFailed;
}

}  // namespace tarq::cli
