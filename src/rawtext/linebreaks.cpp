#include "rawtext/linebreaks.h"

#include <algorithm>
#include <cstring>

namespace tarq::rawtext {
namespace {

// Finds the next CR or LF. Each of the two cursors only moves forward through memchr,
// so the whole text is scanned at most twice however the breaks are mixed.
class BreakFinder {
 public:
  BreakFinder(const char* begin, const char* end) : end_(end), cr_(find(begin, '\r')), lf_(find(begin, '\n')) {}

  const char* next(const char* from) {
    if (cr_ < from) cr_ = find(from, '\r');
    if (lf_ < from) lf_ = find(from, '\n');
    return std::min(cr_, lf_);
  }

 private:
  const char* find(const char* from, char c) const {
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(end_ - from));
    return hit ? static_cast<const char*>(hit) : end_;
  }

  const char* end_;
  const char* cr_;
  const char* lf_;
};

bool isCrLf(const char* p, const char* end) { return *p == '\r' && p + 1 != end && p[1] == '\n'; }

}  // namespace

std::string normalizeLineBreaks(std::string bytes) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();

  // First pass: find the first lone break and count them all, so the output is allocated once.
  BreakFinder finder(begin, end);
  const char* firstLone = nullptr;
  std::size_t loneCount = 0;
  for (const char* p = begin;;) {
    const char* br = finder.next(p);
    if (br == end) break;
    if (isCrLf(br, end)) {
      p = br + 2;
      continue;
    }
    if (!firstLone) firstLone = br;
    ++loneCount;
    p = br + 1;
  }
  if (loneCount == 0) return bytes;

  std::string out;
  out.reserve(bytes.size() + loneCount);
  out.append(begin, static_cast<std::size_t>(firstLone - begin));
  BreakFinder rest(firstLone, end);
  for (const char* p = firstLone;;) {
    const char* br = rest.next(p);
    out.append(p, static_cast<std::size_t>(br - p));
    if (br == end) break;
    out.append("\r\n", 2);
    p = br + (isCrLf(br, end) ? 2 : 1);
  }
  return out;
}

void LineBreakStream::feed(std::string_view piece, std::string& out) {
  if (piece.empty()) return;
  const char* p = piece.data();
  const char* const end = p + piece.size();
  if (pendingCr_) {
    pendingCr_ = false;
    out.append("\r\n", 2);
    if (*p == '\n') ++p;
  }
  BreakFinder finder(p, end);
  for (;;) {
    const char* br = finder.next(p);
    out.append(p, static_cast<std::size_t>(br - p));
    if (br == end) return;
    if (*br == '\r' && br + 1 == end) {  // its LF, if any, is in the next piece
      pendingCr_ = true;
      return;
    }
    out.append("\r\n", 2);
    p = br + (isCrLf(br, end) ? 2 : 1);
  }
}

void LineBreakStream::finish(std::string& out) {
  if (pendingCr_) out.append("\r\n", 2);
  pendingCr_ = false;
}

}  // namespace tarq::rawtext
