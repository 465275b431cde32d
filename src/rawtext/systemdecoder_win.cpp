#include "rawtext/systemdecoder.h"

namespace tarq::rawtext {

// Windows has no system converter for the parser to read through: an encoding that would need
// one is refused before any byte is decoded.
std::optional<std::size_t> firstUndecodableOffset(std::string_view, const std::string&) { return std::nullopt; }

}  // namespace tarq::rawtext
