#include "rawtext/detect.h"

#include "rawtext/declaration.h"
#include "rawtext/unicode.h"

namespace tarq::rawtext {

std::optional<Encoding> unmarkedUtf16Of(std::string_view bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const auto ascii = [&](std::size_t i) { return bytes[i] != 0 && static_cast<unsigned char>(bytes[i]) < 0x80; };
  if (bytes[0] == '<' && bytes[1] == 0 && ascii(2) && bytes[3] == 0) return Encoding::Utf16LENoMark;
  if (bytes[0] == 0 && bytes[1] == '<' && bytes[2] == 0 && ascii(3)) return Encoding::Utf16BENoMark;
  return std::nullopt;
}

Encoding detectEncoding(std::string_view bytes) {
  // UTF-16 is shown as UTF-16 even with a lone surrogate: as 8-bit text the line-break rule
  // would put a byte into each line break and shift every unit after it.
  const auto mark = byteOrderMarkOf(bytes);
  if (mark && isUtf16(mark->encoding) && bytes.size() % 2 == 0) return mark->encoding;
  if (const auto unmarked = unmarkedUtf16Of(bytes); unmarked && !mark && bytes.size() % 2 == 0) return *unmarked;
  if (const auto named = encodingOfName(declaredEncodingOf(bytes))) {
    switch (*named) {
      case Encoding::Latin1:
      case Encoding::Ascii:
        return *named;
      case Encoding::Utf8:
      case Encoding::Utf16LE:  // without wide characters the parser reads it as 8-bit text, and refuses it
      case Encoding::Utf16BE:
      case Encoding::Utf16LENoMark:
      case Encoding::Utf16BENoMark:
        break;
      case Encoding::SingleByte:
      case Encoding::Ucs4LE:
      case Encoding::Ucs4BE:
      case Encoding::Other:
        return Encoding::SingleByte;
    }
  }
  return firstInvalidUtf8(bytes) == bytes.size() ? Encoding::Utf8 : Encoding::SingleByte;
}

namespace {

ParserEncoding parserEncodingFrom(std::string_view bytes, const std::optional<ByteOrderMark>& mark,
                                  const std::string& declared) {
  const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
  using namespace std::string_view_literals;
  // A byte order mark, or the first characters "<?" in a wide encoding without one.
  const bool marked = mark.has_value();
  if ((marked && mark->encoding == Encoding::Utf16LE) || starts("<\0?\0"sv))
    return {"UTF-16LE", 2, false, Encoding::Utf16LE};
  if ((marked && mark->encoding == Encoding::Utf16BE) || starts("\0<\0?"sv))
    return {"UTF-16BE", 2, true, Encoding::Utf16BE};
  if (starts("<\0\0\0"sv)) return {"UCS-4LE", 4, false, Encoding::Ucs4LE};
  if (starts("\0\0\0<"sv)) return {"UCS-4BE", 4, true, Encoding::Ucs4BE};
  const auto named = encodingOfName(declared);
  // The parser reads a text that names UTF-16 but has no wide characters as UTF-8, and refuses it.
  if (marked || !named || *named == Encoding::Utf8 || isUtf16(*named)) return {};
  return {declared, 1, false, *named};
}

}  // namespace

TextStart readTextStart(std::string_view bytes) {
  TextStart start;
  start.mark = byteOrderMarkOf(bytes);
  start.declared = declaredEncoding(bytes);
  start.parser = parserEncodingFrom(bytes, start.mark, start.declared);
  return start;
}

ParserEncoding parserEncodingOf(std::string_view bytes) { return readTextStart(bytes).parser; }

}  // namespace tarq::rawtext
