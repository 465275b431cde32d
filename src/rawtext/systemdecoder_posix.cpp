#include "rawtext/systemdecoder.h"

#include <iconv.h>

#include <cerrno>

namespace tarq::rawtext {

std::optional<std::size_t> firstUndecodableOffset(std::string_view bytes, const std::string& encoding) {
  // The parser's decoder converts to UTF-8 too: the same converter, the same verdicts.
  const iconv_t converter = iconv_open("UTF-8", encoding.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char buffer[16384];  // the characters themselves are not kept
  char* in = const_cast<char*>(bytes.data());
  std::size_t left = bytes.size();
  std::optional<std::size_t> offset;
  while (left > 0) {
    char* out = buffer;
    std::size_t room = sizeof buffer;
    if (iconv(converter, &in, &left, &out, &room) != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    offset = static_cast<std::size_t>(in - bytes.data());  // EILSEQ, or EINVAL: cut short by the end
    break;
  }
  iconv_close(converter);
  return offset;
}

}  // namespace tarq::rawtext
