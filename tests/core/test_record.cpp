// The road from a record's text to its tree, as every front end takes it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/record.h"
#include "rawtext/editortext.h"
#include "recordsummary.h"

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
      {{"", Encoding::Utf8},
       Kind::NothingToParse,
       "Please load a file to parse.",
       0,
       0,
       "Please load a file to parse.",
       true},
      {{"<L>\xE2\x82\xAC</L>", Encoding::Latin1},
       Kind::Other,
       "Line 1 holds the character \"\xE2\x82\xAC\" (U+20AC), which the text's encoding ISO-8859-1 cannot hold",
       0,
       0,
       "Line 1 holds the character \"\xE2\x82\xAC\" (U+20AC), which the text's encoding ISO-8859-1 cannot hold.",
       true},
      {{"<L>\r\n<C103>x</C104>", Encoding::Utf8},
       Kind::NotWellFormed,
       "Opening and ending tag mismatch: C103 line 2 and C104",
       2,
       15,
       "Opening and ending tag mismatch: C103 line 2 and C104\r\nLine: 2\r\n<C103>x</C104>.",
       false},
      // A reason of the program's own: the line it names, no column.
      {{"<L>\r\n<!-- open", Encoding::Utf8},
       Kind::NotWellFormed,
       "The comment is not closed before the end of the text",
       2,
       0,
       "The comment is not closed before the end of the text\r\nLine: 2\r\n<!-- open.",
       false},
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

// Refused before the parse: an encoding whose letters are not ASCII bytes, which the editor
// would show other than the parser reads it, and a start tag of too many attributes.
TEST(DecodeRecord, WhatTheParserMustNotBeGivenIsRefusedFirst) {
  const auto attributes = [](int count) {
    std::string tag = "<L>\n<C103";
    for (int i = 0; i < count; ++i) tag += " a" + std::to_string(i) + "='v'";
    return tag + ">x</C103></L>";
  };
  struct Case {
    std::string text;
    std::string reason;
    int line;
  } table[] = {
      {"<?xml version='1.0' encoding='UTF-7'?><L>+ADw-C103+AD4-x+ADw-/C103+AD4-</L>",
       "The encoding UTF-7 is not supported: its letters are not written as ASCII bytes", 1},
      {"<?xml version='1.0' encoding='IBM037'?><L/>",
       "The encoding IBM037 is not supported: its letters are not written as ASCII bytes", 1},
      {"<?xml version='1.0' encoding='HZ-GB-2312'?><L/>",
       "The encoding HZ-GB-2312 is not supported: its letters are not written as ASCII bytes", 1},
      {"\x4C\x6F\xA7\x94\x40\xA5\x85\x99\xA2\x89\x96\x95",
       "The encoding EBCDIC is not supported: its letters are not written as ASCII bytes", 1},
      {attributes(10001), "The element C103 has 10,001 attributes, more than the 10,000 the program reads", 2},
  };
  for (const Case& c : table) {
    tarq::XmlDocument document;
    const tarq::rawtext::EditorText editor = tarq::rawtext::fromFileBytes(c.text);  // as File > Open has it
    const tarq::DecodedRecord record = tarq::decodeRecord(document, {editor.utf8, editor.encoding});
    ASSERT_FALSE(record.parsed()) << c.reason;
    EXPECT_EQ(record.failure->reason, c.reason);
    EXPECT_EQ(record.failure->line, c.line) << c.reason;
  }
  tarq::XmlDocument document;
  const tarq::DecodedRecord most = tarq::decodeRecord(document, {attributes(10000), Encoding::Utf8});
  ASSERT_TRUE(most.parsed()) << most.failure->message;
  EXPECT_EQ(most.tree.fieldCount(), 1u);
}

