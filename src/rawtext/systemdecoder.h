#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarq::rawtext {

// The system's converter (iconv), which the parser reads a declared encoding through when it
// has no decoder of its own for it (Shift_JIS, EUC-KR, KOI8-R...). Windows has none: the
// parser refuses such an encoding there.

// The offset of the first byte the system's converter cannot decode from `encoding`: one that
// begins no character, or begins a character that the end of the bytes cuts short (which
// the parser's decoder drops without a word). None when every byte decodes, or when the
// system does not know the encoding.
std::optional<std::size_t> firstUndecodableOffset(std::string_view bytes, const std::string& encoding);

}  // namespace tarq::rawtext
