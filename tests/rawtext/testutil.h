#pragma once

#include <string>

namespace tarq::rawtext::test {

// The UTF-16 bytes of units in the given order, with a BOM first when asked. Lone surrogates
// go through unchanged, so broken UTF-16 can be built too.
std::string utf16Bytes(const std::u16string& units, bool bigEndian, bool withBom = true);

// The line-break rule done a unit at a time, to compare the library against.
std::string referenceLineBreaks(const std::string& bytes);
std::u16string referenceLineBreaks(const std::u16string& units);

}  // namespace tarq::rawtext::test
