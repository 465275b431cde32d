// The road from a record's text to its tree, as every front end takes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/messages.h"
#include "core/record.h"
#include "rawtext/editortext.h"

namespace {

using tarq::RecordText;
using tarq::rawtext::Encoding;

TEST(DecodeRecord, GivesTheTreeOfTheText) {
  tarq::XmlDocument document;
  const tarq::DecodedRecord record = tarq::decodeRecord(document, {"<L><C103>ABC</C103><C105/></L>", Encoding::Utf8});
  ASSERT_TRUE(record.parsed());
  const tarq::LabelTree& tree = record.tree;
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
  EXPECT_EQ(tarq::decodeRecord(document, {utf8, Encoding::Latin1}).tree.valueCaption(0), "caf\xC3\xA9");
}

TEST(DecodeRecord, FailuresAndTheirMessages) {
  tarq::XmlDocument document;
  tarq::decodeRecord(document, {"<L/>", Encoding::Utf8});
  using Kind = tarq::Failure::Kind;
  struct Case {
    RecordText text;
    Kind kind;
    std::string reason;
    int line;
    int column;
    std::string message;  // the error box's, full stop included
    bool documentKept;    // a failure before the parse leaves the document as it was
  } table[] = {
      {{"", Encoding::Utf8}, Kind::NothingToParse, "Please load a file to parse.", 0, 0,
       "Please load a file to parse.", true},
      {{"<L>\xE2\x82\xAC</L>", Encoding::Latin1}, Kind::Other,
       "Line 1 holds the character \"\xE2\x82\xAC\" (U+20AC), which the text's encoding ISO-8859-1 cannot hold", 0, 0,
       "Line 1 holds the character \"\xE2\x82\xAC\" (U+20AC), which the text's encoding ISO-8859-1 cannot hold.", true},
      {{"<L>\r\n<C103>x</C104>", Encoding::Utf8}, Kind::NotWellFormed,
       "Opening and ending tag mismatch: C103 line 2 and C104", 2, 15,
       "Opening and ending tag mismatch: C103 line 2 and C104\r\nLine: 2\r\n<C103>x</C104>.", false},
      // A reason of the program's own: the line it names, no column.
      {{"<L>\r\n<!-- open", Encoding::Utf8}, Kind::NotWellFormed, "The comment is not closed before the end of the text",
       2, 0, "The comment is not closed before the end of the text\r\nLine: 2\r\n<!-- open.", false},
  };
  for (const Case& c : table) {
    const tarq::DecodedRecord record = tarq::decodeRecord(document, c.text);
    ASSERT_FALSE(record.parsed()) << "decoded: " << c.text.utf8;
    EXPECT_TRUE(record.tree.isEmpty());
    const tarq::Failure& f = *record.failure;
    EXPECT_EQ(f.kind, c.kind) << c.reason;
    EXPECT_EQ(f.reason, c.reason);
    EXPECT_EQ(f.line, c.line) << c.reason;
    EXPECT_EQ(f.column, c.column) << c.reason;
    EXPECT_EQ(f.message, c.message);
    EXPECT_EQ(!document.isEmpty(), c.documentKept) << c.message;
    if (document.isEmpty()) tarq::decodeRecord(document, {"<L/>", Encoding::Utf8});
  }
}

// Whatever a command throws becomes what the user is shown; nothing is left to end the program.
TEST(FailureOf, TakesEveryKindOfException) {
  struct NotAStdException {};
  EXPECT_EQ(tarq::failureOf(std::make_exception_ptr(NotAStdException{})).message,
            std::string(tarq::kUnknownFailure) + ".");
  EXPECT_EQ(tarq::failureOf(std::make_exception_ptr(42)).kind, tarq::Failure::Kind::Other);
  EXPECT_EQ(tarq::failureOf(std::make_exception_ptr(std::runtime_error("Disk full"))).message, "Disk full.");
  const tarq::Failure parse = tarq::failureOf(std::make_exception_ptr(tarq::XmlParseError("Bad", 3, "<a>", 7)));
  EXPECT_EQ(parse.kind, tarq::Failure::Kind::NotWellFormed);
  EXPECT_EQ(parse.line, 3);
  EXPECT_EQ(parse.column, 7);
  EXPECT_EQ(parse.message, "Bad\r\nLine: 3\r\n<a>.");
  tarq::Failure thrown;
  thrown.reason = "As it was";
  thrown.line = 9;
  const tarq::Failure caught = tarq::failureOf(std::make_exception_ptr(thrown));
  EXPECT_EQ(caught.reason, "As it was");
  EXPECT_EQ(caught.line, 9);
}

}  // namespace
