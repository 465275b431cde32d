#pragma once

#include <rapidjson/writer.h>

#include <string_view>

#include "cli/bufferedoutput.h"
#include "core/labeltree.h"
#include "core/xmldocument.h"

namespace tarq::cli {

// One record's result as a single line of JSON, newline included:
//   {"file":F,"root":R,"fields":[{"name":N,"description":D,"value":V,"kind":K},...],"count":C}
//   {"file":F,"error":M}
// Every string is written as UTF-8; a byte that is not part of well-formed UTF-8 is written
// as U+FFFD, so the line is always valid JSON.
class JsonReport {
 public:
  explicit JsonReport(BufferedOutput& out) : out_(out), writer_(out) {}

  void writeTree(std::string_view file, const LabelTree& tree);
  void writeFailure(std::string_view file, std::string_view message);

 private:
  BufferedOutput& out_;
  rapidjson::Writer<BufferedOutput> writer_;  // escapes a string that needs it; reset for each one
};

// The length of the longest prefix of `text` that is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
std::size_t wellFormedUtf8Length(std::string_view text);

}  // namespace tarq::cli
