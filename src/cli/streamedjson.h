#pragma once

#include <cstdint>

#include "cli/batch.h"
#include "cli/jsonreport.h"
#include "cli/record.h"

namespace tarq::cli {

// Files from this size on are written as they are read: below it a record is quicker through
// its tree, and small enough to hold.
inline constexpr std::uint64_t kStreamedFrom = std::uint64_t(1) << 20;

// Whether writeStreamedJson may take the record, told by its size alone (one look at the file,
// nothing read): a file, not standard input, of `from` bytes or more.
bool mayStreamJson(const RecordInput& input, std::uint64_t from = kStreamedFrom);

// Writes a large record's JSON line while it is read, without keeping its tree: byte for byte the
// line JsonReport::writeTree writes for its tree. The file is read twice: first to know that its
// line will not be cut short (a UTF-8 record that the parser finds well-formed, see
// streamableSize), then to write it. False, having written nothing, when the record is not one it
// takes: any other (a failure, another encoding, a smaller file) is for the road through the
// tree, which gives its words. `outcome` tells a record written how it came out.
bool writeStreamedJson(const RecordInput& input, JsonReport& json, Outcome& outcome,
                       std::uint64_t from = kStreamedFrom);

}  // namespace tarq::cli
