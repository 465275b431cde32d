// bytes -> editor text -> bytes is the line-break rule and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rawtext/editortext.h"
#include "rawtext/linebreaks.h"

namespace {

// The line-break rule over UTF-16 code units, the BOM (`start` bytes: 2, or 0 without one) kept.
std::string normalizedUtf16(const std::string& bytes, bool bigEndian, std::size_t start) {
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  auto put = [&](std::string& out, int u) {
    const char hi = char(u >> 8), lo = char(u & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  };
  std::string out = bytes.substr(0, start);
  for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
    const int u = unit(i);
    if (u == '\r') {
      put(out, '\r');
      put(out, '\n');
      if (i + 3 < bytes.size() && unit(i + 2) == '\n') i += 2;
    } else if (u == '\n') {
      put(out, '\r');
      put(out, '\n');
    } else {
      put(out, u);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const tarq::rawtext::EditorText text = tarq::rawtext::fromFileBytes(bytes);
  const std::string back = tarq::rawtext::toRawBytes(text.utf8, text.encoding);
  // UTF-16 with a byte order mark, or without one (Utf16LENoMark, Utf16BENoMark).
  const bool utf16 = tarq::rawtext::isUtf16(text.encoding);
  const std::string expected = utf16 ? normalizedUtf16(bytes, tarq::rawtext::isUtf16BigEndian(text.encoding),
                                                       tarq::rawtext::hasUtf16ByteOrderMark(text.encoding) ? 2 : 0)
                                     : tarq::rawtext::normalizeLineBreaks(bytes);
  if (back != expected) std::abort();
  // Opening what was saved and saving it again writes the same bytes, whenever it is
  // read in the same encoding. (A UTF-16 byte order mark on an odd number of bytes is
  // not UTF-16, but the CR LF rule can make the count even and the bytes UTF-16.)
  const tarq::rawtext::EditorText again = tarq::rawtext::fromFileBytes(back);
  if (again.encoding == text.encoding && tarq::rawtext::toRawBytes(again.utf8, again.encoding) != back) std::abort();
  return 0;
}
