#pragma once

#include <string>
#include <string_view>

namespace tarq::rawtext {

// Makes every line break CR LF: a CR LF pair stays, a lone CR or a lone LF becomes CR LF.
// Works on bytes, so any ASCII-compatible encoding (UTF-8, 8-bit) passes through unharmed.
// Taken by value: a text that already has only CR LF comes back as the same buffer, not a copy.
std::string normalizeLineBreaks(std::string bytes);

// The same rule for a text handed over in pieces: each piece is appended to `out` with its line
// breaks made CR LF, so that the pieces together give what normalizeLineBreaks gives of the
// whole. A CR that ends a piece waits for the next one, or for finish().
class LineBreakStream {
 public:
  void feed(std::string_view piece, std::string& out);
  // After the last piece.
  void finish(std::string& out);

 private:
  bool pendingCr_ = false;
};

}  // namespace tarq::rawtext
