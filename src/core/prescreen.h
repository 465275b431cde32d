#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rawtext/detect.h"

namespace tarq {

// What a start tag may hold: a record with more is refused before the parse, which takes time
// quadratic in a tag's attributes on some libxml2 releases (100,000 of them: 23 seconds).
// The program never reads an attribute beyond showing it.
inline constexpr std::size_t kMaxAttributes = 10000;

// Refuses, before any parse, what the parser must not be given (throws XmlParseError): a text
// in an encoding whose letters are not written as ASCII bytes, which the editor would show
// other than the parser reads it, UTF-16 without a byte order mark that the parser would read
// as 8-bit text (see rawtext::unmarkedUtf16Of), and a start tag of more than kMaxAttributes
// attributes.
// Costs a count of the quotes of the text, and a reading by the lexer only where there are
// enough of them.
void screenRecord(std::string_view bytes, const rawtext::TextStart& start);
// The part of it that a text's start decides: the encoding. `bytes` may be the text's first
// piece alone.
void screenTextStart(std::string_view bytes, const rawtext::TextStart& start);

// Refuses, after a parse that succeeded, a byte or code unit that the parser's decoder dropped
// without a word (throws XmlParseError): one that begins a character the end of the text cuts
// short, a Shift_JIS lead byte or a UTF-16 high surrogate last. Reads the text once more, only
// where the decoder is UTF-16 or the system's.
void screenDecodedRecord(std::string_view bytes, const rawtext::ParserEncoding& encoding);

// The reasons it gives.
std::string asciiIncompatibleReason(std::string_view encoding);
std::string unmarkedUtf16Reason();
std::string tooManyAttributesReason(std::string_view element, std::size_t attributes);

}  // namespace tarq
