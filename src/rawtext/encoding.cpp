#include "rawtext/encoding.h"

#include <cstddef>

#include "rawtext/codec_p.h"
#include "rawtext/declaration.h"

namespace tarq::rawtext {
namespace {

bool startsWith(std::string_view bytes, const char (&prefix)[3]) {
  return bytes.substr(0, 2) == std::string_view(prefix, 2);
}

}  // namespace

const char* encodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return "UTF-8";
    case Encoding::SingleByte:
      return "windows-1252";
    case Encoding::Utf16LE:
      return "UTF-16LE";
    case Encoding::Utf16BE:
      return "UTF-16BE";
    case Encoding::Latin1:
      return "ISO-8859-1";
    case Encoding::Ascii:
      return "US-ASCII";
  }
  return "UTF-8";
}

std::size_t firstInvalidUtf8(std::string_view bytes) {
  return static_cast<std::size_t>(detail::findInvalidUtf8(bytes.data(), bytes.data() + bytes.size()) - bytes.data());
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
  char32_t cp;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  return static_cast<std::size_t>(detail::decodeUtf8(p + i, p + text.size(), cp));
}

std::string wellFormedUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p != end) {
    const std::size_t valid = firstInvalidUtf8(std::string_view(reinterpret_cast<const char*>(p),
                                                                static_cast<std::size_t>(end - p)));
    out.append(reinterpret_cast<const char*>(p), valid);
    p += valid;
    if (p == end) break;
    out += "\xEF\xBF\xBD";
    ++p;
  }
  return out;
}

Encoding detectEncoding(std::string_view bytes) {
  if (startsWith(bytes, "\xFF\xFE") && detail::isValidUtf16(bytes.substr(2), false)) return Encoding::Utf16LE;
  if (startsWith(bytes, "\xFE\xFF") && detail::isValidUtf16(bytes.substr(2), true)) return Encoding::Utf16BE;
  switch (charsetOfName(declaredEncodingOf(bytes))) {
    case Charset::Latin1:
      return Encoding::Latin1;
    case Charset::Ascii:
      return Encoding::Ascii;
    case Charset::Windows1252:
    case Charset::Other:
      return Encoding::SingleByte;
    case Charset::None:
    case Charset::Utf8:
    case Charset::Utf16:  // without a BOM the parser reads it as 8-bit text, and refuses it
      break;
  }
  return firstInvalidUtf8(bytes) == bytes.size() ? Encoding::Utf8 : Encoding::SingleByte;
}

}  // namespace tarq::rawtext
