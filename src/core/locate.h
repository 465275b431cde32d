#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/labeltree.h"

namespace tarq {

// Where each child of the document element starts in a well-formed record's text (UTF-8,
// as the editor holds it): the "<" of an element, comment, CDATA section or processing
// instruction, the "&" of an entity reference, the first character of a text that is not
// white space. The children are those the parser reports, in order; a text that would give
// another number of children than `expected` gives no positions at all.
std::vector<TextPosition> locateChildren(std::string_view text, std::size_t expected);

}  // namespace tarq