// The parser's state is kept from one record to the next on a thread; whatever came before, a
// record decodes as a parser that has read nothing would decode it.
TEST(DecodeRecord, ARecordDecodesAlikeWhateverCameBeforeIt) {
  const std::string nested =
      "<!DOCTYPE L [<!ENTITY a 'xxxxxxxxxx'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
      "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>]><L><C103>&c;</C103></L>";
  const RecordText texts[] = {
      {"<L><C103>ABC</C103><C105/><x:C1 xmlns:x='u'>1</x:C1></L>", Encoding::Utf8},
      {"<L xmlns:p='u'><p:C103>open", Encoding::Utf8},    // fails with a namespace and elements open
      {"<p:L><p:C103>1</p:C103></p:L>", Encoding::Utf8},  // its prefix must stay unbound
      {"<L><C103>1</C104></L>", Encoding::Utf8},
      {"<L><C103>1</C103></L>", Encoding::Utf8},
      {"<!DOCTYPE L [<!ENTITY e 'v'>]><L><C103>&e;</C103><C104>&e;</C104></L>", Encoding::Utf8},
      {"<L><C103>&e;</C103></L>", Encoding::Utf8},  // the entity of the record before is not declared here
      {"<?xml version='1.0' encoding='ISO-8859-1'?><L><C103>caf\xC3\xA9</C103></L>", Encoding::Latin1},
      {"<L><C103>a</C103></L>", Encoding::Utf16LE},
      {std::string_view("<L><C103>1</C103></L>\0<", 23), Encoding::Utf8},
      {nested, Encoding::Utf8},  // parsed again with the parser's limits lifted
      {"<L><C103>1</C103></L>", Encoding::Utf8},
      {"", Encoding::Utf8},
      {"<L>\r\n<!-- open", Encoding::Utf8},
      {"<L>\r\n  <C103>x</C103>\r\n  <C103/>\r\n  text <![CDATA[c]]>\r\n</L>", Encoding::Utf8},
  };
  tarq::XmlDocument document;
  for (int round = 0; round < 2; ++round) {
    for (const RecordText& text : texts) {
      const std::string expected = tarq::recordtest::summary(tarq::recordtest::decodedByANewDocument(text));
      EXPECT_EQ(tarq::recordtest::summary(tarq::decodeRecord(document, text)), expected) << text.utf8;
    }
  }
}

// A UTF-8 file without a CR is decoded from its own bytes, not its editor's text: the tree,
// the places, the findings and a failure (its words, line, column and line text) are those of
// the editor's text all the same.
TEST(DecodeRecord, AFilesOwnBytesDecodeAsItsEditorText) {
  const std::string table[] = {
      "<L>\n  <C103>F1</C103>\n\t<C104/>\n  <C103>x\ny</C103> text\n  <C212>v</C212>\n</L>\n",
      "<L>\r\n  <C103>F1</C103>\r\n  <C212>v</C212>\r\n</L>\r\n",
      "<L>\r  <C103>F1</C103>\r  <C212>v</C212>\r</L>",
      "<L>\n  <C103>a\r\nb</C103>\r  <C212>v</C212>\n\r</L>",
      "<?xml version='1.0'?>\n<!-- \xC3\xA9t\xC3\xA9 -->\n<L>\n  \xC3\xA9 "
      "<C103>\xE2\x82\xAC</C103><!--\nc\n--><![CDATA[\nd]]>\n</L>",
      "\xEF\xBB\xBF<L>\n  <C103>x</C103>\n</L>\n",
      "<L>\n  <C103>x</C104>\n</L>\n",
      "<L>\r\n  <C103>x</C104>\r\n</L>\r\n",
      "<L>\r  <C103>x</C104>\r</L>",
      "<L>\n  <C103>a\r\nb</C103>\r  <C104>\n</L>",
      "<L>\n  <C103>\xC3\xA9\xC3\xA9 &undeclared;</C103>\n</L>",
      "<L>\n  <C103>x</C103>\n  <!-- open\n",
      "<L>\n  <C103>\xE9</C103>\n</L>",  // not UTF-8: the editor reads it as windows-1252
      "<L>\n  <C103 a\n/>\n</L>",
      "<L>\n  <C103 a='1'\nb>\n</L>",
      "<L>\n  <C103>x</C103\n",
      "<L>\n  <\n</L>",
      "<L>\n  <C103>x\n",
      "<L>\n",
      "\n",
  };
  tarq::XmlDocument document;
  for (const std::string& bytes : table) {
    const tarq::rawtext::EditorText editor = tarq::rawtext::fromFileBytes(bytes);
    const std::string expected =
        tarq::recordtest::summary(tarq::recordtest::decodedByANewDocument({editor.utf8, editor.encoding}));
    const tarq::rawtext::EditorText own = tarq::rawtext::fromFileBytesForDecoding(bytes);
    const bool kept = bytes.find('\r') == std::string::npos && editor.encoding == Encoding::Utf8;
    EXPECT_EQ(own.utf8, kept ? bytes : editor.utf8) << testing::PrintToString(bytes);
    EXPECT_EQ(tarq::recordtest::summary(tarq::decodeRecord(document, {own.utf8, own.encoding})), expected)
        << testing::PrintToString(bytes);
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
