#include "rawtext/codec_p.h"

#include "rawtext/editortext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tarq::rawtext::detail {
namespace {

using Byte = unsigned char;

// windows-1252 for 0x80..0x9F; its five undefined bytes keep their C1 code points so the
// mapping is a bijection. Every other byte is its own code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  //
};


// -1 when the code point has no byte.
int singleByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  const auto it = std::find(kHighControls.begin(), kHighControls.end(), cp);
  return it == kHighControls.end() ? -1 : static_cast<int>(0x80 + (it - kHighControls.begin()));
}

int utf8Length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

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

bool isContinuation(Byte b) { return (b & 0xC0) == 0x80; }

}  // namespace

char32_t windows1252CodePoint(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b; }

int decodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& cp) {
  const Byte c = p[0];
  const std::ptrdiff_t available = end - p;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF) {
    if (available < 2 || !isContinuation(p[1])) return 0;
    cp = (char32_t(c & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    const Byte low = c == 0xE0 ? 0xA0 : 0x80;
    const Byte high = c == 0xED ? 0x9F : 0xBF;
    if (available < 3 || p[1] < low || p[1] > high || !isContinuation(p[2])) return 0;
    cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const Byte low = c == 0xF0 ? 0x90 : 0x80;
    const Byte high = c == 0xF4 ? 0x8F : 0xBF;
    if (available < 4 || p[1] < low || p[1] > high || !isContinuation(p[2]) || !isContinuation(p[3])) return 0;
    cp = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 4;
  }
  return 0;
}

namespace {

// Skips a run of ASCII eight bytes at a time: most raw text is ASCII and files reach 1 GB.
const Byte* skipAscii(const Byte* p, const Byte* end) {
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ULL) break;
    p += 8;
  }
  while (p != end && *p < 0x80) ++p;
  return p;
}

std::int64_t lineAt(const Byte* begin, const Byte* at) { return 1 + std::count(begin, at, Byte('\n')); }

[[noreturn]] void throwInvalidByte(const Byte* begin, const Byte* at, Encoding encoding) {
  throw UnencodableText(lineAt(begin, at), UnencodableText::Kind::InvalidByte, *at, encoding);
}

char16_t unitAt(const Byte* p, bool bigEndian) {
  return bigEndian ? char16_t((p[0] << 8) | p[1]) : char16_t((p[1] << 8) | p[0]);
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void putUnit(char16_t u, char*& out, bool bigEndian) {
  const char high = static_cast<char>(u >> 8);
  const char low = static_cast<char>(u & 0xFF);
  *out++ = bigEndian ? high : low;
  *out++ = bigEndian ? low : high;
}

const Byte* bytesOf(std::string_view s) { return reinterpret_cast<const Byte*>(s.data()); }

}  // namespace

std::string utf8Of(char32_t codePoint) {
  char buffer[4];
  return std::string(buffer, putUtf8(codePoint, buffer));
}

const char* findInvalidUtf8(const char* begin, const char* end) {
  const Byte* p = reinterpret_cast<const Byte*>(begin);
  const Byte* const last = reinterpret_cast<const Byte*>(end);
  for (;;) {
    p = skipAscii(p, last);
    if (p == last) return end;
    char32_t cp;
    const int length = decodeUtf8(p, last, cp);
    if (length == 0) return reinterpret_cast<const char*>(p);
    p += length;
  }
}

bool isValidUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return false;
  const Byte* p = bytesOf(bytes);
  const Byte* const end = p + bytes.size();
  for (; p != end; p += 2) {
    const char16_t u = unitAt(p, bigEndian);
    if (isLowSurrogate(u)) return false;
    if (isHighSurrogate(u)) {
      p += 2;
      if (p == end || !isLowSurrogate(unitAt(p, bigEndian))) return false;
    }
  }
  return true;
}

