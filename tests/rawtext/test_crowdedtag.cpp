#include "rawtext/crowdedtag.h"
#include "rawtext/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarq::rawtext::firstCrowdedTag;
using tarq::rawtext::isAsciiIncompatible;

TEST(IsAsciiIncompatible, NamesTheEncodingsThatWriteLettersAsOtherBytes) {
  for (const char* name : {"UTF-7", "utf-7", "UTF7", "HZ", "HZ-GB-2312", "ISO-2022-JP", "iso-2022-kr", "IBM037",
                           "IBM-037", "ibm500", "CP037", "CP1047", "IBM1140", "CSIBM037", "EBCDIC-US", "ebcdic-cp-us"})
    EXPECT_TRUE(isAsciiIncompatible(name)) << name;
  for (const char* name : {"", "UTF-8", "UTF-16", "ISO-8859-1", "windows-1252", "Shift_JIS", "EUC-JP", "KOI8-R",
                           "IBM437", "CP850", "CP1252", "IBM", "CP", "IBM037X", "GB2312", "BIG5"})
    EXPECT_FALSE(isAsciiIncompatible(name)) << name;
}

std::string tagWith(std::size_t attributes, const char* quote = "\"") {
  std::string tag = "<Label";
  for (std::size_t i = 0; i < attributes; ++i) tag += " a" + std::to_string(i) + "=" + quote + "v" + quote;
  return tag + ">";
}

TEST(FirstCrowdedTag, FindsTheFirstStartTagOverTheLimit) {
  EXPECT_FALSE(firstCrowdedTag(tagWith(3) + "</Label>", 3));
  const auto crowded = firstCrowdedTag("<?xml version='1.0'?>\n<r>\n" + tagWith(4, "'") + "</Label></r>", 3);
  ASSERT_TRUE(crowded);
  EXPECT_EQ(crowded->name, "Label");
  EXPECT_EQ(crowded->attributes, 4u);
  EXPECT_EQ(crowded->line, 3);
  // Quotes outside start tags are no attributes: in text, comments, end tags, instructions.
  EXPECT_FALSE(firstCrowdedTag("<r a='1'>\"\"\"\"''<!-- \"\" ''--><?pi \"\" ''?><![CDATA[\"\"]]></r>", 1));
  // A self-closing tag counts too; a tag left open at the end of the text as well.
  EXPECT_EQ(firstCrowdedTag("<r>" + tagWith(3).replace(tagWith(3).size() - 1, 1, "/>") + "</r>", 2)->attributes, 3u);
  EXPECT_EQ(firstCrowdedTag(tagWith(3).substr(0, tagWith(3).size() - 1), 2)->name, "Label");
}

// The watch clears a text only where no start tag can be over the limit, whatever the pieces:
// it may keep back one that is not (quotes in text), never clear one that is.
TEST(CrowdedTagWatch, ClearsOnlyTextsWithoutACrowdedTag) {
  const std::string manyQuotesInText = "<r>" + std::string(9, '"') + "</r>";
  struct Case {
    std::string text;
    bool clear;
  } table[] = {
      {"<r>" + tagWith(3) + "</Label></r>", true},
      {"<r>" + tagWith(4) + "</Label></r>", false},
      {"<r>" + tagWith(4, "'") + "</Label></r>", false},
      {"<r a='1'>" + tagWith(2) + tagWith(3) + tagWith(1) + "</r>", true},  // quotes spread over tags
      {manyQuotesInText, false},                                            // kept back, not crowded
      {"<r>" + std::string(6, '\'') + "</r>", true},
  };
  for (const Case& c : table) {
    if (c.clear) {
      ASSERT_FALSE(firstCrowdedTag(c.text, 3)) << c.text;
    }
    for (std::size_t step : {std::size_t(1), std::size_t(5), c.text.size()}) {
      tarq::rawtext::CrowdedTagWatch watch(3);
      for (std::size_t at = 0; at < c.text.size(); at += step) watch.feed(std::string_view(c.text).substr(at, step));
      EXPECT_EQ(watch.clear(), c.clear) << c.text << " in pieces of " << step;
    }
  }
}

}  // namespace
