#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rawtext/declaration.h"

namespace tarq {

// The reasons a parse failure gives in the program's own words, where the parser's would name
// one of its options, or a place that does not help the user.

// More elements open at once than the parser allows.
std::string tooDeepReason();

// The parser's message as a reason: without its closing line break, a break inside it made
// CR LF, and no advice about the parser's options. `atDepthLimit`: the parser refused to open
// one more element.
std::string readableReason(const char* message, bool atDepthLimit);

// The first byte that a declared 8-bit encoding does not hold, and its line.
struct ByteAt {
  unsigned value;
  int line;
};
std::optional<ByteAt> firstUndecodableByte(std::string_view bytes, const rawtext::ParserEncoding& encoding);
std::string undecodableByteReason(unsigned byte, std::string_view encodingName);

// A comment (opener "<!--"), CDATA section ("<![CDATA[") or element (no opener: its start tag's
// line comes from the parser) that the end of the text leaves open, and the line it opens on.
struct Unclosed {
  std::string reason;
  int line;
};
std::optional<Unclosed> unclosedAtEnd(std::string_view bytes, const rawtext::ParserEncoding& encoding,
                                      const char* opener, std::string_view elementName, int elementLine);

}  // namespace tarq
