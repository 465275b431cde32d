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

// What an encoding name stands for, for the editor's codec and the parser's checks alike.
// Names are compared as the parser compares them: ASCII case ignored, aliases included.
enum class Charset {
  None,         // no name
  Utf8,         // UTF-8, UTF8
  Utf16,        // UTF-16 in either byte order
  Latin1,       // ISO-8859-1: every byte is the code point of the same value
  Windows1252,  // windows-1252, CP1252
  Ascii,        // US-ASCII: bytes up to 0x7F only
  Other,        // any other name: one the parser may know, or not
};
Charset charsetOfName(std::string_view name);

// How the parser reads a raw text, as the first bytes and the declaration tell it: the
// size and byte order of a code unit, and the decoder's name ("" for UTF-8 itself).
struct ParserEncoding {
  std::string decoder;
  unsigned unitSize = 1;
  bool bigEndian = false;
  Charset charset = Charset::Utf8;  // of the decoder
};
ParserEncoding parserEncodingOf(std::string_view bytes);

}  // namespace tarq::rawtext
