/*
 * Converts whole buffers between a file's bytes, in a single-byte encoding or UTF-16, and the
 * editor's UTF-8. Each conversion sizes its output in a first pass, exactly or as an upper bound
 * trimmed at the end, and fills it in a second, copying runs of ASCII with memcpy. A character the
 * target encoding cannot hold, or a byte that is not UTF-8, throws UnencodableText with the
 * 1-based line of that byte. A lone UTF-16 surrogate goes to UTF-8 as its three-byte form and
 * comes back as the same unit.
 */
#include "rawtext/codec.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "rawtext/unicode.h"

namespace tarq::rawtext {
namespace {

using Byte = unsigned char;

std::string_view viewOf(const Byte* p, const Byte* end) {
  return std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
}

// The run's length is what skipAscii reports from index 0 of the view starting at p.
const Byte* asciiRunEnd(const Byte* p, const Byte* end) { return p + skipAscii(viewOf(p, end), 0); }

// Copies the run of ASCII at p to o; p then stands on the first byte past it, or at end.
char* copyAscii(const Byte*& p, const Byte* end, char* o) {
  const Byte* run = asciiRunEnd(p, end);
  std::memcpy(o, p, static_cast<std::size_t>(run - p));
  o += run - p;
  p = run;
  return o;
}

// Gives the sequence's length in bytes and its code point; 0 stands for a byte that starts no
// valid sequence.
int decodeAt(const Byte* p, const Byte* end, char32_t& cp) {
  return static_cast<int>(utf8SequenceLength(viewOf(p, end), 0, &cp));
}

// As decodeAt, and a lone surrogate as utf16ToUtf8 keeps it (ED A0..BF 80..BF) too.
int decodeUnitAt(const Byte* p, const Byte* end, char32_t& cp) {
  // Rebuilds the unit from its three bytes: ED A0 80 gives 0xD000 | 0x20 << 6 | 0 = 0xD800.
  if (end - p >= 3 && p[0] == 0xED && p[1] >= 0xA0 && p[1] <= 0xBF && p[2] >= 0x80 && p[2] <= 0xBF) {
    cp = 0xD000 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return 3;
  }
  return decodeAt(p, end, cp);
}

std::int64_t lineAt(const Byte* begin, const Byte* at) { return 1 + std::count(begin, at, Byte('\n')); }

[[noreturn]] void throwInvalidByte(const Byte* begin, const Byte* at, Encoding encoding) {
  throw UnencodableText(lineAt(begin, at), UnencodableText::Kind::InvalidByte, *at, encoding);
}

// The low byte comes first unless big-endian: 0xFEFF is written FF FE in little-endian order.
void putUnit(char16_t u, char*& out, bool bigEndian) {
  const char high = static_cast<char>(u >> 8);
  const char low = static_cast<char>(u & 0xFF);
  *out++ = bigEndian ? high : low;
  *out++ = bigEndian ? low : high;
}

const Byte* bytesOf(std::string_view s) { return reinterpret_cast<const Byte*>(s.data()); }

// Upper-case hex padded with zeros to at least minDigits: 9 with 2 digits gives "09".
std::string hex(unsigned value, int minDigits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", minDigits, value);
  return buffer;
}

std::string describe(std::int64_t line, UnencodableText::Kind kind, char32_t value, Encoding encoding) {
  const std::string where = "Line " + std::to_string(line) + " holds the ";
  if (kind == UnencodableText::Kind::InvalidByte)
    return where + "byte 0x" + hex(value, 2) + ", which is not a character in " + encodingName(encoding);
  return where + "character \"" + utf8Of(value) + "\" (U+" + hex(value, 4) + "), which the text's encoding " +
         encodingName(encoding) + " cannot hold";
}

}  // namespace

UnencodableText::UnencodableText(std::int64_t line, Kind kind, char32_t value, Encoding encoding)
    : std::runtime_error(describe(line, kind, value, encoding)),
      line_(line),
      kind_(kind),
      value_(value),
      encoding_(encoding) {}

std::string singleByteToUtf8(std::string_view bytes, Encoding encoding) {
  const Byte* const begin = bytesOf(bytes);
  const Byte* const end = begin + bytes.size();
  // Every encoding but SingleByte maps each byte to the code point of its own value.
  const auto codePoint = [latin1 = encoding != Encoding::SingleByte](Byte b) {
    return latin1 ? char32_t(b) : windows1252CodePoint(b);
  };
  std::size_t size = 0;
  // First pass: the exact UTF-8 size, summed over each byte's code point.
  for (const Byte* p = begin; p != end; ++p) size += static_cast<std::size_t>(utf8Length(codePoint(*p)));
  if (size == bytes.size()) return std::string(bytes);  // all ASCII

  std::string out(size, '\0');
  char* o = out.data();
  for (const Byte* p = begin;;) {
    o = copyAscii(p, end, o);
    if (p == end) break;
    // A byte past the ASCII run is written as its code point's UTF-8, and the walk goes on after
    // it.
    o = putUtf8(codePoint(*p), o);
    ++p;
  }
  return out;
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const Byte* const begin = bytesOf(bytes);
  const Byte* const end = begin + bytes.size();
  // A high surrogate counts as paired only when a full low surrogate follows it within the buffer.
  const auto pairedAt = [&](const Byte* p) {
    return isHighSurrogate(utf16UnitAt(p, bigEndian)) && end - p >= 4 && isLowSurrogate(utf16UnitAt(p + 2, bigEndian));
  };
  // A surrogate pair gives 4 UTF-8 bytes; other units, a lone surrogate among them, 1 to 3.
  std::size_t size = 0;
  for (const Byte* p = begin; p != end; p += 2) {
    if (pairedAt(p)) {
      size += 4;
      // The low unit of the pair is skipped here; the loop's own step passes the high one.
      p += 2;
      continue;
    }
    // A lone surrogate is sized like any unit below U+10000, three bytes.
    size += static_cast<std::size_t>(utf8Length(utf16UnitAt(p, bigEndian)));
  }
  std::string out(size, '\0');
  char* o = out.data();
  for (const Byte* p = begin; p != end; p += 2) {
    char32_t cp = utf16UnitAt(p, bigEndian);
    if (pairedAt(p)) {
      p += 2;
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16UnitAt(p, bigEndian) - 0xDC00);
    }
    o = putUtf8(cp, o);
  }
  return out;
}

