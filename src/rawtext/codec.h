#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rawtext/encoding.h"

namespace tarq::rawtext {

// Raised instead of silently replacing something the text's encoding cannot hold: a character
// outside it, or a byte of the editor text that is not UTF-8 at all.
class UnencodableText : public std::runtime_error {
 public:
  enum class Kind { Character, InvalidByte };

  UnencodableText(std::int64_t line, Kind kind, char32_t value, Encoding encoding);

  std::int64_t line() const { return line_; }  // 1-based
  Kind kind() const { return kind_; }
  // The character's code point, or the byte's value for Kind::InvalidByte.
  char32_t codePoint() const { return value_; }
  Encoding encoding() const { return encoding_; }

 private:
  std::int64_t line_;
  Kind kind_;
  char32_t value_;
  Encoding encoding_;
};

// Whole-buffer conversions between a file's bytes and the editor's UTF-8 text.

// Each byte through the bijective windows-1252 mapping (SingleByte), or as the code point of
// its own value (Latin1, Ascii).
std::string singleByteToUtf8(std::string_view bytes, Encoding encoding);

// The bytes must be of an even length, without the BOM. A lone surrogate, which no
// character's UTF-8 holds, is kept as the three bytes its value would have (0xD800: ED A0 80),
// which the editor shows as bytes and utf8ToUtf16 writes back as the unit it was.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);

// The inverse of singleByteToUtf8; throws UnencodableText.
std::string utf8ToSingleByte(std::string_view utf8, Encoding encoding);

// The text in the given byte order, after a BOM when asked, a lone surrogate kept by
// utf16ToUtf8 written back as its unit; throws UnencodableText.
std::string utf8ToUtf16(std::string_view utf8, bool bigEndian, bool byteOrderMark = true);

}  // namespace tarq::rawtext
