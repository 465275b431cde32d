#include "rawtext/editortext.h"

#include "rawtext/codec_p.h"
#include "rawtext/linebreaks.h"

#include <cstdio>

namespace tarq::rawtext {
namespace {

std::string hex(unsigned value, int minDigits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", minDigits, value);
  return buffer;
}

std::string describe(std::int64_t line, UnencodableText::Kind kind, char32_t value, Encoding encoding) {
  const std::string where = "Line " + std::to_string(line) + " holds the ";
  if (kind == UnencodableText::Kind::InvalidByte)
    return where + "byte 0x" + hex(value, 2) + ", which is not a character in " + encodingName(encoding);
  return where + "character \"" + detail::utf8Of(value) + "\" (U+" + hex(value, 4) + "), which the text's encoding " +
         encodingName(encoding) + " cannot hold";
}

}  // namespace

UnencodableText::UnencodableText(std::int64_t line, Kind kind, char32_t value, Encoding encoding)
    : std::runtime_error(describe(line, kind, value, encoding)),
      line_(line),
      kind_(kind),
      value_(value),
      encoding_(encoding) {}

EditorText fromFileBytes(std::string bytes) {
  const Encoding encoding = detectEncoding(bytes);
  switch (encoding) {
    case Encoding::Utf8:
      break;
    case Encoding::SingleByte:
    case Encoding::Latin1:
    case Encoding::Ascii:
      // CR and LF map to themselves, so the rule gives the same result on bytes as on characters.
      return {detail::singleByteToUtf8(normalizeLineBreaks(std::move(bytes)), encoding), encoding};
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
      std::string utf8 = detail::utf16ToUtf8(std::string_view(bytes).substr(2), encoding == Encoding::Utf16BE);
      std::string().swap(bytes);  // free the file's bytes before the rule may copy the text
      return {normalizeLineBreaks(std::move(utf8)), encoding};
    }
  }
  return {normalizeLineBreaks(std::move(bytes)), Encoding::Utf8};
}

std::string toRawBytes(std::string_view editorUtf8, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      break;
    case Encoding::SingleByte:
    case Encoding::Latin1:
    case Encoding::Ascii:
      return detail::utf8ToSingleByte(editorUtf8, encoding);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
      return detail::utf8ToUtf16(editorUtf8, encoding == Encoding::Utf16BE);
  }
  return std::string(editorUtf8);
}

}  // namespace tarq::rawtext
