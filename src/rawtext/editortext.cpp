#include "rawtext/editortext.h"

#include "rawtext/codec.h"
#include "rawtext/detect.h"
#include "rawtext/linebreaks.h"

namespace tarq::rawtext {

EditorText fromFileBytes(std::string bytes) {
  const Encoding encoding = detectEncoding(bytes);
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
