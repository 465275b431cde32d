#include "core/messages.h"

#include <cstdio>

#include "core/xmldocument.h"

namespace tarq {
namespace {

// Length of the UTF-8 sequence starting at s[i], or 1 for a stray byte.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

}  // namespace

std::string_view firstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < utf8.size(); ++n) i += sequenceLength(utf8, i);
  return utf8.substr(0, i);
}

std::string parseFailureMessage(const XmlParseError& error) {
  constexpr std::string_view kBreak = "\r\n";
  std::string message = error.reason();
  message += kBreak;
  message += "Line";
  message += ": ";
  message += std::to_string(error.line());
  message += kBreak;
  message += firstCharacters(error.lineText(), 40);
  return message;
}

std::string withClosingFullStop(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) message += '.';
  return message;
}

}  // namespace tarq
