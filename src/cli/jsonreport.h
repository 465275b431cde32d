#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/bufferedoutput.h"
#include "core/checks.h"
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
// One finding as "findings" lists it: {"line":L,"column":C,"check":K,"text":T}.
void writeJsonFinding(BufferedOutput& out, const LabelTree& tree, const Finding& finding);

class JsonReport {
 public:
  JsonReport() = default;
  explicit JsonReport(BufferedOutput& out) : out_(&out) {}
  // Where the lines go from now on.
  void writeTo(BufferedOutput& out) { out_ = &out; }

  void writeTree(std::string_view file, const LabelTree& tree);
  void writeFailure(std::string_view file, std::string_view message);

  // A tree's line in parts, as writeTree writes it, for a record written while it is read:
  // beginFields, writeField for each field, endFields, writeFinding for each finding, endRecord.
  // `names`: how many names the fields have, where it is known.
  void beginFields(std::string_view file, std::string_view root, std::size_t names = 0);
  // `nameId` as LabelTree::fieldNameId numbers the record's names.
  void writeField(std::uint32_t nameId, std::string_view name, std::string_view description, std::string_view value,
                  ValueKind kind, TextPosition position);
  void endFields(std::size_t count);
  // A finding, its words written as they are made of `facts`.
  void writeFinding(TextPosition position, const FindingFacts& facts);
  void endRecord();
  // A line that a failure cut short among its fields still ends as JSON, with the failure:
  //   {"file":F,"root":R,"fields":[...the fields written...],"error":M}
  void endWithFailure(std::string_view message);

 private:
  // What a field's object begins with up to its value, the same for every field of a name:
  // {"name":N,"description":D,"value":  Kept from one record to the next, for a bounded
  // number of names; past them, made for each field.
  const std::string* fieldHead(std::string_view name, std::string_view description);
  static constexpr std::size_t kMostHeads = 4096;

  // FNV-1a: names are a few bytes, where a general hash costs more than the bytes' own work.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
      std::uint64_t hash = 0xCBF29CE484222325;
      for (const char c : s) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3;
      return static_cast<std::size_t>(hash);
    }
  };
  std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> heads_;
  // The heads of the dictionary's codes, by entry: as many as the dictionary has.
  const std::string* entryHead(const FieldEntry& entry);
  std::unordered_map<const FieldEntry*, std::string> entryHeads_;
  std::vector<const std::string*> headOfName_;  // of the tree being written, by name id
  std::string uncachedHead_;
  std::size_t written_ = 0;  // of the line's fields, then of its findings
  BufferedOutput* out_ = nullptr;
};

}  // namespace tarq::cli
