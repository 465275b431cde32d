#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace tarq::gui {

// What the tree does not keep of a record, read back from its text (UTF-8, as parsed) at an
// element's start tag: its attributes and its content as markup. A look at the characters, as
// the colouring's, of a text that parsed.

// The byte where the document element's start tag begins; npos when there is none.
std::size_t documentElementStart(std::string_view text);

// The attributes of the start tag at `at` (its "<"), as name and value (the value's text
// between its quotes, references left as written); none when no start tag is there.
using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;
Attributes startTagAttributes(std::string_view text, std::size_t at);

// The content of the element whose start tag is at `at`: everything between its start tag
// and its end tag, markup included; empty for an empty element or when no start tag is there.
std::string_view elementContent(std::string_view text, std::size_t at);

}  // namespace tarq::gui
