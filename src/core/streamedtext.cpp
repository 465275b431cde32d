#include "core/streamedtext.h"

#include <algorithm>
#include <cstring>

namespace tarq {

StreamedText::StreamedText(rawtext::ByteSource& source, std::uint64_t capacity)
    : source_(source), capacity_(capacity), piece_(kPiece) {}

std::string_view StreamedText::start() {
  constexpr std::size_t kStart = 64 * 1024;  // far more than any declaration
  while (window_.bytes.size() < kStart && !ended_) refill();
  return window_.bytes;
}

int StreamedText::read(char* into, int most) noexcept {
  if (fault_) return -1;
  try {
    const auto wanted = static_cast<std::size_t>(std::max(most, 0));
    while (window_.end() - handed_ < wanted && !ended_) refill();
    const std::size_t n = std::min(wanted, window_.end() - handed_);
    std::memcpy(into, window_.bytes.data() + (handed_ - window_.base), n);
    handed_ += n;
    return static_cast<int>(n);
  } catch (...) {
    fault_ = std::current_exception();
    return -1;
  }
}

void StreamedText::refill() {
  // The bytes that neither the parser nor the places need any more go first.
  if (const std::size_t keep = std::min(window_.neededFrom, handed_); keep > window_.base) {
    window_.bytes.erase(0, keep - window_.base);
    window_.base = keep;
  }
  const std::size_t n = source_.read(piece_.data(), piece_.size());
  if (n == 0) {
    breaks_.finish(window_.bytes);
    ended_ = true;
  } else {
    const std::string_view piece(piece_.data(), n);
    utf8_.feed(piece);
    crowded_.feed(piece);
    // A NUL is the end of the text to the parser; an invalid byte makes the editor read the text as windows-1252.
    if (utf8_.failed() || !crowded_.clear() || std::memchr(piece.data(), 0, n) != nullptr) throw NotStreamable();
    breaks_.feed(piece, window_.bytes);
  }
  if (window_.end() > capacity_) throw NotStreamable();
}

}  // namespace tarq
