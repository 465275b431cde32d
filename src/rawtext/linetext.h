#pragma once

#include <string>
#include <string_view>

#include "rawtext/detect.h"

namespace tarq::rawtext {

// The text of line `line` (1-based, counted by LF as the parser counts) of a raw text in the
// parser's encoding, as well-formed UTF-8: a byte or code unit that does not decode becomes
// U+FFFD, and so does a byte past ASCII in an encoding the program cannot decode itself. The
// line break and a byte order mark are not part of it. At most its first 1,024 bytes; an empty
// string when the text has no such line. Costs time linear in the text before the line.
std::string lineText(std::string_view bytes, const ParserEncoding& encoding, int line);

}  // namespace tarq::rawtext
