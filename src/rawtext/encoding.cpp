#include "rawtext/encoding.h"

#include "rawtext/codec_p.h"

#include <optional>

namespace tarq::rawtext {
namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':';
}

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

// The encoding named by an XML declaration at the very start (after an optional UTF-8 BOM).
// Anything that is not a well-formed declaration names nothing.
std::optional<std::string_view> declaredEncoding(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (text.substr(0, 5) != "<?xml" || text.size() < 6 || !isXmlSpace(text[5])) return std::nullopt;
  std::size_t i = 5;
  const auto skipSpace = [&] {
    while (i < text.size() && isXmlSpace(text[i])) ++i;
  };
  for (;;) {
    skipSpace();
    const std::size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    if (i == nameStart) return std::nullopt;  // "?>" or garbage: no encoding attribute
    const std::string_view name = text.substr(nameStart, i - nameStart);
    skipSpace();
    if (i >= text.size() || text[i] != '=') return std::nullopt;
    ++i;
    skipSpace();
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = text.substr(i + 1, close - i - 1);
    if (name == "encoding") return value;
    i = close + 1;
  }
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
  if (const auto declared = declaredEncoding(bytes); declared && !declared->empty() &&
                                                     !equalsIgnoringAsciiCase(*declared, "UTF-8") &&
                                                     !equalsIgnoringAsciiCase(*declared, "UTF-16"))
    return Encoding::SingleByte;
  const char* end = bytes.data() + bytes.size();
  return detail::findInvalidUtf8(bytes.data(), end) == end ? Encoding::Utf8 : Encoding::SingleByte;
}

}  // namespace tarq::rawtext
