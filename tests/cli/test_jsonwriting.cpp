// The batch command's writing of numbers and JSON strings into its output buffer, in-process.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cli/bufferedoutput.h"
#include "cli/jsonreport.h"

namespace {

using tarq::cli::BufferedOutput;
using tarq::cli::writeJsonString;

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

// Texts of seven, eight, nine and sixteen bytes, with what must be escaped at their starts,
// inside and in their last bytes, where the last eight are looked at together.
TEST(JsonWriting, StringsEscapeWhatJsonRequiresWhereverItIs) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"", R"("")"},
      {"abcdefg", R"("abcdefg")"},
      {"abcdefgh", R"("abcdefgh")"},
      {"abcdefghi", R"("abcdefghi")"},
      {"abcdefgh\"", R"("abcdefgh\"")"},
      {"\"bcdefgh", R"("\"bcdefgh")"},
      {"abcdefghijklmno\\", R"("abcdefghijklmno\\")"},
      {"abcdefghijklmn\x01p", R"("abcdefghijklmn\u0001p")"},
      {"ab\ncdefghij\t", R"("ab\ncdefghij\t")"},
      {"abcdefgh\xC3\xA9", "\"abcdefgh\xC3\xA9\""},
      {"abcdefg\xE2\x80\xA8", R"("abcdefg\u2028")"},
      {"abcdefghi\xFF", "\"abcdefghi\xEF\xBF\xBD\""},
      {"abcdefghi\xC3", "\"abcdefghi\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    std::string text;
    {
      BufferedOutput out(text);
      writeJsonString(out, c.text);
    }
    EXPECT_EQ(text, c.json) << c.text;
  }
}

// A string that ends exactly where the buffer does, one that would end a byte beyond it, and one
// that begins in its last byte.
TEST(JsonWriting, StringsAtTheBufferEndGoOutWhole) {
  const std::string value = "abcdefghij\"k";
  const std::string json = R"("abcdefghij\"k")";
  for (const std::size_t before : {BufferedOutput::kCapacity - json.size(), BufferedOutput::kCapacity - json.size() + 1,
                                   BufferedOutput::kCapacity - 1}) {
    std::string text;
    {
      BufferedOutput out(text);
      out.write(std::string(before, 'x'));
      writeJsonString(out, value);
      out.writeNumber(UINT32_MAX);
    }
    EXPECT_EQ(text, std::string(before, 'x') + json + "4294967295") << before;
  }
}

}  // namespace
