#pragma once

#include <cstdint>

namespace tarq {

// Where a node starts in the editor's text: 1-based line and column (in characters); 0 when
// it is not known.
struct TextPosition {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  bool operator==(const TextPosition&) const = default;
};

}  // namespace tarq
