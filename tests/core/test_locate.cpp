// The core's readings of a record's text through the one scanner: where each child of the
// document element starts, and where a comment or CDATA section the text leaves open began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/childplaces.h"
#include "core/locate.h"
#include "core/xmldocument.h"
#include "refusal.h"

namespace tarq {
// Positions print as line:column in the failures (found by argument-dependent lookup).
void PrintTo(const TextPosition& p, std::ostream* os) { *os << p.line << ":" << p.column; }
}  // namespace tarq

namespace {

using tarq::TextPosition;

std::size_t childrenOf(const std::string& text) {
  tarq::XmlDocument document;
  document.loadFromBytes(text);
  return document.content()->childCount();
}

struct Placed {
  const char* name;
  std::string text;
  std::vector<TextPosition> positions;
};

// Each text parses, and the parser's children are found where they start.
TEST(Locate, FindsEachChildWhereItStarts) {
  const Placed table[] = {
      {"every kind of child",
       "<L><!-- c --> &lt;t &amp; u<![CDATA[d]]><?p x?>&#32;&#x9;v<C103\r\n a='>'/></L>",
       {{1, 4}, {1, 15}, {1, 28}, {1, 41}, {1, 58}, {1, 59}}},
      {"columns count characters; lines end at CR LF",
       "<L>\r\n  <C103>\xC3\xA9</C103> <C104/>\r\n</L>",
       {{2, 3}, {2, 18}}},
      {"a reference to a character that is blank starts no text", "<L>&#10;&#x20; x</L>", {{1, 16}}},
      {"children of children are not counted", "<L><G><C103>x</C103><!-- in --><?p?></G>tail</L>", {{1, 4}, {1, 41}}},
      {"an entity's content stays behind its reference",
       "<!DOCTYPE L [<!ENTITY e '<C105>x</C105>'>]><L>&e;<C103/></L>",
       {{1, 47}, {1, 50}}},
      {"a byte order mark is a character of the first line", "\xEF\xBB\xBF<L><C103/></L>", {{1, 5}}},
      // Inside a document type's internal subset a comment ends at -->, an instruction at ?>,
      // a literal at its quote; none of the "]>" or "<" in them end the subset or open a child.
      {"an internal subset with markup in its comments, instructions and literals",
       "<?xml version='1.0'?>\r\n<!DOCTYPE L [\r\n<!-- ]> <L> -->\r\n<?pi ]> <a>?>\r\n"
       "<!ENTITY e '<x/>]>'>\r\n<!ATTLIST L a CDATA \"]>\">\r\n<!ENTITY % pe '<!ENTITY f "
       "\"]>\">'>%pe;\r\n]>\r\n<L>\r\n<C103>x</C103>&e;\r\n</L>",
       {{10, 1}, {10, 15}}},
      {"the document type's literals", "<!DOCTYPE L SYSTEM \"a]>[\" [<!ENTITY e 'x'>]><L><C103/></L>", {{1, 48}}},
  };
  for (const Placed& c : table) {
    const std::vector<TextPosition> found = tarq::locateChildren(c.text, childrenOf(c.text));
    EXPECT_EQ(found, c.positions) << c.name;
    // The parser's own places, taken while it reads the text, are the same.
    tarq::XmlDocument document;
    EXPECT_EQ(tarq::positionsAt(c.text, document.loadFromBytes(c.text)), c.positions) << c.name << ", as parsed";
  }
}

// The parser's places are byte offsets of the text it read: a text it decodes from another
// encoding gives none (the editor's UTF-8 text is read again for them).
TEST(Locate, TakesTheParsersPlacesOnlyFromUtf8Text) {
  tarq::XmlDocument document;
  EXPECT_TRUE(document.loadFromBytes("<?xml version='1.0' encoding='ISO-8859-1'?><L>\xE9<C103/></L>").empty());
  EXPECT_EQ(document.loadFromBytes("<L>x<C103/></L>"), (std::vector<std::uint32_t>{3, 4}));
  EXPECT_THROW(document.loadFromBytes("<L><C103></L>"), tarq::XmlParseError);
}

// Where the parser's places are missing or of other bytes than the editor's, the editor's
// text is read again for them.
TEST(Locate, ChildPositionsFallBackToTheScanner) {
  const std::string text = "<L>\r\n<C103/><C104/></L>";
  const std::vector<TextPosition> expected = {{2, 1}, {2, 8}};
  EXPECT_EQ(tarq::childPositions(text, {5, 12}, true, 2), expected);
  EXPECT_EQ(tarq::childPositions(text, {}, true, 2), expected);
  EXPECT_EQ(tarq::childPositions(text, {0, 1}, false, 2), expected) << "offsets of other bytes";
  EXPECT_EQ(tarq::childPositions(text, {5}, true, 2), expected) << "one start missing";
}

TEST(Locate, StartOfTextSkipsWhiteSpaceAndReferencesToIt) {
  const struct {
    std::string text;
    std::size_t from, start;
  } table[] = {
      {"  x", 0, 2},   {"\r\n&#32;&#x9;x", 0, 12}, {"&#33;", 0, 0}, {"&#32", 0, 0},
      {"&amp;", 0, 0}, {" &#10;", 0, 6},           {"ab", 1, 1},    {"", 0, 0},
  };
  for (const auto& c : table) EXPECT_EQ(tarq::startOfText(c.text, c.from), c.start) << c.text;
}

// A count other than the parser's gives no positions rather than wrong ones.
TEST(Locate, GivesNothingWhenTheCountDisagrees) {
  const std::string text = "<L><C103/>text<!-- c --></L>";
  ASSERT_EQ(childrenOf(text), 3u);
  EXPECT_EQ(tarq::locateChildren(text, 3).size(), 3u);
  EXPECT_TRUE(tarq::locateChildren(text, 2).empty());
  EXPECT_TRUE(tarq::locateChildren(text, 4).empty());
  EXPECT_TRUE(tarq::locateChildren("<L/>", 0).empty());
  // Text that is not well-formed never makes it fail.
  for (const char* broken : {"", "<", "text<L>", "<L>&e", "<!DOCTYPE L [<!-- ", "</L>", "<L><C103 a='", "<L>]]>"}) {
    EXPECT_NO_THROW(tarq::locateChildren(broken, 1)) << broken;
  }
}

TEST(Unclosed, NamesTheLineWhereTheConstructLeftOpenBegan) {
  const tarq::recordtest::Refusal table[] = {
      {"a comment opener inside a CDATA section is text", "<L>\n<!-- a -->\n<![CDATA[ <!-- ]]>\n<!-- open\n\n",
       "The comment is not closed before the end of the text", 4},
      {"a CDATA opener inside a comment is comment", "<L>\n<!-- <![CDATA[ -->\n<C103><![CDATA[x\n\n",
       "The CDATA section is not closed before the end of the text", 3},
      {"a comment in the internal subset", "<!DOCTYPE L [\n<!ENTITY e '<!--'>\n<!-- open\n]>\n<L/>\n",
       "The comment is not closed before the end of the text", 3},
  };
  for (const auto& c : table) tarq::recordtest::expectRefused(c);
}

}  // namespace
