#include "rawtext/syntax.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xmlconf.h"

namespace tarq::rawtext {
namespace {

// One letter a class, so a case reads as the text's picture.
constexpr char kLetters[kSyntaxClasses + 1] = "trgabckpefh";

std::string picture(const std::vector<Syntax>& classes) {
  std::string out;
  for (Syntax c : classes) out += kLetters[static_cast<int>(c)];
  return out;
}

std::string classesOf(std::string_view text, Syntax from = Syntax::Text, Syntax* ends = nullptr) {
  std::vector<Syntax> classes(text.size());
  const Syntax end = classifySyntax(text, from, classes.data());
  if (ends) *ends = end;
  return picture(classes);
}

struct Case {
  std::string_view text;
  std::string_view classes;
  Syntax ends;
  Syntax from = Syntax::Text;
};

void expectClasses(const Case& c) {
  Syntax ends = Syntax::Text;
  EXPECT_EQ(classesOf(c.text, c.from, &ends), c.classes) << c.text;
  EXPECT_EQ(ends, c.ends) << c.text;
}

TEST(Syntax, ClassifiesEveryKindOfMarkup) {
  const Case cases[] = {
      {"<a b=\"x>y\">t</a>", "gggggaaaaagtgggg", Syntax::Text},
      {"<a b='x\"y'>", "gggggbbbbbg", Syntax::Text},
      {"&amp; &#10; &#x1F; & &1; &a", "rrrrrtrrrrrtrrrrrrttttttttt", Syntax::Text},
      {"a&b;c&#;&#x;&.a;", "trrrtttttttttttt", Syntax::Text},
      {"<!-- a > b -->x", "cccccccccccccct", Syntax::Text},
      {"<!-->x-->y", "ccccccccct", Syntax::Text},
      {"<!---->y", "ccccccct", Syntax::Text},
      {"<![CDATA[ <a>&amp; ]]>z", "kkkkkkkkkkkkkkkkkkkkkkt", Syntax::Text},
      {"<?xml version=\"1.0\"?>t", "pppppppppppppppppppppt", Syntax::Text},
      {"<!DOCTYPE r [<!ENTITY e \"a>b\">]>", "eeeeeeeeeeeeeeeeeeeeeeeefffffett", Syntax::Text},
      {"<!ENTITY e 'a\"b'>", "eeeeeeeeeeehhhhhe", Syntax::Text},
      {"</a\r\n>", "gggggg", Syntax::Text},
      // Left open at the end: the text ends inside the construct.
      {"<!-- open\r\n", "ccccccccccc", Syntax::Comment},
      {"<a b=\"open\r\n", "gggggaaaaaaa", Syntax::DoubleQuoted},
      {"<a\r\n", "gggg", Syntax::Tag},
      {"<![CDATA[x]]", "kkkkkkkkkkkk", Syntax::CData},
      {"<?pi ?", "pppppp", Syntax::Instruction},
      {"<!DOCTYPE r", "eeeeeeeeeee", Syntax::Declaration},
      {"<!ENTITY e 'a", "eeeeeeeeeeehh", Syntax::DeclarationSingleQuoted},
      {"", "", Syntax::Text},
  };
  for (const Case& c : cases) expectClasses(c);
}

TEST(Syntax, GoesOnInTheConstructItStartsIn) {
  const Case cases[] = {
      {"still --> <a>", "ccccccccctggg", Syntax::Text, Syntax::Comment},
      {"x]]>y", "kkkkt", Syntax::Text, Syntax::CData},
      {"x?>y", "pppt", Syntax::Text, Syntax::Instruction},
      {" b=\"c\">t", "gggaaagt", Syntax::Text, Syntax::Tag},
      {"v\">", "aag", Syntax::Text, Syntax::DoubleQuoted},
  };
  for (const Case& c : cases) expectClasses(c);
}

// Where each line starts: after LF, after CR LF, after a lone CR.
std::vector<std::size_t> lineStarts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) starts.push_back(i + 1);
  }
  return starts;
}

// Colouring a line from the class of the line break before it gives what colouring the
// whole text gives: the editor colours only the lines it shows, from wherever it stopped.
void expectSameLineByLine(std::string_view text, const std::string& name) {
  std::vector<Syntax> whole(text.size());
  classifySyntax(text, Syntax::Text, whole.data());
  std::vector<Syntax> byLine(text.size());
  const std::vector<std::size_t> starts = lineStarts(text);
  for (std::size_t l = 0; l < starts.size(); ++l) {
    const std::size_t start = starts[l], end = l + 1 < starts.size() ? starts[l + 1] : text.size();
    const Syntax from = start == 0 ? Syntax::Text : byLine[start - 1];
    classifySyntax(text.substr(start, end - start), from, byLine.data() + start);
  }
  ASSERT_EQ(picture(byLine), picture(whole)) << name;
}

TEST(Syntax, ALineIsColouredFromTheLineBreakBeforeIt) {
  const std::string_view texts[] = {
      "<a>\r\n<!-- one\r\ntwo -->\r\n<b c=\"x\r\ny\"\r\n>&amp;</b>\r\n<![CDATA[\r\n]]>\r\n<?p\r\n?>\r\n",
      "<!DOCTYPE r [\n<!ENTITY e 'a\nb'>\n<!-- c\n-->\n]>\r<r/>\r",
  };
  for (std::string_view text : texts) expectSameLineByLine(text, std::string(text));
}

TEST(Syntax, EveryW3CCaseColoursTheSameLineByLine) {
  if (const std::string why = xmlconf::missing(TARQ_XMLCONF_DIR, "colouring the W3C cases"); !why.empty()) {
    if (xmlconf::required()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  const std::vector<xmlconf::Case> cases = xmlconf::catalogue(TARQ_XMLCONF_DIR);
  ASSERT_GT(cases.size(), 1000u);
  for (const xmlconf::Case& c : cases) {
    std::ifstream in(c.path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    expectSameLineByLine(bytes.str(), c.id);
  }
}

}  // namespace
}  // namespace tarq::rawtext
