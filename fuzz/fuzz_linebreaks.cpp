// The line-break rule against a plain reading of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rawtext/linebreaks.h"

// Every CR, LF or CR LF pair must become exactly one CR LF and every other byte must stay as it
// is, so "a\rb\nc\r\n" gives "a\r\nb\r\nc\r\n".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string expected;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      expected += "\r\n";
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (bytes[i] == '\n') {
      expected += "\r\n";
    } else {
      expected += bytes[i];
    }
  }
  const std::string once = tarq::rawtext::normalizeLineBreaks(bytes);
  if (once != expected) std::abort();
  // Normalizing the result again must change nothing, because a text already in CR LF form is a
  // fixed point of the rule.
  if (tarq::rawtext::normalizeLineBreaks(once) != once) std::abort();
  return 0;
}
