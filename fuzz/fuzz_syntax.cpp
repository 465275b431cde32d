// The editor's colouring: any bytes are classified, and colouring a text line by line, each
// line from the class of the line break before it, gives what colouring all of it gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "rawtext/syntax.h"

using tarq::rawtext::Syntax;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<Syntax> whole(size), byLine(size);
  tarq::rawtext::classifySyntax(text, Syntax::Text, whole.data());
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
    if (end < size) end += text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1;
    const Syntax from = start == 0 ? Syntax::Text : byLine[start - 1];
    tarq::rawtext::classifySyntax(text.substr(start, end - start), from, byLine.data() + start);
    start = end;
  }
  for (Syntax c : whole) {
    if (static_cast<int>(c) >= tarq::rawtext::kSyntaxClasses) std::abort();
  }
  if (whole != byLine) std::abort();
  return 0;
}
