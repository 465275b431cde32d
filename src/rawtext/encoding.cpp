#include "rawtext/encoding.h"

#include "rawtext/codec_p.h"

#include "core/xmltextline.h"

namespace tarq::rawtext {
namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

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
  }
  return "UTF-8";
}

Encoding detectEncoding(std::string_view bytes) {
  if (startsWith(bytes, "\xFF\xFE") && detail::isValidUtf16(bytes.substr(2), false)) return Encoding::Utf16LE;
  if (startsWith(bytes, "\xFE\xFF") && detail::isValidUtf16(bytes.substr(2), true)) return Encoding::Utf16BE;
  if (const std::string_view declared = declaredEncodingOf(bytes);
      !declared.empty() && !equalsIgnoringAsciiCase(declared, "UTF-8") && !equalsIgnoringAsciiCase(declared, "UTF-16"))
    return Encoding::SingleByte;
  const char* end = bytes.data() + bytes.size();
  return detail::findInvalidUtf8(bytes.data(), end) == end ? Encoding::Utf8 : Encoding::SingleByte;
}

}  // namespace tarq::rawtext
