#pragma once

// Whole-buffer conversions behind EditorText; not part of the library's interface.

#include "rawtext/encoding.h"

#include <string>
#include <string_view>

namespace tarq::rawtext::detail {

// Length of the well-formed UTF-8 sequence at p (no overlongs, surrogates or code points past
// U+10FFFF), or 0 when p does not start one.
int decodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& cp);

// The character a byte stands for in windows-1252 made bijective: its five undefined bytes
// keep their C1 code points.
char32_t windows1252CodePoint(unsigned char b);

// The UTF-8 bytes of one code point.
std::string utf8Of(char32_t codePoint);

// The first byte that does not start a well-formed UTF-8 sequence, or end.
const char* findInvalidUtf8(const char* begin, const char* end);

// Even length and every surrogate paired. The bytes exclude the BOM.
bool isValidUtf16(std::string_view bytes, bool bigEndian);

// Each byte through the bijective windows-1252 mapping (SingleByte), or as the code point of
// its own value (Latin1, Ascii).
std::string singleByteToUtf8(std::string_view bytes, Encoding encoding);

// The bytes must be valid UTF-16 (see isValidUtf16) without the BOM.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);

// The inverse of singleByteToUtf8; throws UnencodableText.
std::string utf8ToSingleByte(std::string_view utf8, Encoding encoding);

// BOM followed by the text in the given byte order; throws UnencodableText.
std::string utf8ToUtf16(std::string_view utf8, bool bigEndian);

}  // namespace tarq::rawtext::detail
