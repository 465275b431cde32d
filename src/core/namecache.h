#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarq {

// The names of the elements one parser context has read, each as written (prefix, colon and
// local name), kept from one record to the next while the context lives: a record's first
// element of a name then costs a lookup, not a new string and two map entries. An element's
// names come from the context's dictionary, so one pair of pointers is one name (each hit is
// checked against its text all the same). Other names (an instruction's target, an entity
// reference's) are looked up by their text. Each record numbers its names 0, 1, 2... in the
// order it meets them (`local`), as its own content keeps them.
class NameCache {
 public:
  using Chars = const unsigned char*;                                  // the parser's strings, UTF-8 and NUL-terminated
  static constexpr std::uint32_t kText = 0, kComment = 1, kCData = 2;  // the nodes' own names

  NameCache();

  std::uint32_t ofElement(Chars prefix, Chars localName);
  std::uint32_t ofText(std::string_view name);

  // A new record numbers its names from 0 again.
  void startRecord();
  // The record's number for a name, and whether the record meets it for the first time.
  std::pair<std::uint32_t, bool> local(std::uint32_t name);
  const std::string& text(std::uint32_t name) const { return names_[name]; }

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  static bool spells(const std::string& name, Chars prefix, Chars localName);
  struct PointerPairHash {
    std::size_t operator()(const std::pair<const void*, const void*>& p) const {
      return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
  };

  std::unordered_map<std::pair<const void*, const void*>, std::uint32_t, PointerPairHash> byPointer_;
  std::unordered_map<std::string, std::uint32_t> byText_;
  std::vector<std::string> names_;
  std::vector<std::uint32_t> local_;  // by name: the record's number for it, or kNone
  std::vector<std::uint32_t> met_;    // the names the record has met, in order
};

}  // namespace tarq
