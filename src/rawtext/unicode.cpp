/*
 * Checks and decodes UTF-8 and UTF-16 at the byte level, encodes code points as UTF-8 and maps
 * bytes to windows-1252 both ways. utf8SequenceLength is the one UTF-8 validator: firstInvalidUtf8
 * skips ASCII with skipAscii and calls it for each other sequence. Utf8Check runs firstInvalidUtf8
 * piece by piece, carrying a cut sequence between calls, and wellFormedUtf8 repeats
 * firstInvalidUtf8 to replace each bad byte. The windows-1252 functions all read the one 32-entry
 * table for 0x80..0x9F.
 */
#include "rawtext/unicode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tarq::rawtext {
namespace {

using Byte = unsigned char;

// windows-1252 for 0x80..0x9F; the five bytes it leaves undefined keep their C1 code points.
// Every other byte is its own code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  //
};

bool isContinuation(Byte b) { return (b & 0xC0) == 0x80; }

// How long a sequence its first byte announces; 0 for a byte no sequence starts with.
std::size_t announcedLength(Byte c) {
  // Continuation bytes 0x80..0xBF, 0xC0 and 0xC1 (only overlong two-byte forms) and 0xF5..0xFF
  // (past U+10FFFF) announce 0.
  return c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t i, char32_t* codePoint) {
  const auto* p = reinterpret_cast<const Byte*>(text.data()) + i;
  // i must be below text.size(): p[0] is read unchecked.
  const std::size_t available = text.size() - i;
  const Byte c = p[0];
  char32_t cp = 0;
  std::size_t length = 0;
  if (c < 0x80) {
    cp = c;
    length = 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    if (available < 2 || !isContinuation(p[1])) return 0;
    cp = (char32_t(c & 0x1F) << 6) | (p[1] & 0x3F);
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    // Narrowing the second byte rejects overlong forms (E0 needs A0..BF) and surrogates (ED allows
    // only 80..9F, below U+D800).
    const Byte low = c == 0xE0 ? 0xA0 : 0x80;
    const Byte high = c == 0xED ? 0x9F : 0xBF;
    if (available < 3 || p[1] < low || p[1] > high || !isContinuation(p[2])) return 0;
    // E.g. E2 82 AC gives (0x2 << 12) | (0x02 << 6) | 0x2C = 0x20AC.
    cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    length = 3;
  } else if (c >= 0xF0 && c <= 0xF4) {
    // F0 needs 90..BF to rule out overlong forms; F4 allows only 80..8F so nothing passes
    // U+10FFFF.
    const Byte low = c == 0xF0 ? 0x90 : 0x80;
    const Byte high = c == 0xF4 ? 0x8F : 0xBF;
    if (available < 4 || p[1] < low || p[1] > high || !isContinuation(p[2]) || !isContinuation(p[3])) return 0;
    cp = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    length = 4;
  } else {
    return 0;
  }
  if (codePoint != nullptr) *codePoint = cp;
  return length;
}

std::size_t skipAscii(std::string_view bytes, std::size_t i) {
  // Most raw text is ASCII and files reach 1 GB.
  const std::size_t n = bytes.size();
  // Written as n - i so that no i + 8 can overflow; a word with any top bit set leaves the rest to
  // the byte loop, which finds the exact offset.
  while (n - i >= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080ULL) break;
    i += 8;
  }
  while (i != n && static_cast<Byte>(bytes[i]) < 0x80) ++i;
  return i;
}

std::size_t firstInvalidUtf8(std::string_view bytes) {
  for (std::size_t i = 0;;) {
    i = skipAscii(bytes, i);
    if (i == bytes.size()) return i;
    const std::size_t length = utf8SequenceLength(bytes, i);
    if (length == 0) return i;
    i += length;
  }
}

