#pragma once

#include <string>
#include <string_view>

namespace tarq {

// The text of line `line` (1-based, counted by LF as the parser counts) of a raw XML
// text, decoded to UTF-8 with the decoder the parser used (empty name: the bytes are
// UTF-8 already). The line break and a byte order mark are not part of it; bytes that
// do not decode become U+FFFD. At most its first 1,024 bytes; an empty string when the
// text has no such line.
std::string sourceLine(std::string_view bytes, const std::string& encoderName, int line);

// The encoding named by an XML declaration at the very start of an ASCII-compatible text
// (after an optional UTF-8 byte order mark); empty when there is none. Anything that is
// not a well-formed declaration names nothing.
std::string_view declaredEncodingOf(std::string_view text);

// The same for a raw text in any encoding the parser detects: after a UTF-8 or UTF-16
// byte order mark, and for UTF-16 without one.
std::string declaredEncoding(std::string_view bytes);

}  // namespace tarq
