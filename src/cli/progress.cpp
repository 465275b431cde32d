/*
 * Formats counts with comma-separated thousands, builds the end-of-run summary, and draws a
 * terminal progress line that is rewritten in place after a carriage return. ProgressLine
 * remembers the width it last drew, so that update() can pad over leftovers and clear() can blank
 * the line.
 */
#include "cli/progress.h"

#include <cinttypes>

namespace tarq::cli {
namespace {

std::string records(std::uint64_t n) { return withThousands(n) + (n == 1 ? " record" : " records"); }

}  // namespace

std::string withThousands(std::uint64_t n) {
  std::string digits = std::to_string(n);
  // Works from the right end, putting a comma three digits left of `at`: "1234567" gets one before
  // "567" and then one before "234", giving "1,234,567". Four digits or fewer get only the first
  // comma, or none.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string summaryLine(const Tally& tally, double seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", seconds);
  return records(tally.records()) + ": " + withThousands(tally.clean) + " clean, " + withThousands(tally.withFindings) +
         " with findings, " + withThousands(tally.failed) + " failed (" + time + " s)";
}

ProgressLine::ProgressLine(std::FILE* terminal, std::optional<std::uint64_t> total, Clock::time_point start)
    : terminal_(terminal), total_(total), start_(start) {}

void ProgressLine::update(std::uint64_t done) {
  using namespace std::chrono_literals;
  const Clock::time_point now = Clock::now();
  // The redraw throttle is skipped while nothing is shown, so the first drawing comes as soon as a
  // second has passed.
  if (now - start_ < 1s || (shownLength_ != 0 && now - drawn_ < 100ms)) return;
  drawn_ = now;
  const std::string line = total_ ? withThousands(done) + " of " + records(*total_) : records(done);
  // Spaces over what is left of a longer line before it: a terminal's own escape for
  // clearing is not one every Windows console reads.
  const std::size_t clearing = shownLength_ > line.size() ? shownLength_ - line.size() : 0;
  std::fprintf(terminal_, "\r%s%*s", line.c_str(), int(clearing), "");
  std::fflush(terminal_);
  // The padding is counted too, so clear() blanks the full width still on screen.
  shownLength_ = line.size() + clearing;
}

void ProgressLine::clear() {
  if (shownLength_ == 0) return;
  std::fprintf(terminal_, "\r%*s\r", int(shownLength_), "");
  std::fflush(terminal_);
  shownLength_ = 0;
}

}  // namespace tarq::cli
