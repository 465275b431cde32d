#include "cli/batch.h"

namespace tarq::cli {

void Tally::count(const DecodedRecord& result) {
  if (!result.parsed()) {
    ++failed;
  } else if (result.tree.findings().empty()) {
    ++clean;
  } else {
    ++withFindings;
  }
}

Tally runBatch(const RecordSource& next, Report& report, const BufferedOutput& out) {
  Tally tally;
  XmlDocument document;
  while (out.good()) {
    const std::optional<RecordInput> input = next();
    if (!input) break;
    const DecodedRecord result = parseRecord(document, *input);
    tally.count(result);
    report.record(input->name, result);
  }
  report.end();
  return tally;
}

}  // namespace tarq::cli
