#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
// A JSON string, quotes included, as every JSON form writes it.
void writeJsonString(BufferedOutput& out, std::string_view text);
// One finding as "findings" lists it: {"line":L,"column":C,"check":K,"text":T}; `text` is a
// buffer to reuse.
void writeJsonFinding(BufferedOutput& out, const LabelTree& tree, const Finding& finding, std::string& text);

class JsonReport {
 public:
  void writeTree(BufferedOutput& out, std::string_view file, const LabelTree& tree);
  void writeFailure(BufferedOutput& out, std::string_view file, std::string_view message);

 private:
  // What a field's object begins with up to its value, the same for every field of a name:
  // {"name":N,"description":D,"value":  Kept from one record to the next, for a bounded
  // number of names.
  const std::string& fieldHead(std::string_view name, std::string_view description);
  static constexpr std::size_t kMostHeads = 4096;

  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> heads_;
  std::vector<const std::string*> headOfName_;  // of the tree being written, by name id
};

}  // namespace tarq::cli
