#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rawtext/detect.h"

namespace tarq {

// The reasons a parse failure gives in the program's own words, where the parser's would name
// one of its options, or a place that does not help the user.

// More elements open at once than the parser allows.
std::string tooDeepReason();
// A NUL character, which the parser may take for the end of the text.
std::string nulReason();
// UTF-16 or UCS-4 whose last character is cut short.
std::string endsInsideACharacterReason();
// Entities the parser refused to expand, as measured exactly.
std::string entityLoopReason();
std::string entitiesTooLargeReason();

// The parser's message as a reason: without its closing line break, a break inside it made
// CR LF, and no advice about the parser's options; in the program's own words where the
// parser's would name its routines (see parserFaultInWords). `atDepthLimit`: the parser
// refused to open one more element. `code`, `str1`, `int1`: the parser's error code and the
// name and number its error gives.
std::string readableReason(const char* message, bool atDepthLimit, int code = 0, const char* str1 = nullptr,
                           int int1 = 0);

// The first byte that the text's 8-bit encoding does not hold (UTF-8 included, and the
// encodings read through the system's converter, where it may begin a character the end of the
// text cuts short), or in UTF-16 the first code unit that is a lone surrogate; and its line.
// The reason names the byte, or the unit.
struct ByteAt {
  unsigned value;
  int line;
};
std::optional<ByteAt> firstUndecodableByte(std::string_view bytes, const rawtext::ParserEncoding& encoding);
std::string undecodableByteReason(unsigned byte, const rawtext::ParserEncoding& encoding);

// The number of the text's last line, counted by LF in code units of the encoding.
int lastLineOf(std::string_view bytes, const rawtext::ParserEncoding& encoding);

// The line of the first NUL character (in code units of the encoding), if there is one.
std::optional<int> firstNulLine(std::string_view bytes, const rawtext::ParserEncoding& encoding);

// A comment (opener "<!--"), CDATA section ("<![CDATA[") or element (no opener: its start tag's
// line comes from the parser) that the end of the text leaves open, and the line it opens on.
struct Unclosed {
  std::string reason;
  int line;
};
std::optional<Unclosed> unclosedAtEnd(std::string_view bytes, const rawtext::ParserEncoding& encoding,
                                      const char* opener, std::string_view elementName, int elementLine);

}  // namespace tarq
