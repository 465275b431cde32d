#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarq {

// A fault as the parser reports it: its error code (libxml2's xmlParserErrors, which every
// release keeps), its message, and the details it names: a name, such as an entity's or a
// processing instruction's target, and a number, such as a character's code point.
struct ParserFault {
  int code = 0;
  std::string_view message;
  const char* name = nullptr;
  int number = 0;
};

// The fault in the program's own words, where the parser's message would name its own
// routines or productions, or a character by a decimal or bare hexadecimal number. Chosen by
// the code, and by the message only where one code covers several faults, so that releases
// which word a fault differently give the same reason. Nothing where the message is plain.
std::optional<std::string> parserFaultInWords(const ParserFault& fault);

// A character as the program names it: U+0016, U+1F600.
std::string codePointName(unsigned value);

}  // namespace tarq
