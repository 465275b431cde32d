#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rawtext/encoding.h"

namespace tarq::rawtext {

// How a text's encoding is told, by the editor and by the parser. The two rules differ where
// they must: the editor has to show and keep every byte string, the parser reads what XML
// allows. A text that names UTF-16 but has no byte order mark and no wide characters, say,
// is 8-bit text to the parser (which then refuses it); the editor shows it as such.

// The editor: a UTF-16 BOM with UTF-16 after it, or UTF-16 that begins with '<' and another
// ASCII character without one (Utf16LENoMark, Utf16BENoMark; see unmarkedUtf16Of), in either
// case of an even length, a lone surrogate kept as it came (see utf16ToUtf8); else what the XML declaration names
// (ISO-8859-1, US-ASCII, and the bijective windows-1252 for every other 8-bit name); else UTF-8
// when the bytes are valid UTF-8, the bijective windows-1252 when not.
Encoding detectEncoding(std::string_view bytes);

// UTF-16 without a byte order mark, told by its first two characters: '<' and another ASCII
// character (Utf16LENoMark or Utf16BENoMark). The parser reads such a text as UTF-16 only when
// it begins "<?", and any other as 8-bit text, which fails on its zero bytes.
std::optional<Encoding> unmarkedUtf16Of(std::string_view bytes);

// The parser, as the first bytes and the declaration tell it: the encoding, the size and
// byte order of a code unit, and the decoder's name ("" for UTF-8 itself).
struct ParserEncoding {
  std::string decoder;
  unsigned unitSize = 1;
  bool bigEndian = false;
  Encoding encoding = Encoding::Utf8;  // of the decoder
};
ParserEncoding parserEncodingOf(std::string_view bytes);

// What a text's first bytes say, read once for each load and handed to every judge that needs
// it: its byte order mark, the encoding its XML declaration names ("" when none) and how the
// parser reads it (parserEncodingOf).
struct TextStart {
  std::optional<ByteOrderMark> mark;
  std::string declared;
  ParserEncoding parser;
};
TextStart readTextStart(std::string_view bytes);

}  // namespace tarq::rawtext
