#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "core/childplaces.h"
#include "core/prescreen.h"
#include "rawtext/bytesource.h"
#include "rawtext/crowdedtag.h"
#include "rawtext/linebreaks.h"
#include "rawtext/unicode.h"

namespace tarq {

// A record's bytes as the editor's text of a UTF-8 file (every line break CR LF), read a piece at
// a time and handed to the parser as it asks: the parser reads the very bytes it reads on the
// road through the editor, so its offsets are offsets of the editor's text. It keeps only the
// window the children's places still need, and looks on the way at what tells whether the whole
// text is one the streamed road takes; a piece that shows it is not ends the reading (the parser
// is told of a fault), so that no parse spends its time on it.
class StreamedText {
 public:
  static constexpr std::size_t kPiece = 256 * 1024;

  // `capacity`: the most bytes the editor's text may have.
  StreamedText(rawtext::ByteSource& source, std::uint64_t capacity);

  // The text's first piece (all of a short text), read before the parse: its start is judged
  // on it.
  std::string_view start();
  // The parser's read: up to `most` bytes at `into`; 0 at the end, -1 after a fault.
  int read(char* into, int most) noexcept;
  TextWindow& window() { return window_; }
  // What ended the reading, if anything: what the source threw, or NotStreamable.
  void rethrowFault() const {
    if (fault_) std::rethrow_exception(fault_);
  }

  // Once read to the end: the editor's text's size, and whether all of it is well-formed UTF-8.
  std::uint64_t size() const { return window_.end(); }
  bool wellFormedUtf8() const { return utf8_.wellFormed(); }

 private:
  void refill();

  rawtext::ByteSource& source_;
  std::uint64_t capacity_;
  std::vector<char> piece_;
  TextWindow window_;
  std::size_t handed_ = 0;  // to the parser
  bool ended_ = false;
  rawtext::LineBreakStream breaks_;
  rawtext::Utf8Check utf8_;
  rawtext::CrowdedTagWatch crowded_{kMaxAttributes};
  std::exception_ptr fault_;
};

// A text the streamed road does not take, or no longer takes when it is read again.
class NotStreamable : public std::runtime_error {
 public:
  NotStreamable() : std::runtime_error("The file changed while it was read") {}
};

}  // namespace tarq
