/*
 * Refuses a record before parsing by throwing XmlParseError with a reason, a line number and that
 * line's text: an EBCDIC start or a declared encoding whose letters are not ASCII bytes, UTF-16
 * without a byte order mark, a tag with more than kMaxAttributes attributes, or a byte the
 * parser's encoding cannot decode. screenRecord runs the start checks first and the rest only for
 * text read as 8-bit; screenDecodedRecord checks two-byte and Other encodings.
 */
#include "core/prescreen.h"

#include <string>

#include "core/reasons.h"
#include "core/xmlparseerror.h"
#include "rawtext/crowdedtag.h"
#include "rawtext/encoding.h"
#include "rawtext/linetext.h"

namespace tarq {
namespace {

// 100000 as "100,000".
std::string grouped(std::size_t value) {
  std::string digits = std::to_string(value);
  // Commas go in from the right every three digits while a digit remains to their left: "1234567"
  // gets them at 4 and then 1, giving "1,234,567"; "100" gets none.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(std::size_t(at), 1, ',');
  return digits;
}

// "<?xm" in EBCDIC, as the parser tells such a text without a declaration it could read.
constexpr std::string_view kEbcdicStart = "\x4C\x6F\xA7\x94";

}  // namespace

std::string asciiIncompatibleReason(std::string_view encoding) {
  return "The encoding " + std::string(encoding) + " is not supported: its letters are not written as ASCII bytes";
}

std::string unmarkedUtf16Reason() {
  return "The text is UTF-16 without a byte order mark, and does not begin with the XML declaration that would tell "
         "it";
}

std::string tooManyAttributesReason(std::string_view element, std::size_t attributes) {
  return "The element " + std::string(element) + " has " + grouped(attributes) + " attributes, more than the " +
         grouped(kMaxAttributes) + " the program reads";
}

namespace {

[[noreturn]] void refuse(std::string_view bytes, const rawtext::TextStart& start, std::string reason, int line) {
  throw XmlParseError(std::move(reason), line, rawtext::lineText(bytes, start.parser, line));
}

}  // namespace

void screenTextStart(std::string_view bytes, const rawtext::TextStart& start) {
  if (bytes.substr(0, kEbcdicStart.size()) == kEbcdicStart) refuse(bytes, start, asciiIncompatibleReason("EBCDIC"), 1);
  if (rawtext::isAsciiIncompatible(start.declared)) refuse(bytes, start, asciiIncompatibleReason(start.declared), 1);
}

void screenRecord(std::string_view bytes, const rawtext::TextStart& start) {
  screenTextStart(bytes, start);
  // A two-byte parser encoding already reads the text as UTF-16, so the unmarked UTF-16 and
  // attribute checks below are made only for 8-bit reading.
  if (start.parser.unitSize != 1) return;
  if (const auto unmarked = rawtext::unmarkedUtf16Of(bytes)) {
    // Read as 8-bit text it fails on its zero bytes, where a reader sees none: what is wrong is
    // told as UTF-16, and its line quoted so.
    const bool bigEndian = rawtext::isUtf16BigEndian(*unmarked);
    const rawtext::ParserEncoding utf16{rawtext::encodingName(*unmarked), 2, bigEndian,
                                        bigEndian ? rawtext::Encoding::Utf16BE : rawtext::Encoding::Utf16LE};
    std::string reason = unmarkedUtf16Reason();
    int line = 1;
    if (const auto unit = firstUndecodableByte(bytes, utf16)) {
      reason = undecodableByteReason(unit->value, utf16);
      line = unit->line;
    }
    throw XmlParseError(std::move(reason), line, rawtext::lineText(bytes, utf16, line));
  }
  if (const auto crowded = rawtext::firstCrowdedTag(bytes, kMaxAttributes))
    refuse(bytes, start, tooManyAttributesReason(crowded->name, crowded->attributes), crowded->line);
}

void screenDecodedRecord(std::string_view bytes, const rawtext::ParserEncoding& encoding) {
  // Single-byte encodings other than Encoding::Other return at once, with nothing checked.
  if (encoding.unitSize != 2 && encoding.encoding != rawtext::Encoding::Other) return;
  if (const auto byte = firstUndecodableByte(bytes, encoding))
    throw XmlParseError(undecodableByteReason(byte->value, encoding), byte->line,
                        rawtext::lineText(bytes, encoding, byte->line));
}

}  // namespace tarq
