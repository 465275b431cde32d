/*
 * Tests the texts shown when a parse fails. parseFailureMessage joins the reason, "Line: n" and
 * the first forty characters of the failing line, separating them with CR LF. firstCharacters
 * counts UTF-8 characters rather than bytes. withClosingFullStop decides whether a message gets a
 * final stop.
 */
#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/xmldocument.h"

namespace {

TEST(ParseFailureMessage, LaysOutReasonLineAndStartOfLine) {
  const tarq::XmlParseError error("Opening and ending tag mismatch", 7, "<C103>ABC</C104>");
  EXPECT_EQ(tarq::parseFailureMessage(error), "Opening and ending tag mismatch\r\nLine: 7\r\n<C103>ABC</C104>");
}

TEST(ParseFailureMessage, KeepsOnlyFortyCharactersOfTheLine) {
  const std::string longLine(39, 'a');
  // The 39 ASCII bytes plus the two-byte e-acute make exactly 40 characters, so the cut falls
  // between the e-acute and "tail".
  const tarq::XmlParseError error("r", 1, longLine + "\xC3\xA9" + "tail");  // e-acute is the 40th character
  EXPECT_EQ(tarq::parseFailureMessage(error), "r\r\nLine: 1\r\n" + longLine + "\xC3\xA9");
  const tarq::XmlParseError empty("r", 12, "");
  // An empty line still keeps the second CR LF.
  EXPECT_EQ(tarq::parseFailureMessage(empty), "r\r\nLine: 12\r\n");
}

TEST(FirstCharacters, CountsCharactersNotBytes) {
  EXPECT_EQ(tarq::firstCharacters("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 2), "\xE2\x82\xAC\xE2\x82\xAC");
  EXPECT_EQ(tarq::firstCharacters("\xF0\x9F\x98\x80xyz", 2), "\xF0\x9F\x98\x80x");
  // A stray byte, or a sequence cut short, counts as one character.
  EXPECT_EQ(tarq::firstCharacters("\xFF\xFE"
                                  "ab",
                                  3),
            "\xFF\xFE"
            "a");
  // The lead byte of the cut-short sequence counts as one character on its own.
  EXPECT_EQ(tarq::firstCharacters("\xE2\x82", 1), "\xE2");
  EXPECT_EQ(tarq::firstCharacters("abc", 40), "abc");
}

// A stop is 0x2E. Slash (0x2F), the digit 7 (0x37) and the bytes of e-acute are above it and get a
// stop. Bracket (0x29), quote (0x22), space (0x20) and LF (0x0A) are below it and do not.
TEST(WithClosingFullStop, AddsAStopOnlyAfterCharactersThatSortAfterIt) {
  struct Case {
    std::string in, out;
  } table[] = {
      {"Stream write error", "Stream write error."},    {"Ends with a stop.", "Ends with a stop."},
      {"Ends with a bracket)", "Ends with a bracket)"}, {"Ends with a quote\"", "Ends with a quote\""},
      {"Ends with a slash/", "Ends with a slash/."},    {"Ends with a digit 7", "Ends with a digit 7."},
      {"Ends with a space ", "Ends with a space "},     {"Line: 3\r\n", "Line: 3\r\n"},
      {"Ends in \xC3\xA9", "Ends in \xC3\xA9."},        {"", ""},
  };
  for (const Case& c : table) EXPECT_EQ(tarq::withClosingFullStop(c.in), c.out) << c.in;
}

}  // namespace
