#pragma once

#include <string_view>
#include <vector>

#include "core/labeltree.h"

namespace tarq {

// What each field that holds markup (its value ERROR) holds between its own start and end
// tags, as the record's text has it: the tree keeps no markup, the text does. An empty view
// for every other field, and for every field when the tree knows no positions. `text` is the
// editor's UTF-8 text the tree was decoded from; one pass over it, as far as the last such
// field.
std::vector<std::string_view> markupTexts(std::string_view text, const LabelTree& tree);

}  // namespace tarq
