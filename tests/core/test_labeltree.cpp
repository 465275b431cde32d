/*
 * Tests the caption model that LabelTree builds from a parsed XmlDocument. The root caption is the
 * document element's name. Every child of the root becomes a field captioned "name - description",
 * with the description taken from the field dictionary. A value caption is the child's text,
 * "BLANK" when that text is empty or blank, and "ERROR" when the child holds an element. The tree
 * keeps its own copies, so reloading the document afterwards leaves it unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/labeltree.h"
#include "core/xmldocument.h"

namespace {

using tarq::LabelTree;
using tarq::ValueKind;

// loadFromBytes throws XmlParseError on text that is not well formed, so this helper is only given
// well-formed text.
LabelTree build(const std::string& text) {
  tarq::XmlDocument document;
  document.loadFromBytes(text);
  return LabelTree(document);
}

TEST(LabelTree, OneFieldWithItsDescriptionAndValue) {
  const LabelTree tree = build("<label><C103>ABC</C103></label>");
  EXPECT_EQ(tree.rootCaption(), "label");
  ASSERT_EQ(tree.fieldCount(), 1u);
  EXPECT_EQ(tree.fieldCaption(0), "C103 - Facility Code");
  EXPECT_EQ(tree.valueCaption(0), "ABC");
  EXPECT_EQ(tree.valueKind(0), ValueKind::Text);
  EXPECT_EQ(tree.count(), 1u);
}

TEST(LabelTree, EveryChildIsAFieldAndCounted) {
  const LabelTree tree = build(
      "<label id='7'><companyCode>TQ</companyCode><c103/><G><C103>x</C103></G><!--note-->"
      "text<C999>  </C999></label>");
  // The id attribute yields no field. Comment and text nodes do appear as fields, captioned with
  // their node names.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"companyCode - Company Code", "TQ"}, {"c103 - Not Defined", "BLANK"}, {"G - Not Defined", "ERROR"},
      {"#comment - Not Defined", "note"},   {"#text - Not Defined", "text"}, {"C999 - Not Defined", "BLANK"},
  };
  ASSERT_EQ(tree.fieldCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tree.fieldCaption(i), expected[i].first);
    EXPECT_EQ(tree.valueCaption(i), expected[i].second);
  }
  EXPECT_EQ(tree.count(), expected.size());
}

// count and fieldCount leave out the root, so an empty element gives zero even though the tree is
// not empty.
TEST(LabelTree, RootAloneForAnEmptyElement) {
  const LabelTree tree = build("<label/>");
  EXPECT_FALSE(tree.isEmpty());
  EXPECT_EQ(tree.rootCaption(), "label");
  EXPECT_EQ(tree.fieldCount(), 0u);
  EXPECT_EQ(tree.count(), 0u);
}

TEST(LabelTree, OutlivesTheDocumentItCameFrom) {
  tarq::XmlDocument document;
  document.loadFromBytes("<label><C104>2024</C104></label>");
  const LabelTree tree = LabelTree(document);
  // The failed reload throws, yet the tree's captions still read as they did before.
  EXPECT_THROW(document.loadFromBytes("broken"), tarq::XmlParseError);
  EXPECT_EQ(tree.fieldCaption(0), "C104 - Manufactured Timestamp");
  EXPECT_EQ(tree.valueCaption(0), "2024");
}

TEST(LabelTree, EmptyDocumentGivesAnEmptyTree) {
  const tarq::XmlDocument document;
  const LabelTree tree = LabelTree(document);
  EXPECT_TRUE(tree.isEmpty());
  EXPECT_EQ(tree.count(), 0u);
}

}  // namespace
