#pragma once

#include <string_view>

#include "cli/bufferedoutput.h"
#include "core/labeltree.h"
#include "core/xmldocument.h"

namespace tarq::cli {

// One record's result as a single line of JSON, newline included:
//   {"file":F,"root":R,"fields":[{"name":N,"description":D,"value":V,"kind":K,"line":L,"column":C},...],
//    "count":C,"findings":[{"line":L,"column":C,"check":K,"text":T},...]}
//   {"file":F,"error":M}
// A line or column that is not known is 0.
// Every string is written as UTF-8; a byte that is not part of well-formed UTF-8 is written
// as U+FFFD, so the line is always valid JSON.
class JsonReport {
 public:
  explicit JsonReport(BufferedOutput& out) : out_(out) {}

  void writeTree(std::string_view file, const LabelTree& tree);
  void writeFailure(std::string_view file, std::string_view message);

 private:
  BufferedOutput& out_;
};

}  // namespace tarq::cli
