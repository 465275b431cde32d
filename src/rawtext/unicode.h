#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarq::rawtext {

// The characters themselves, below every encoding: UTF-8 sequences and windows-1252's bytes.

// The length of the well-formed UTF-8 sequence that starts at text[i] (no overlong form,
// surrogate or code point past U+10FFFF), or 0 when none does. Sets `codePoint` when given.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i, char32_t* codePoint = nullptr);

// The offset of the first byte that does not start a well-formed UTF-8 sequence, or the size
// of the bytes when there is none. Runs of ASCII go eight bytes at a time.
std::size_t firstInvalidUtf8(std::string_view bytes);

// Whether a text handed over in pieces is well-formed UTF-8 throughout, as firstInvalidUtf8
// tells of the whole: a sequence cut between two pieces is judged once it is complete.
class Utf8Check {
 public:
  void feed(std::string_view piece);
  // After the last piece: every byte was part of a well-formed sequence.
  bool wellFormed() const { return good_ && carried_ == 0; }
  // A byte that is not part of a well-formed sequence has come already.
  bool failed() const { return !good_; }

 private:
  char carry_[4] = {};
  std::size_t carried_ = 0;
  std::size_t needed_ = 0;  // the carried sequence's length
  bool good_ = true;
};

// The offset of the first byte past ASCII at or after `from`, or the size of the bytes.
std::size_t skipAscii(std::string_view bytes, std::size_t from);

// The bytes with each one that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string wellFormedUtf8(std::string_view bytes);

// Even length and every surrogate paired, in the given byte order; the bytes exclude the BOM.
bool isValidUtf16(std::string_view bytes, bool bigEndian);
// The offset of the first code unit that is a surrogate without its other half, or the size of
// the bytes when there is none. A last odd byte is no unit.
std::size_t firstLoneSurrogate(std::string_view bytes, bool bigEndian);
char16_t utf16UnitAt(const unsigned char* p, bool bigEndian);
inline bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The number of UTF-8 bytes of a code point, and those bytes written at `out`.
int utf8Length(char32_t codePoint);
char* putUtf8(char32_t codePoint, char* out);
std::string utf8Of(char32_t codePoint);

// The character a byte stands for in windows-1252. Its five undefined bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) keep their C1 code points, which makes the mapping a bijection.
char32_t windows1252CodePoint(unsigned char byte);
// Whether the byte is one of those five.
bool isUndefinedInWindows1252(unsigned char byte);
// The byte of a code point in that bijective windows-1252, or -1 when it has none.
int windows1252ByteOf(char32_t codePoint);

}  // namespace tarq::rawtext
