/*
 * Finds one line of a raw text and returns it as UTF-8 for a message. CharacterReader walks the
 * bytes one character at a time in the parser's encoding, reading one-, two- or four-byte units
 * and turning anything it cannot decode into U+FFFD. lineText first has the reader skip whole
 * lines up to the wanted one, then reads characters until the next LF, the byte cap or the end.
 * The reader holds only a position into the caller's bytes and a reference to the encoding, so
 * both must outlive it.
 */
#include "rawtext/linetext.h"

#include <cstring>

#include "rawtext/unicode.h"

namespace tarq::rawtext {
namespace {

using Byte = unsigned char;

// Far more than the 40 characters a message shows, and a bound on a huge line's cost.
constexpr std::size_t kMaxLineBytes = 1024;
constexpr char32_t kReplacement = 0xFFFD;

// Reads one character at a time in the parser's encoding.
class CharacterReader {
 public:
  CharacterReader(std::string_view bytes, const ParserEncoding& encoding)
      : p_(reinterpret_cast<const Byte*>(bytes.data())), end_(p_ + bytes.size()), encoding_(encoding) {}

  bool atEnd() const { return p_ == end_; }

  // Skips to just after the next LF; false when there is none.
  bool skipLine() {
    // With one-byte units an 0x0A byte is always an LF, so memchr finds it; wider units must be
    // decoded, since an 0x0A byte may be half of another character.
    if (encoding_.unitSize == 1) {
      const void* lf = std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
      if (lf == nullptr) return false;
      p_ = static_cast<const Byte*>(lf) + 1;
      return true;
    }
    while (!atEnd()) {
      if (next() == '\n') return true;
    }
    return false;
  }

  char32_t next() {
    if (encoding_.unitSize == 2) return nextUtf16();
    if (encoding_.unitSize == 4) return nextUcs4();
    const Byte b = *p_;
    if (b < 0x80) {
      ++p_;
      return b;
    }
    switch (encoding_.encoding) {
      case Encoding::Latin1:
        ++p_;
        return b;
      case Encoding::SingleByte:
        ++p_;
        return isUndefinedInWindows1252(b) ? kReplacement : windows1252CodePoint(b);
      case Encoding::Utf8:
      case Encoding::Utf16LE:
      case Encoding::Utf16BE:
      case Encoding::Utf16LENoMark:
      case Encoding::Utf16BENoMark: {
        char32_t cp;
        const std::size_t length =
            utf8SequenceLength(std::string_view(reinterpret_cast<const char*>(p_), std::size_t(end_ - p_)), 0, &cp);
        // A byte that starts no well-formed sequence is consumed alone, so the next call starts
        // again at the following byte.
        p_ += length == 0 ? 1 : length;
        return length == 0 ? kReplacement : cp;
      }
      case Encoding::Ascii:
      case Encoding::Ucs4LE:
      case Encoding::Ucs4BE:
      case Encoding::Other:
        break;
    }
    // Any other encoding: a byte past ASCII is not decoded, so it is consumed alone as U+FFFD.
    ++p_;
    return kReplacement;
  }

 private:
  char32_t unit(std::size_t size) {
    char32_t value = 0;
    // Assembles the bytes most significant first: little-endian 0x41 0x00 with size 2 reads
    // p_[1]=0x00, then p_[0]=0x41, giving 0x0041.
    for (std::size_t k = 0; k < size; ++k) value = value << 8 | p_[encoding_.bigEndian ? k : size - 1 - k];
    p_ += size;
    return value;
  }

  char32_t nextUtf16() {
    // A trailing part of a unit ends the text as one U+FFFD.
    if (end_ - p_ < 2) {
      p_ = end_;
      return kReplacement;
    }
    const char32_t u = unit(2);
    if (u >= 0xDC00 && u <= 0xDFFF) return kReplacement;
    if (u < 0xD800 || u > 0xDBFF) return u;
    if (end_ - p_ < 2) return kReplacement;
    const Byte* before = p_;
    const char32_t low = unit(2);
    // E.g. 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (low >= 0xDC00 && low <= 0xDFFF) return 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
    // The unit after a high surrogate is not a low one, so it is put back and read as its own
    // character; an LF there still ends the line.
    p_ = before;
    return kReplacement;
  }

  char32_t nextUcs4() {
    if (end_ - p_ < 4) {
      p_ = end_;
      return kReplacement;
    }
    const char32_t cp = unit(4);
    // Values past U+10FFFF or in the surrogate range are no characters.
    return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp;
  }

  const Byte* p_;
  const Byte* const end_;
  const ParserEncoding& encoding_;
};

}  // namespace

std::string lineText(std::string_view bytes, const ParserEncoding& encoding, int line) {
  if (line < 1) return std::string();
  CharacterReader reader(bytes, encoding);
  // Line n starts after n-1 LFs; running out of them first means the line does not exist.
  for (int current = 1; current < line; ++current) {
    if (!reader.skipLine()) return std::string();
  }
  std::string text;
  bool first = true;
  while (!reader.atEnd()) {
    const char32_t c = reader.next();
    if (c == '\n') break;
    if (first && line == 1 && c == 0xFEFF) {
      first = false;
      continue;
    }
    first = false;
    const std::string character = utf8Of(c);
    // Stops before the character that would pass the cap, so the cut never splits a UTF-8
    // sequence.
    if (text.size() + character.size() > kMaxLineBytes) break;
    text += character;
  }
  // A CR LF line break leaves its CR at the end of the text read.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace tarq::rawtext