std::string utf8ToSingleByte(std::string_view utf8, Encoding encoding) {
  const auto byteOf = [latin1 = encoding != Encoding::SingleByte](char32_t cp) {
    // For every encoding but SingleByte only code points up to 0xFF have a byte; -1 marks one with
    // none.
    return latin1 ? (cp <= 0xFF ? static_cast<int>(cp) : -1) : windows1252ByteOf(cp);
  };
  const Byte* const begin = bytesOf(utf8);
  const Byte* const end = begin + utf8.size();
  std::string out(utf8.size(), '\0');  // never longer than the UTF-8 text
  char* o = out.data();
  for (const Byte* p = begin;;) {
    o = copyAscii(p, end, o);
    if (p == end) break;
    char32_t cp;
    const int length = decodeAt(p, end, cp);
    // A byte that starts no UTF-8 sequence throws, with its line, its value and the target
    // encoding.
    if (length == 0) throwInvalidByte(begin, p, encoding);
    const int b = byteOf(cp);
    // A valid character the encoding cannot hold throws with its code point.
    if (b < 0) throw UnencodableText(lineAt(begin, p), UnencodableText::Kind::Character, cp, encoding);
    *o++ = static_cast<char>(b);
    p += length;
  }
  // Trimmed to the bytes written, as each character past ASCII took one byte for two or more of
  // UTF-8.
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::string utf8ToUtf16(std::string_view utf8, bool bigEndian, bool byteOrderMark) {
  const Encoding encoding = bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE;
  const Byte* const begin = bytesOf(utf8);
  const Byte* const end = begin + utf8.size();

  // First pass checks every sequence and sizes the output exactly.
  std::size_t units = 0;
  for (const Byte* p = begin; p != end;) {
    const Byte* run = asciiRunEnd(p, end);
    units += static_cast<std::size_t>(run - p);
    if (run == end) break;
    char32_t cp;
    const int length = decodeUnitAt(run, end, cp);
    if (length == 0) throwInvalidByte(begin, run, encoding);
    // A four-byte sequence, at U+10000 or above, needs a surrogate pair; every other sequence, the
    // lone-surrogate form included, needs one unit.
    units += length == 4 ? 2 : 1;
    p = run + length;
  }

  // Two bytes for each unit, and two more for the byte order mark when asked for.
  std::string out((byteOrderMark ? 2 : 0) + 2 * units, '\0');
  char* o = out.data();
  if (byteOrderMark) putUnit(0xFEFF, o, bigEndian);
  for (const Byte* p = begin; p != end;) {
    char32_t cp;
    // The first pass has checked every sequence, so no length here is 0.
    p += decodeUnitAt(p, end, cp);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // U+1F600 less 0x10000 is 0xF600: its top bits 0x3D give D83D and its low ten bits 0x200
      // give DE00.
      putUnit(static_cast<char16_t>(0xD800 + (cp >> 10)), o, bigEndian);
      putUnit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), o, bigEndian);
    } else {
      putUnit(static_cast<char16_t>(cp), o, bigEndian);
    }
  }
  return out;
}

}  // namespace tarq::rawtext
