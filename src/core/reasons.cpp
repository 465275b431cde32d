/*
 * Turns parser failures and the text's own bytes into the reasons and lines the user is shown.
 * Each scan goes by the encoding's code unit size: 8-bit texts count LF bytes, and wider texts
 * decode each unit in the encoding's byte order, so lines agree with the parser's count.
 * readableReason reshapes the parser's message, while firstUndecodableByte, firstNulLine,
 * lastLineOf and unclosedAtEnd find a problem and its line. Nothing is shared between calls; each
 * reads the whole text afresh.
 */
#include "core/reasons.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/parserwords.h"
#include "rawtext/syntax.h"
#include "rawtext/systemdecoder.h"
#include "rawtext/unicode.h"

namespace tarq {
namespace {

int lineOfOffset(std::string_view bytes, std::size_t offset) {
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The line of the code unit at `offset`, counted by LF units as the parser counts.
int lineOfUnit(std::string_view bytes, const rawtext::ParserEncoding& encoding, std::size_t offset) {
  int line = 1;
  // Only whole units lying fully before `offset` are read. At offset 4, the units at 0 and 2 are
  // examined.
  for (std::size_t i = 0; i + 2 <= offset; i += 2)
    line += rawtext::utf16UnitAt(reinterpret_cast<const unsigned char*>(bytes.data()) + i, encoding.bigEndian) == '\n';
  return line;
}

}  // namespace

std::string tooDeepReason() { return "Elements are nested more than 256 levels below the document element"; }
std::string nulReason() { return "The character " + codePointName(0) + " is not allowed in XML"; }
std::string endsInsideACharacterReason() { return "The text ends inside a character"; }
std::string entityLoopReason() { return "An entity refers to itself, directly or through other entities"; }
std::string entitiesTooLargeReason() { return "The entities expand to more than 10,000,000 characters"; }

std::string readableReason(const char* message, bool atDepthLimit, int code, const char* str1, int int1) {
  std::string text;
  for (const char* c = message ? message : "Unknown parse error"; *c; ++c) {
    // A lone LF gains a CR, but an LF already after a CR is left alone: "a\nb" becomes "a\r\nb",
    // and "a\r\nb" stays as it is.
    if (*c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
    text += *c;
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  // The depth reason is chosen before any rewording, so the later rules never see a depth message.
  if (atDepthLimit && text.find("depth") != std::string::npos) return tooDeepReason();
  // Releases word the parser's length limits differently.
  if (text.find("too long") != std::string::npos || text.find("size limit exceeded") != std::string::npos)
    return "A name, attribute value, comment or CDATA section is longer than the parser allows";
  // Advice to the programmer ("use XML_PARSE_HUGE option", "see xmlCtxtSetMaxAmplification")
  // means nothing to the user.
  for (const char* advice : {", use XML_PARSE_HUGE", " use XML_PARSE_HUGE", ", try XML_PARSE_HUGE", ", see xml"}) {
    // Erasing from the advice to the end also drops anything the message had after it.
    if (const std::size_t at = text.find(advice); at != std::string::npos) text.erase(at);
  }
  // parserFaultInWords is given the trimmed text, with the advice already removed.
  if (auto words = parserFaultInWords({code, text, str1, int1})) return *std::move(words);
  return text;
}

std::optional<ByteAt> firstUndecodableByte(std::string_view bytes, const rawtext::ParserEncoding& encoding) {
  if (encoding.unitSize == 2) {
    // firstLoneSurrogate gives bytes.size() when the text has no lone surrogate.
    const std::size_t offset = rawtext::firstLoneSurrogate(bytes, encoding.bigEndian);
    if (offset == bytes.size()) return std::nullopt;
    const auto* unit = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    return ByteAt{rawtext::utf16UnitAt(unit, encoding.bigEndian), lineOfUnit(bytes, encoding, offset)};
  }
  // Four-byte units (UCS-4) are not checked, so they never yield a byte.
  if (encoding.unitSize != 1) return std::nullopt;
  const auto undecodable = [&](char c) {
    const auto b = static_cast<unsigned char>(c);
    switch (encoding.encoding) {
      case rawtext::Encoding::Ascii:
        return b >= 0x80;
      case rawtext::Encoding::SingleByte:
        return rawtext::isUndefinedInWindows1252(b);
      default:
        return false;
    }
  };
  std::size_t offset = bytes.size();
  // An empty decoder means the parser reads UTF-8 itself. Other goes through the system's decoder,
  // and Ascii and SingleByte are judged byte by byte. Any other 8-bit encoding falls to the
  // default and yields none.
  if (encoding.decoder.empty()) {
    offset = rawtext::firstInvalidUtf8(bytes);
  } else if (encoding.encoding == rawtext::Encoding::Other) {
    offset = rawtext::firstUndecodableOffset(bytes, encoding.decoder).value_or(bytes.size());
  } else {
    offset = static_cast<std::size_t>(std::find_if(bytes.begin(), bytes.end(), undecodable) - bytes.begin());
  }
  if (offset == bytes.size()) return std::nullopt;
  return ByteAt{static_cast<unsigned char>(bytes[offset]), lineOfOffset(bytes, offset)};
}

std::string undecodableByteReason(unsigned byte, const rawtext::ParserEncoding& encoding) {
  char hex[8];
  if (encoding.unitSize == 2) {
    std::snprintf(hex, sizeof hex, "0x%04X", byte);
    return "The text holds a lone surrogate, the code unit " + std::string(hex) + ", which is not a character in " +
           encoding.decoder;
  }
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  if (encoding.decoder.empty())
    return "The byte " + std::string(hex) + " is not UTF-8, and the text declares no other encoding";
  return "The byte " + std::string(hex) + " is not a character in " + encoding.decoder +
         ", the encoding the text declares";
}

namespace {

// Calls visit(value, line) for each code unit until it returns true; gives that unit's line.
template <typename Visit>
std::optional<int> findUnit(std::string_view bytes, const rawtext::ParserEncoding& encoding, Visit visit) {
  const std::size_t unit = encoding.unitSize;
  int line = 1;
  // Bytes at the end that do not fill a whole unit are never visited. For little-endian UTF-16
  // bytes 0A 00, k=0 takes 00 and k=1 takes 0A, giving 0x000A.
  for (std::size_t i = 0; i + unit <= bytes.size(); i += unit) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < unit; ++k)
      value = value << 8 | static_cast<unsigned char>(bytes[encoding.bigEndian ? i + k : i + unit - 1 - k]);
    // The line is returned before this unit's own LF is counted, so an LF belongs to the line it
    // ends.
    if (visit(value)) return line;
    line += value == '\n';
  }
  return std::nullopt;
}

}  // namespace

int lastLineOf(std::string_view bytes, const rawtext::ParserEncoding& encoding) {
  // For 8-bit text this is one more than the number of LF bytes.
  if (encoding.unitSize == 1) return lineOfOffset(bytes, bytes.size());
  int lines = 1;
  findUnit(bytes, encoding, [&](std::uint32_t value) {
    lines += value == '\n';
    return false;
  });
  return lines;
}

std::optional<int> firstNulLine(std::string_view bytes, const rawtext::ParserEncoding& encoding) {
  if (encoding.unitSize == 1) {  // the common case, searched a word at a time
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    if (nul == nullptr) return std::nullopt;
    return lineOfOffset(bytes, static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
  }
  return findUnit(bytes, encoding, [](std::uint32_t value) { return value == 0; });
}

std::optional<Unclosed> unclosedAtEnd(std::string_view bytes, const rawtext::ParserEncoding& encoding,
                                      const char* opener, std::string_view elementName, int elementLine) {
  if (opener == nullptr) {
    // The element case needs both a line from the parser (1 or more) and a name; without either
    // there is no reason to give.
    if (elementLine < 1 || elementName.empty()) return std::nullopt;
    return Unclosed{"The element " + std::string(elementName) + " is not closed before the end of the text",
                    elementLine};
  }
  // Comments and CDATA sections are looked for only in 8-bit texts.
  if (encoding.unitSize != 1) return std::nullopt;
  // The text must end inside such a construct, and then its last run is all of it, from the
  // opener on.
  const bool comment = std::string_view(opener) == "<!--";
  rawtext::SyntaxScanner scanner(bytes);
  rawtext::SyntaxRun runs[rawtext::SyntaxScanner::kBatch];
  rawtext::SyntaxRun last{};
  while (const std::size_t n = scanner.read(runs)) last = runs[n - 1];
  const rawtext::Syntax end = scanner.state();
  // For "<!--", a comment still open inside the document type's subset counts as well.
  if (comment ? end != rawtext::Syntax::Comment && end != rawtext::Syntax::SubsetComment
              : end != rawtext::Syntax::CData)
    return std::nullopt;
  const char* what = comment ? "comment" : "CDATA section";
  return Unclosed{"The " + std::string(what) + " is not closed before the end of the text",
                  lineOfOffset(bytes, last.begin)};
}

}  // namespace tarq
