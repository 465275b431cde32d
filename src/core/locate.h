#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/textposition.h"

namespace tarq {

// Where each child of the document element starts in a well-formed record's text (UTF-8,
// as the editor holds it): the "<" of an element, comment, CDATA section or processing
// instruction, the "&" of an entity reference, the first character of a text that is not
// white space. The children are those the parser reports, in order; a text that would give
// another number of children than `expected` gives no positions at all.
std::vector<TextPosition> locateChildren(std::string_view text, std::size_t expected);

// The line and column (in characters) of places in a UTF-8 text that only move forward, the
// text handed over from each place to the next: a text read in pieces needs only the stretch
// between two places. Lines end at LF, as in the editor's text, where every line break is CR LF.
class LineCounter {
 public:
  // Moves on over `bytes`, the text from the last place to the next.
  void pass(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      p = static_cast<const char*>(lf) + 1;
      ++line_;
      column_ = 1;
    }
    for (; p != end; ++p) column_ += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
  }
  TextPosition here() const { return {line_, column_}; }

 private:
  std::uint32_t line_ = 1;
  std::uint32_t column_ = 1;
};

// The line and column of each of these byte offsets of the text, which only grow.
std::vector<TextPosition> positionsAt(std::string_view text, const std::vector<std::uint32_t>& offsets);

// Where a text child that a parser's text starts at `from` has its first character that is
// neither white space nor a character reference to white space; the text's end if none.
std::size_t startOfText(std::string_view text, std::size_t from);

}  // namespace tarq
