#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/batch.h"

namespace tarq::cli {

// A count with its thousands separated by commas: "10,000".
std::string withThousands(std::uint64_t n);

// The run in one line: "10,000 records: 9,412 clean, 581 with findings, 7 failed (1.42 s)".
std::string summaryLine(const Tally& tally, double seconds);

// The progress line on a terminal: "4,096 of 10,000 records" ("4,096 records" when the
// total is not known yet), rewritten in place. It shows only once the run has lasted a
// second, is redrawn at most ten times a second, and clear() leaves the line empty.
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  ProgressLine(std::FILE* terminal, std::optional<std::uint64_t> total, Clock::time_point start);
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void update(std::uint64_t done);
  void clear();

 private:
  std::FILE* terminal_;
  std::optional<std::uint64_t> total_;
  Clock::time_point start_;
  Clock::time_point drawn_{};
  std::size_t shownLength_ = 0;  // of the line on the terminal now; 0: none
};

}  // namespace tarq::cli
