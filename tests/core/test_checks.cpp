// The record checks and the place of each field in the editor's text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/checks.h"
#include "core/fielddictionary.h"
#include "core/record.h"
#include "rawtext/editortext.h"

namespace {

using tarq::Finding;
using tarq::LabelTree;
using tarq::TextPosition;

// The road from a file's bytes, as File, Open takes it.
LabelTree decoded(const std::string& fileBytes) {
  // The bytes become the editor's UTF-8 text and the encoding found for it, and decodeRecord gets
  // both; only the tree is returned, so a failure is dropped here.
  const tarq::rawtext::EditorText text = tarq::rawtext::fromFileBytes(fileBytes);
  tarq::XmlDocument document;
  return tarq::decodeRecord(document, {text.utf8, text.encoding}).tree;
}

// One finding as a user reads it; the defaulted == compares field, check and text together, so a
// table row matches only when all three agree.
struct Shown {
  std::string field;
  std::string check;
  std::string text;
  bool operator==(const Shown&) const = default;
};

// Found by argument-dependent lookup, it lets gtest print a Shown readably when an expectation
// fails.
void PrintTo(const Shown& s, std::ostream* os) { *os << s.field << " [" << s.check << "] " << s.text; }

std::vector<Shown> findings(const std::string& record) {
  const LabelTree tree = decoded(record);
  std::vector<Shown> out;
  // Findings keep the order the tree lists them in, so the expected vectors must follow that
  // order, as the C311 row shows: must-be-blank before structure.
  for (const Finding& f : tree.findings())
    out.push_back(
        {std::string(tree.fieldName(f.field)), std::string(tarq::checkName(f.check)), tarq::findingText(tree, f)});
  return out;
}

std::string label(const std::string& children) { return "<Label>\n" + children + "</Label>\n"; }

// Each row lists every finding its children should give; near misses such as blanks of spaces, a
// CDATA value or a comment must give none.
TEST(Checks, EachCheckWithItsHitsAndNearMisses) {
  struct Case {
    const char* name;
    std::string children;
    std::vector<Shown> expected;
  } table[] = {
      {"must-be-blank holds a value",
       "<C312>x</C312>\n",
       {{"C312", "must-be-blank", "C312 must be blank but holds \"x\""}}},
      {"must-be-blank with a long value is cut short",
       "<C212>abcdefghijklmnopqrstuvwxyz</C212>\n",
       {{"C212", "must-be-blank", "C212 must be blank but holds \"abcdefghijklmnopqrst\xE2\x80\xA6\""}}},
      {"must-be-blank holds markup",
       "<C311><a/></C311>\n",
       {{"C311", "must-be-blank", "C311 must be blank but holds markup"},
        {"C311", "structure", "C311 holds markup, not one value"}}},
      {"blank is no finding", "<C312/>\n<C314>  </C314>\n<C311></C311>\n", {}},
      {"lower case", "<c103>x</c103>\n", {{"c103", "unknown-code", "c103 is not a known code; did you mean C103?"}}},
      {"a namespace prefix",
       "<lbl:C103 xmlns:lbl='urn:x'>x</lbl:C103>\n",
       {{"lbl:C103", "unknown-code", "lbl:C103 is not a known code; did you mean C103?"}}},
      {"a letter for a digit",
       "<C1O3>x</C1O3>\n",
       {{"C1O3", "unknown-code", "C1O3 is not a known code; did you mean C103?"}}},
      {"a character added",
       "<C1033>x</C1033>\n",
       {{"C1033", "unknown-code", "C1033 is not a known code; did you mean C103?"}}},
      {"a character dropped",
       "<companyCod>x</companyCod>\n",
       {{"companyCod", "unknown-code", "companyCod is not a known code; did you mean companyCode?"}}},
      {"two codes as near: no suggestion", "<C121>x</C121>\n", {{"C121", "unknown-code", "C121 is not a known code"}}},
      {"nothing near", "<X900>x</X900>\n", {{"X900", "unknown-code", "X900 is not a known code"}}},
      {"structure", "<C105><y>2024</y></C105>\n", {{"C105", "structure", "C105 holds markup, not one value"}}},
      {"a text and a comment are structure too",
       "<C105>x<!-- y --></C105>\n",
       {{"C105", "structure", "C105 holds markup, not one value"}}},
      {"a CDATA value is one value", "<C105><![CDATA[x < y]]></C105>\n", {}},
      {"duplicate code",
       "<C103>a</C103>\n<C104/>\n<C103>b</C103>\n<C103>c</C103>\n",
       {{"C103", "duplicate-code", "C103 is given again; the first one is on line 2"},
        {"C103", "duplicate-code", "C103 is given again; the first one is on line 2"}}},
      {"the same name in another case is no duplicate",
       "<C103>a</C103>\n<c103>b</c103>\n",
       {{"c103", "unknown-code", "c103 is not a known code; did you mean C103?"}}},
      {"stray text",
       "stray words\n<C103>a</C103>\n",
       {{"#text", "stray-text", "Text directly in the record: \"stray words\""}}},
      {"stray CDATA",
       "<![CDATA[raw]]>\n",
       {{"#cdata-section", "stray-text", "A CDATA section directly in the record: \"raw\""}}},
      {"comments and processing instructions are no finding", "<!-- note -->\n<?pi data?>\n", {}},
  };
  for (const Case& c : table) EXPECT_EQ(findings(label(c.children)), c.expected) << c.name;
}

TEST(Checks, ACleanRecordOfEveryCodeHasNoFinding) {
  const char* codes[] = {"companyCode", "cidNumber"};
  // Appended piece by piece: GCC 12 at -O3 takes a chain of + on strings for an overlapping copy.
  std::string children;
  for (const char* code : codes) children.append("<").append(code).append(">v</").append(code).append(">\n");
  for (int group = 1; group <= 3; ++group) {
    // n runs from 3 to 20, 17 or 16 by group: 18, 15 and 14 codes, which with the two named ones
    // make the 49 fields counted below.
    const int last = group == 1 ? 20 : group == 2 ? 17 : 16;
    for (int n = 3; n <= last; ++n) {
      char code[16];
      // The %02d pads the number, so group 1 and n 3 give C103.
      std::snprintf(code, sizeof code, "C%d%02d", group, n);
      // Dereferenced without a check, so every generated code must be in the field dictionary; a
      // must-be-blank one is written empty so it gives no finding.
      const bool blank = tarq::lookupField(code)->mustBeBlank;
      children.append("<").append(code);
      if (blank) {
        children.append("/>\n");
      } else {
        children.append(">v</").append(code).append(">\n");
      }
    }
  }
  const LabelTree tree = decoded(label(children));
  EXPECT_EQ(tree.fieldCount(), 49u);
  // gtest streams this message only when the expectation fails, that is when findings exist, so
  // front() is never taken from an empty list.
  EXPECT_TRUE(tree.findings().empty()) << tarq::findingText(tree, tree.findings().front());
}

TEST(Positions, LineAndColumnOfEachKindOfChild) {
  // The ]> in the DOCTYPE's comment and the > in the root's attribute must not end those
  // constructs for the locator; the reference &e; becomes a field named e.
  const LabelTree tree = decoded(
      "<?xml version='1.0'?>\n<!DOCTYPE Label [<!ENTITY e 'x'><!-- ]> -->]>\n<Label a='>'>\n"
      "  <C103\n    a='1'>x</C103><!-- c --><?pi d?>\n\t  text &amp; more<![CDATA[d]]>&e;<C104/>\n</Label>");
  const std::vector<std::pair<std::string, TextPosition>> expected = {
      {"C103", {4, 3}},  // a start tag over two lines: the line of its "<"
      {"#comment", {5, 19}},
      {"pi", {5, 29}},
      {"#text", {6, 4}},  // text: its first character that is not blank
      {"#cdata-section", {6, 19}},
      {"e", {6, 32}},
      {"C104", {6, 35}},
  };
  ASSERT_EQ(tree.fieldCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tree.fieldName(i), expected[i].first);
    EXPECT_EQ(tree.position(i), expected[i].second) << expected[i].first;
  }
}

TEST(Positions, AreThoseOfTheEditorsTextWhateverTheFilesLineBreaksAndEncoding) {
  const std::string lf = "<L>\n<C103>\xC3\xA9</C103> <C104/>\n</L>";
  std::string crlf, cr, utf16("\xFF\xFE", 2);
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
    cr += c == '\n' ? '\r' : c;
  }
  // UTF-16 low byte first after its byte order mark; the loop also sees the literal's terminating
  // zero, which the break drops.
  for (const char16_t u : u"<L>\n<C103>\u00E9</C103> <C104/>\n</L>") {
    if (u == 0) break;
    utf16 += static_cast<char>(u & 0xFF);
    utf16 += static_cast<char>(u >> 8);
  }
  const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><L>\n<C103>\xE9</C103> <C104/>\n</L>";
  for (const std::string& file : {lf, crlf, cr, utf16, latin1}) {
    const LabelTree tree = decoded(file);
    ASSERT_EQ(tree.fieldCount(), 2u);
    EXPECT_EQ(tree.position(0), (TextPosition{2, 1}));
    EXPECT_EQ(tree.position(1), (TextPosition{2, 16})) << "columns count characters, not bytes";
  }
}

}  // namespace
