#include "core/reasons.h"

#include <algorithm>
#include <cstdio>

namespace tarq {
namespace {

int lineOfOffset(std::string_view bytes, std::size_t offset) {
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

bool windows1252Undefined(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

}  // namespace

std::string tooDeepReason() { return "Elements are nested more than 256 levels below the document element"; }

std::string readableReason(const char* message, bool atDepthLimit) {
  std::string text;
  for (const char* c = message ? message : "Unknown parse error"; *c; ++c) {
    if (*c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
    text += *c;
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  if (atDepthLimit && text.find("depth") != std::string::npos) return tooDeepReason();
  // Advice to the programmer ("use XML_PARSE_HUGE option", "see xmlCtxtSetMaxAmplification")
  // means nothing to the user.
  for (const char* advice : {", use XML_PARSE_HUGE", " use XML_PARSE_HUGE", ", see xml"}) {
    if (const std::size_t at = text.find(advice); at != std::string::npos) text.erase(at);
  }
  return text;
}

std::optional<ByteAt> firstUndecodableByte(std::string_view bytes, const rawtext::ParserEncoding& encoding) {
  if (encoding.unitSize != 1) return std::nullopt;
  const auto undecodable = [&](char c) {
    const auto b = static_cast<unsigned char>(c);
    switch (encoding.charset) {
      case rawtext::Charset::Ascii:
        return b >= 0x80;
      case rawtext::Charset::Windows1252:
        return windows1252Undefined(b);
      default:
        return false;
    }
  };
  const auto at = std::find_if(bytes.begin(), bytes.end(), undecodable);
  if (at == bytes.end()) return std::nullopt;
  const auto offset = static_cast<std::size_t>(at - bytes.begin());
  return ByteAt{static_cast<unsigned char>(*at), lineOfOffset(bytes, offset)};
}

std::string undecodableByteReason(unsigned byte, std::string_view encodingName) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  return "The byte " + std::string(hex) + " is not a character in " + std::string(encodingName) +
         ", the encoding the text declares";
}

std::optional<Unclosed> unclosedAtEnd(std::string_view bytes, const rawtext::ParserEncoding& encoding,
                                      const char* opener, std::string_view elementName, int elementLine) {
  if (opener == nullptr) {
    if (elementLine < 1 || elementName.empty()) return std::nullopt;
    return Unclosed{"The element " + std::string(elementName) + " is not closed before the end of the text",
                    elementLine};
  }
  if (encoding.unitSize != 1) return std::nullopt;
  const std::string_view open(opener);
  const std::string_view close = open == "<!--" ? "-->" : "]]>";
  const std::size_t lastClose = bytes.rfind(close);
  const std::size_t at = bytes.find(open, lastClose == std::string_view::npos ? 0 : lastClose + close.size());
  if (at == std::string_view::npos) return std::nullopt;
  const char* what = open == "<!--" ? "comment" : "CDATA section";
  return Unclosed{"The " + std::string(what) + " is not closed before the end of the text", lineOfOffset(bytes, at)};
}

}  // namespace tarq
