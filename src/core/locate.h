#pragma once

#include <cstddef>
#include <cstdint>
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

// The line and column of each of these byte offsets of the text, which only grow.
std::vector<TextPosition> positionsAt(std::string_view text, const std::vector<std::uint32_t>& offsets);

// Where a text child that a parser's text starts at `from` has its first character that is
// neither white space nor a character reference to white space; the text's end if none.
std::size_t startOfText(std::string_view text, std::size_t from);

}  // namespace tarq
