#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "cli/bufferedoutput.h"
#include "cli/record.h"
#include "cli/report.h"

namespace tarq::cli {

// How the records of a run came out.
struct Tally {
  std::uint64_t clean = 0;         // parsed, no finding
  std::uint64_t withFindings = 0;  // parsed, with findings
  std::uint64_t failed = 0;        // not read or not well-formed
  std::uint64_t records() const { return clean + withFindings + failed; }
  void count(const DecodedRecord& result);
};

// The records of a run, one at a time in the order named; none after the last.
using RecordSource = std::function<std::optional<RecordInput>()>;

// Decodes each record of `next` into one document kept for the whole run and tells `report`
// its result, in order; then the report's end. Stops taking records once `out` has failed.
Tally runBatch(const RecordSource& next, Report& report, const BufferedOutput& out);

}  // namespace tarq::cli
