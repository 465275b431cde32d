// The road from a record's text to its tree, as every front end takes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record.h"
#include "rawtext/editortext.h"

namespace {

using tarq::RecordText;
using tarq::rawtext::Encoding;

TEST(DecodeRecord, GivesTheTreeOfTheText) {
  tarq::XmlDocument document;
  const tarq::LabelTree tree =
      tarq::decodeRecord(document, {"<L><C103>ABC</C103><C105/></L>", Encoding::Utf8}, nullptr);
  EXPECT_FALSE(document.isEmpty());
  ASSERT_EQ(tree.fieldCount(), 2u);
  EXPECT_EQ(tree.fieldCaption(0), "C103 - Facility Code");
  EXPECT_EQ(tree.valueCaption(0), "ABC");
  EXPECT_EQ(tree.valueCaption(1), "BLANK");
  EXPECT_EQ(tree.count(), 2u);
}

TEST(DecodeRecord, EncodesTheTextBackForTheParser) {
  // The editor shows ISO-8859-1 as UTF-8; the parser gets the byte E9 again.
  const std::string utf8 = "<?xml version='1.0' encoding='ISO-8859-1'?><L><C103>caf\xC3\xA9</C103></L>";
  tarq::XmlDocument document;
  EXPECT_EQ(tarq::decodeRecord(document, {utf8, Encoding::Latin1}, nullptr).valueCaption(0), "caf\xC3\xA9");
}

TEST(DecodeRecord, FailuresAndTheirMessages) {
  tarq::XmlDocument document;
  tarq::decodeRecord(document, {"<L/>", Encoding::Utf8}, nullptr);
  struct Case {
    RecordText text;
    std::string message;
    bool documentKept;  // a failure before the parse leaves the document as it was
  } table[] = {
      {{"", Encoding::Utf8}, "Please load a file to parse.", true},
      {{"<L>\xE2\x82\xAC</L>", Encoding::Latin1},
       "Line 1 holds the character \"\xE2\x82\xAC\" (U+20AC), which the text's encoding ISO-8859-1 cannot hold", true},
      {{"<L>\r\n<C103>x</C104>", Encoding::Utf8},
       "Opening and ending tag mismatch: C103 line 2 and C104\r\nLine: 2\r\n<C103>x</C104>", false},
  };
  for (const Case& c : table) {
    try {
      tarq::decodeRecord(document, c.text, nullptr);
      ADD_FAILURE() << "decoded: " << c.text.utf8;
    } catch (const std::exception& e) {
      EXPECT_EQ(tarq::failureMessage(e), c.message);
    }
    EXPECT_EQ(!document.isEmpty(), c.documentKept) << c.message;
    if (document.isEmpty()) tarq::decodeRecord(document, {"<L/>", Encoding::Utf8}, nullptr);
  }
}

}  // namespace
