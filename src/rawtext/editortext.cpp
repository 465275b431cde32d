#include "rawtext/editortext.h"

#include "rawtext/codec.h"
#include "rawtext/detect.h"
#include "rawtext/linebreaks.h"
#include "rawtext/unicode.h"

namespace tarq::rawtext {

namespace {

// The editor's text of bytes in `encoding`, as detectEncoding found it.
EditorText editorTextIn(std::string bytes, Encoding encoding) {
  switch (codecFamilyOf(encoding)) {
    case CodecFamily::Utf8:
      break;
    case CodecFamily::SingleByte:
      // CR and LF map to themselves, so the rule gives the same result on bytes as on characters.
      return {singleByteToUtf8(normalizeLineBreaks(std::move(bytes)), encoding), encoding};
    case CodecFamily::Utf16: {
      const std::size_t mark = hasUtf16ByteOrderMark(encoding) ? 2 : 0;
      std::string utf8 = utf16ToUtf8(std::string_view(bytes).substr(mark), isUtf16BigEndian(encoding));
      std::string().swap(bytes);  // free the file's bytes before the rule may copy the text
      return {normalizeLineBreaks(std::move(utf8)), encoding};
    }
  }
  return {normalizeLineBreaks(std::move(bytes)), Encoding::Utf8};
}

}  // namespace

EditorText fromFileBytes(std::string bytes) {
  const Encoding encoding = detectEncoding(bytes);
  return editorTextIn(std::move(bytes), encoding);
}

EditorText fromFileBytesForDecoding(std::string bytes) {
  const Encoding encoding = detectEncoding(bytes);
  if (encoding == Encoding::Utf8 && bytes.find('\r') == std::string::npos) return {std::move(bytes), encoding};
  return editorTextIn(std::move(bytes), encoding);
}

bool hasOnlyLineFeeds(std::string_view utf8) {
  return utf8.find('\r') == std::string_view::npos && utf8.find('\n') != std::string_view::npos;
}

namespace {

// Counts, a character at a time, what each one and the line-break rule add: a lone CR or a
// lone LF becomes CR LF, one more byte. `next` gives the next character and its UTF-8 size.
template <typename Next>
std::size_t sizeWithLineBreaks(Next next) {
  std::size_t size = 0;
  char32_t previous = 0;
  for (char32_t c; next(c, size);) {
    if ((c == '\n' && previous != '\r') || (previous == '\r' && c != '\n')) ++size;
    previous = c;
  }
  return size + (previous == '\r');
}

}  // namespace

std::size_t editorTextSize(std::string_view bytes) {
  const Encoding encoding = detectEncoding(bytes);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  switch (codecFamilyOf(encoding)) {
    case CodecFamily::Utf8:
      break;
    case CodecFamily::SingleByte: {
      const bool bijective = encoding == Encoding::SingleByte;
      return sizeWithLineBreaks([&](char32_t& c, std::size_t& size) {
        if (p == end) return false;
        c = bijective ? windows1252CodePoint(*p) : char32_t(*p);
        size += static_cast<std::size_t>(utf8Length(c));
        ++p;
        return true;
      });
    }
    case CodecFamily::Utf16: {
      if (hasUtf16ByteOrderMark(encoding)) p += 2;
      const bool bigEndian = isUtf16BigEndian(encoding);
      // As utf16ToUtf8 sizes it: a surrogate pair gives four bytes, other units one to three.
      return sizeWithLineBreaks([&](char32_t& c, std::size_t& size) {
        if (end - p < 2) return false;
        c = utf16UnitAt(p, bigEndian);
        const bool paired = isHighSurrogate(c) && end - p >= 4 && isLowSurrogate(utf16UnitAt(p + 2, bigEndian));
        size += paired ? 4 : static_cast<std::size_t>(utf8Length(c));
        p += paired ? 4 : 2;
        return true;
      });
    }
  }
  return sizeWithLineBreaks([&](char32_t& c, std::size_t& size) {
    if (p == end) return false;
    c = *p++;
    ++size;
    return true;
  });
}

std::string toRawBytes(std::string_view editorUtf8, Encoding encoding) {
  switch (codecFamilyOf(encoding)) {
    case CodecFamily::Utf8:
      break;
    case CodecFamily::SingleByte:
      return utf8ToSingleByte(editorUtf8, encoding);
    case CodecFamily::Utf16:
      return utf8ToUtf16(editorUtf8, isUtf16BigEndian(encoding), hasUtf16ByteOrderMark(encoding));
  }
  return std::string(editorUtf8);
}

}  // namespace tarq::rawtext
