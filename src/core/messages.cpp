/*
 * Builds the text shown for failures: a parse error becomes its reason, a "Line: N" line and a
 * quote of up to 40 characters of the offending line, and any message can be given a closing full
 * stop.
 */
#include "core/messages.h"

#include <algorithm>

#include "core/xmldocument.h"
#include "rawtext/unicode.h"

namespace tarq {

std::string_view firstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < utf8.size(); ++n)
    i += std::max<std::size_t>(rawtext::utf8SequenceLength(utf8, i), 1);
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
  // This compares bytes, not character kinds: '!', ')' and '.' itself sort at or before '.' and
  // get no stop, while a letter, a digit, '?' or any multi-byte character gets one.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) message += '.';
  return message;
}

}  // namespace tarq