std::string singleByteToUtf8(std::string_view bytes, Encoding encoding) {
  const Byte* const begin = bytesOf(bytes);
  const Byte* const end = begin + bytes.size();
  const auto codePoint = [latin1 = encoding != Encoding::SingleByte](Byte b) {
    return latin1 ? char32_t(b) : windows1252CodePoint(b);
  };
  std::size_t size = 0;
  for (const Byte* p = begin; p != end; ++p) size += static_cast<std::size_t>(utf8Length(codePoint(*p)));
  if (size == bytes.size()) return std::string(bytes);  // all ASCII

  std::string out(size, '\0');
  char* o = out.data();
  for (const Byte* p = begin; p != end;) {
    const Byte* run = skipAscii(p, end);
    std::memcpy(o, p, static_cast<std::size_t>(run - p));
    o += run - p;
    if (run == end) break;
    o = putUtf8(codePoint(*run), o);
    p = run + 1;
  }
  return out;
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const Byte* const begin = bytesOf(bytes);
  const Byte* const end = begin + bytes.size();
  // A surrogate pair gives 4 UTF-8 bytes, 2 for each of its units; other units give 1 to 3.
  std::size_t size = 0;
  for (const Byte* p = begin; p != end; p += 2) {
    const char16_t u = unitAt(p, bigEndian);
    size += u < 0x80 ? 1 : u < 0x800 ? 2 : (isHighSurrogate(u) || isLowSurrogate(u)) ? 2 : 3;
  }
  std::string out(size, '\0');
  char* o = out.data();
  for (const Byte* p = begin; p != end; p += 2) {
    char32_t cp = unitAt(p, bigEndian);
    if (isHighSurrogate(static_cast<char16_t>(cp))) {
      p += 2;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unitAt(p, bigEndian) - 0xDC00);
    }
    o = putUtf8(cp, o);
  }
  return out;
}

std::string utf8ToSingleByte(std::string_view utf8, Encoding encoding) {
  const auto byteOf = [latin1 = encoding != Encoding::SingleByte](char32_t cp) {
    return latin1 ? (cp <= 0xFF ? static_cast<int>(cp) : -1) : singleByteOf(cp);
  };
  const Byte* const begin = bytesOf(utf8);
  const Byte* const end = begin + utf8.size();
  std::string out(utf8.size(), '\0');  // never longer than the UTF-8 text
  char* o = out.data();
  for (const Byte* p = begin; p != end;) {
    const Byte* run = skipAscii(p, end);
    std::memcpy(o, p, static_cast<std::size_t>(run - p));
    o += run - p;
    if (run == end) break;
    char32_t cp;
    const int length = decodeUtf8(run, end, cp);
    if (length == 0) throwInvalidByte(begin, run, encoding);
    const int b = byteOf(cp);
    if (b < 0) throw UnencodableText(lineAt(begin, run), UnencodableText::Kind::Character, cp, encoding);
    *o++ = static_cast<char>(b);
    p = run + length;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::string utf8ToUtf16(std::string_view utf8, bool bigEndian) {
  const Encoding encoding = bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE;
  const Byte* const begin = bytesOf(utf8);
  const Byte* const end = begin + utf8.size();

  // First pass checks every sequence and sizes the output exactly.
  std::size_t units = 0;
  for (const Byte* p = begin; p != end;) {
    const Byte* run = skipAscii(p, end);
    units += static_cast<std::size_t>(run - p);
    if (run == end) break;
    char32_t cp;
    const int length = decodeUtf8(run, end, cp);
    if (length == 0) throwInvalidByte(begin, run, encoding);
    units += length == 4 ? 2 : 1;
    p = run + length;
  }

  std::string out(2 + 2 * units, '\0');
  char* o = out.data();
  putUnit(0xFEFF, o, bigEndian);
  for (const Byte* p = begin; p != end;) {
    char32_t cp;
    p += decodeUtf8(p, end, cp);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      putUnit(static_cast<char16_t>(0xD800 + (cp >> 10)), o, bigEndian);
      putUnit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), o, bigEndian);
    } else {
      putUnit(static_cast<char16_t>(cp), o, bigEndian);
    }
  }
  return out;
}

}  // namespace tarq::rawtext::detail
