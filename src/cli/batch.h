#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "cli/record.h"
#include "core/xmldocument.h"

namespace tarq::cli {

// How the records of a run came out.
struct Tally {
  std::uint64_t clean = 0;         // parsed, no finding
  std::uint64_t withFindings = 0;  // parsed, with findings
  std::uint64_t failed = 0;        // not read or not well-formed
  std::uint64_t records() const { return clean + withFindings + failed; }
  void count(const DecodedRecord& result);
};

// The records of a run, one at a time in the order named; none after the last. Called on the
// thread that called decodeInOrder only.
using RecordSource = std::function<std::optional<RecordInput>()>;
// One record's decoding, on a worker, into the worker's own document.
using RecordDecoder = std::function<DecodedRecord(XmlDocument&, const RecordInput&)>;
// Takes a record's result, on the thread that called decodeInOrder; false stops the run.
using ResultSink = std::function<bool(const RecordInput&, DecodedRecord&)>;

struct Workers {
  unsigned count = 1;  // 1: every record on the calling thread, one after the other
  // How many records may be taken and not yet handed on, at most; 0: four a worker. Results
  // that are ready wait in it for those before them, so memory stays bounded however many
  // records the run has.
  std::size_t window = 0;
};

// Decodes every record of `next` with `decode` on `workers.count` threads, each with a
// document of its own kept for the whole run, and hands each result to `take` in the order the
// records came, as they complete. Once `take` returns false no record is taken any more.
void decodeInOrder(const RecordSource& next, const RecordDecoder& decode, const ResultSink& take, Workers workers);

}  // namespace tarq::cli
