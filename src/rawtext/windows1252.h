#pragma once

#include <optional>

namespace tarq::rawtext {

// The character windows-1252 gives a byte, or none for the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D). The parser's decoder refuses those; the editor's
// codec keeps them as C1 controls so that every byte string survives a round trip.
std::optional<char32_t> windows1252Character(unsigned char byte);

}  // namespace tarq::rawtext
