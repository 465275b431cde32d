/*
 * Test helpers: UTF-16 bytes built from code units, and the line-break rule applied one unit at a
 * time, shared by byte strings and UTF-16 strings.
 */
#include "testutil.h"

namespace tarq::rawtext::test {
namespace {

template <typename String>
String applyRule(const String& in) {
  using Char = typename String::value_type;
  String out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    // A CR LF pair, a lone CR and a lone LF each give one CR LF. The pair skips its LF, so
    // "\r\r\n" gives "\r\n\r\n".
    const bool pair = in[i] == Char('\r') && i + 1 < in.size() && in[i + 1] == Char('\n');
    if (pair || in[i] == Char('\r') || in[i] == Char('\n')) {
      out += Char('\r');
      out += Char('\n');
      i += pair ? 1 : 0;
    } else {
      out += in[i];
    }
  }
  return out;
}

}  // namespace

std::string utf16Bytes(const std::u16string& units, bool bigEndian, bool withBom) {
  std::string out;
  const auto put = [&](char16_t u) {
    // Splits the unit into bytes; the BOM FEFF comes out as FF FE in little endian.
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  if (withBom) put(0xFEFF);
  for (char16_t u : units) put(u);
  return out;
}

std::string referenceLineBreaks(const std::string& bytes) { return applyRule(bytes); }

std::u16string referenceLineBreaks(const std::u16string& units) { return applyRule(units); }

}  // namespace tarq::rawtext::test