void Utf8Check::feed(std::string_view piece) {
  if (!good_) return;
  // A sequence cut at the end of the last piece is completed from the front of this one first; a
  // piece too short to complete it only grows the carry.
  if (carried_ != 0) {  // the sequence the last piece ended inside of
    const std::size_t taken = std::min(needed_ - carried_, piece.size());
    std::memcpy(carry_ + carried_, piece.data(), taken);
    carried_ += taken;
    piece.remove_prefix(taken);
    if (carried_ < needed_) return;
    // The carried bytes must form exactly the announced sequence, no shorter one.
    good_ = utf8SequenceLength(std::string_view(carry_, carried_), 0) == needed_;
    carried_ = 0;
    if (!good_) return;
  }
  // A sequence the piece ends inside of starts at one of its last three bytes.
  std::size_t whole = piece.size();
  // Walks back over up to three continuation bytes to a lead byte; when it announces more bytes
  // than remain, the tail from it is held back. E.g. a piece ending E2 82: back=1 is a
  // continuation, back=2 is E2 announcing 3 > 2, so the last two bytes are carried.
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, piece.size()); ++back) {
    const auto c = static_cast<Byte>(piece[piece.size() - back]);
    if (isContinuation(c)) continue;
    if (announcedLength(c) > back) whole = piece.size() - back;
    break;
  }
  good_ = firstInvalidUtf8(piece.substr(0, whole)) == whole;
  if (!good_ || whole == piece.size()) return;
  carried_ = piece.size() - whole;
  // At least 2 here, since only a lead byte announcing more bytes than the piece holds is carried.
  needed_ = announcedLength(static_cast<Byte>(piece[whole]));
  std::memcpy(carry_, piece.data() + whole, carried_);
}

std::string wellFormedUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t valid = firstInvalidUtf8(bytes);
    out.append(bytes.substr(0, valid));
    if (valid == bytes.size()) break;
    out += "\xEF\xBF\xBD";
    // Only the one bad byte is replaced and skipped, so each byte of a broken sequence such as E2
    // 82 41 gets its own U+FFFD before the 41.
    bytes.remove_prefix(valid + 1);
  }
  return out;
}

char16_t utf16UnitAt(const unsigned char* p, bool bigEndian) {
  return bigEndian ? char16_t((p[0] << 8) | p[1]) : char16_t((p[1] << 8) | p[0]);
}

bool isValidUtf16(std::string_view bytes, bool bigEndian) {
  return bytes.size() % 2 == 0 && firstLoneSurrogate(bytes, bigEndian) == bytes.size();
}

std::size_t firstLoneSurrogate(std::string_view bytes, bool bigEndian) {
  const auto* const begin = reinterpret_cast<const Byte*>(bytes.data());
  // An odd last byte is left out of the scan, yet a text with no lone surrogate returns its full
  // size.
  const Byte* const end = begin + (bytes.size() & ~std::size_t(1));
  for (const Byte* p = begin; p != end; p += 2) {
    const char16_t u = utf16UnitAt(p, bigEndian);
    if (isLowSurrogate(u)) return static_cast<std::size_t>(p - begin);
    if (isHighSurrogate(u)) {
      // A high surrogate in the last unit or before a unit that is not low is lone; a paired one
      // skips both units.
      if (p + 2 == end || !isLowSurrogate(utf16UnitAt(p + 2, bigEndian))) return static_cast<std::size_t>(p - begin);
      p += 2;
    }
  }
  return bytes.size();
}

int utf8Length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// The caller needs room for utf8Length(cp) bytes, at most four; the return is one past the last
// byte written.
char* putUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string utf8Of(char32_t codePoint) {
  char buffer[4];
  return std::string(buffer, putUtf8(codePoint, buffer));
}

// E.g. 0x80 gives kHighControls[0] = U+20AC; bytes below 0x80 and from 0xA0 up are their own code
// points.
char32_t windows1252CodePoint(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b; }

// The table holds a byte's own value only at the five undefined places, so this identity test
// finds exactly them.
bool isUndefinedInWindows1252(unsigned char b) { return b >= 0x80 && b < 0xA0 && windows1252CodePoint(b) == b; }

int windows1252ByteOf(char32_t cp) {
  // C1 code points other than the five kept ones fall through to the table search and get -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  const auto it = std::find(kHighControls.begin(), kHighControls.end(), cp);
  // E.g. U+2122 is at index 25, giving byte 0x99.
  return it == kHighControls.end() ? -1 : static_cast<int>(0x80 + (it - kHighControls.begin()));
}

}  // namespace tarq::rawtext
