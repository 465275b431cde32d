// The batch command's writing of numbers and JSON strings into its output buffer, in-process.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cli/bufferedoutput.h"

namespace {

using tarq::cli::BufferedOutput;

std::string written(std::uint64_t value) {
  std::string text;
  {
    BufferedOutput out(text);
    out.writeNumber(value);
  }
  return text;
}

TEST(JsonWriting, NumbersAreTheirDecimalDigits) {
  const std::uint64_t cases[] = {0,          9,          10,         99,         100,       101,
                                 999,        1000,       12345,      99999,      100000,    999999999,
                                 1000000000, 4294967294, UINT32_MAX, 4294967296, UINT64_MAX};
  for (const std::uint64_t value : cases) EXPECT_EQ(written(value), std::to_string(value)) << value;
}

}  // namespace
