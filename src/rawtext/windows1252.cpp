#include "rawtext/windows1252.h"

#include "rawtext/codec_p.h"

namespace tarq::rawtext {

std::optional<char32_t> windows1252Character(unsigned char byte) {
  const char32_t cp = detail::windows1252CodePoint(byte);
  // The editor's table keeps an undefined byte as the C1 control of the same value.
  if (byte >= 0x80 && byte < 0xA0 && cp == byte) return std::nullopt;
  return cp;
}

}  // namespace tarq::rawtext
