/*
 * Extracts the encoding name from an XML declaration. declaredEncoding narrows wide text to one
 * byte per character, then declaredEncodingOf parses the pseudo-attributes. The view that
 * declaredEncodingOf returns points into that temporary string, so declaredEncoding copies it
 * before the string is destroyed.
 */
#include "rawtext/declaration.h"

#include "rawtext/encoding.h"

namespace tarq::rawtext {
namespace {

// The declaration's text as ASCII: UTF-16 and UCS-4 texts keep one byte a character.
std::string declarationAscii(std::string_view bytes) {
  std::size_t start = 0;
  std::size_t step = 1;
  std::size_t offset = 0;
  if (const auto mark = byteOrderMarkOf(bytes)) {
    start = mark->size;
    // For UTF-16 every other byte is taken, the low-order one, which is the second of each unit
    // when big-endian; a non-ASCII character keeps only its low byte.
    step = mark->encoding == Encoding::Utf8 ? 1 : 2;
    offset = mark->encoding == Encoding::Utf16BE ? 1 : 0;
  } else if (bytes.substr(0, 4) == std::string_view("<\0?\0", 4)) {
    step = 2;
  } else if (bytes.substr(0, 4) == std::string_view("\0<\0?", 4)) {
    step = 2;
    offset = 1;
  }
  std::string ascii;
  // Reading stops after the first ">" or at 256 characters, so the declaration is only looked for
  // near the start.
  for (std::size_t i = start + offset; i < bytes.size() && ascii.size() < 256; i += step) {
    const char c = bytes[i];
    ascii.push_back(c);
    if (c == '>') break;
  }
  return ascii;
}

}  // namespace

std::string_view declaredEncodingOf(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  auto isNameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
  };
  if (const auto mark = byteOrderMarkOf(text); mark && mark->encoding == Encoding::Utf8) text.remove_prefix(mark->size);
  // The space required after "<?xml" keeps names such as "<?xml-stylesheet" from counting.
  if (text.substr(0, 5) != "<?xml" || text.size() < 6 || !isSpace(text[5])) return {};
  std::size_t i = 5;
  auto skipSpace = [&] {
    while (i < text.size() && isSpace(text[i])) ++i;
  };
  for (;;) {
    skipSpace();
    const std::size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    if (i == nameStart) return {};  // "?>" or garbage: no encoding attribute
    const std::string_view name = text.substr(nameStart, i - nameStart);
    skipSpace();
    if (i >= text.size() || text[i] != '=') return {};
    ++i;
    skipSpace();
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return {};
    // The value ends at the next quote of the same kind: for `version="1.0" encoding='x'` the
    // version is skipped and x is returned.
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return {};
    if (name == "encoding") return text.substr(i + 1, close - i - 1);
    i = close + 1;
  }
}

std::string declaredEncoding(std::string_view bytes) {
  return std::string(declaredEncodingOf(declarationAscii(bytes)));
}

}  // namespace tarq::rawtext
