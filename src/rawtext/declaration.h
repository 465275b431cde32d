#pragma once

#include <string>
#include <string_view>

namespace tarq::rawtext {

// The encoding named by an XML declaration at the very start of an ASCII-compatible text
// (after an optional UTF-8 byte order mark); empty when there is none. Anything that is
// not a well-formed declaration names nothing.
std::string_view declaredEncodingOf(std::string_view text);

// The same for a raw text in any encoding the parser detects: after a UTF-8 or UTF-16
// byte order mark, and for UTF-16 without one.
std::string declaredEncoding(std::string_view bytes);

}  // namespace tarq::rawtext
