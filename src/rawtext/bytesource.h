#pragma once

#include <cstddef>

namespace tarq::rawtext {

// A text's bytes, read in order a piece at a time from wherever they are (a file), so that a
// large text is never held whole.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `most` bytes into `into` and tells how many; 0 only at the end. Throws when the
  // bytes cannot be read.
  virtual std::size_t read(char* into, std::size_t most) = 0;
};

}  // namespace tarq::rawtext
