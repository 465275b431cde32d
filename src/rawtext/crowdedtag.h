#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarq::rawtext {

// The first start tag of an ASCII-compatible text that holds more than `limit` attributes: its
// element's name, how many it holds and its line. Read with the one lexer (SyntaxScanner), in
// time linear in the text; a text with too few quotes for such a tag is not read at all.
struct CrowdedTag {
  std::string name;
  std::size_t attributes;
  int line;
};
std::optional<CrowdedTag> firstCrowdedTag(std::string_view text, std::size_t limit);

// For a text handed over in pieces, whether it surely holds no such tag: no more than twice
// `limit` quotes stand between two "<" anywhere in it. Each attribute's value is quoted, and in a
// text that parses a value holds no "<"; a text it does not clear is for firstCrowdedTag to
// read whole. Costs a count of each piece's quotes, and a byte by byte reading only of a piece
// that holds more than that many.
class CrowdedTagWatch {
 public:
  explicit CrowdedTagWatch(std::size_t limit) : most_(2 * limit) {}
  void feed(std::string_view piece);
  bool clear() const { return clear_; }

 private:
  std::size_t most_;
  std::size_t sinceTag_ = 0;  // quotes since the last "<"
  bool clear_ = true;
};

}  // namespace tarq::rawtext
