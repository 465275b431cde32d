/*
 * Tests that normalizeLineBreaks turns every lone CR, lone LF and CR LF into CR LF and leaves all
 * other bytes alone. A hand-made table, every short string checked against referenceLineBreaks,
 * and LineBreakStream fed in pieces with finish called last must all give the same text. Input
 * that needs no change must come back in the buffer that was moved in.
 */
#include "rawtext/linebreaks.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using tarq::rawtext::normalizeLineBreaks;
using tarq::rawtext::test::referenceLineBreaks;
using namespace std::string_literals;

// Spells out CR, LF and NUL so that failure messages show them.
std::string printable(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return out;
}

struct BreakCase {
  const char* name;
  std::string input;
  std::string expected;
};

class LineBreakTable : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTable, GivesCrLfOnly) { EXPECT_EQ(normalizeLineBreaks(GetParam().input), GetParam().expected); }

// CrCrLf shows that a CR followed by CR LF makes two breaks. FirstChangeLate puts the first change
// 5000 bytes in.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTable,
    testing::Values(BreakCase{"Empty", "", ""}, BreakCase{"NoBreaks", "abc", "abc"},
                    BreakCase{"CrLfKept", "a\r\nb\r\n", "a\r\nb\r\n"}, BreakCase{"LoneCr", "a\rb", "a\r\nb"},
                    BreakCase{"LoneLf", "a\nb", "a\r\nb"}, BreakCase{"CrCrLf", "a\r\r\nb", "a\r\n\r\nb"},
                    BreakCase{"LfCr", "a\n\rb", "a\r\n\r\nb"}, BreakCase{"LfCrLf", "\n\r\n", "\r\n\r\n"},
                    BreakCase{"CrCr", "\r\r", "\r\n\r\n"}, BreakCase{"LoneLfAtStart", "\nabc", "\r\nabc"},
                    BreakCase{"LoneCrAtEnd", "abc\r", "abc\r\n"}, BreakCase{"LoneLfAtEnd", "abc\n", "abc\r\n"},
                    BreakCase{"OnlyBreaks", "\n\n\r", "\r\n\r\n\r\n"},
                    BreakCase{"NulNextToBreaks", "\0\n\0\r\0\r\n\0"s, "\0\r\n\0\r\n\0\r\n\0"s},
                    BreakCase{"EightBitBytes", "\xE9\n\xFF\r\x80", "\xE9\r\n\xFF\r\n\x80"},
                    BreakCase{"FirstChangeLate", std::string(5000, 'x') + "\r\n" + std::string(5000, 'y') + "\n",
                              std::string(5000, 'x') + "\r\n" + std::string(5000, 'y') + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every string of up to six bytes of `alphabet`, to `check`; it stops at the first failure.
template <typename Check>
void forEveryShortString(std::string_view alphabet, Check check) {
  // With the four-byte alphabet this makes 1+4+16+64+256+1024+4096 = 5461 strings.
  for (int length = 0; length <= 6; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= static_cast<int>(alphabet.size());
    for (int n = 0; n < combinations; ++n) {
      std::string s;
      // n is read as digits in base alphabet size, lowest first. With "a\r\n" and length 2, n = 5
      // gives 5%3 = 2, '\n', then 1%3 = 1, '\r': "\n\r".
      for (int i = 0, k = n; i < length; ++i, k /= static_cast<int>(alphabet.size()))
        s += alphabet[k % alphabet.size()];
      check(s);
      // An ASSERT in check returns only from the lambda, so the loop must ask whether one failed.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// Every string up to six bytes over the bytes that matter: catches cursor mistakes in the
// scanner that a hand-picked table could miss.
TEST(LineBreaks, MatchesByteAtATimeRuleOnAllShortStrings) {
  // The length 4 keeps the NUL, which a plain char pointer would end the string at.
  forEveryShortString(std::string_view("a\r\n\0", 4), [](const std::string& s) {
    ASSERT_EQ(normalizeLineBreaks(s), referenceLineBreaks(s)) << printable(s);
  });
}

// The text cut into pieces at every place, and into single bytes, gives what the whole gives.
std::string inPieces(const std::string& text, std::size_t cut, std::size_t step) {
  // The first piece is [0, cut), then pieces of step bytes follow; feed and finish both append to
  // out.
  tarq::rawtext::LineBreakStream stream;
  std::string out;
  stream.feed(std::string_view(text).substr(0, cut), out);
  for (std::size_t at = cut; at < text.size(); at += step) stream.feed(std::string_view(text).substr(at, step), out);
  stream.finish(out);
  return out;
}

TEST_P(LineBreakTable, GivesTheSameInPieces) {
  const std::string& input = GetParam().input;
  // The cut is capped at 40 so the 10000-byte row does not make the loop quadratic. A step of the
  // input's size sends the rest as one piece.
  for (std::size_t cut = 0; cut <= std::min<std::size_t>(input.size(), 40); ++cut) {
    ASSERT_EQ(inPieces(input, cut, input.size()), GetParam().expected) << "cut at " << cut;
    ASSERT_EQ(inPieces(input, cut, 1), GetParam().expected) << "bytes from " << cut;
  }
}

TEST(LineBreaks, InPiecesMatchesTheWholeOnAllShortStrings) {
  forEveryShortString("a\r\n", [](const std::string& s) {
    for (std::size_t cut = 0; cut <= s.size(); ++cut)
      ASSERT_EQ(inPieces(s, cut, 2), referenceLineBreaks(s)) << printable(s) << " cut at " << cut;
  });
}

TEST(LineBreaks, ReturnsTheSameBufferWhenNothingChanges) {
  std::string text;
  // The s literal keeps the NUL; each copy is 15 bytes, 3000 in all. That is long enough to sit on
  // the heap, so a reused buffer shows as an equal pointer.
  for (int i = 0; i < 200; ++i) text += "line\0with NUL\r\n"s;
  const std::string copy = text;
  const char* buffer = text.data();
  const std::string result = normalizeLineBreaks(std::move(text));
  EXPECT_EQ(result.data(), buffer);
  EXPECT_EQ(result, copy);
}

}  // namespace
