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
// t text, r reference, g tag, a b attribute values, c comment, k CDATA, p instruction,
// e declaration, f h its literals; in an internal subset: u between markup, o comment,
// i instruction, d markup declaration, q s its literals, n parameter reference.
constexpr char kLetters[kSyntaxClasses + 1] = "trgabckpefhuoidqsn";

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
      {"<!DOCTYPE r [<!ENTITY e \"a>b\">]>", "eeeeeeeeeeeeedddddddddddqqqqqdee", Syntax::Text},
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

// Inside a document type's internal subset a comment ends at -->, an instruction at ?>, a
// markup declaration at a '>' outside its literals; the subset itself ends at the first ']'
// outside all of them, and the document type at the '>' after it.
TEST(Syntax, ReadsADocumentTypesInternalSubset) {
  const Case cases[] = {
      {"<!DOCTYPE r [<!-- ] > -->]>t", "eeeeeeeeeeeeeooooooooooooeet", Syntax::Text},
      {"<!DOCTYPE r [<?p ]>?>]>t", "eeeeeeeeeeeeeiiiiiiiieet", Syntax::Text},
      {"<!DOCTYPE r [<!ENTITY e ']>'>]>", "eeeeeeeeeeeeedddddddddddssssdee", Syntax::Text},
      {"<!DOCTYPE r [%pe;<!ELEMENT r %c;><!ENTITY % p \"%\">]>", "eeeeeeeeeeeeennnnddddddddddddnnnddddddddddddddqqqdee",
       Syntax::Text},
      {"<!DOCTYPE r [ % 5%; ]>", "eeeeeeeeeeeeeuuuuuuuee", Syntax::Text},  // '%' that names nothing
      {"<!DOCTYPE r SYSTEM \"a[b\" []>", "eeeeeeeeeeeeeeeeeeefffffeeee", Syntax::Text},
      {"<!DOCTYPE r [\r\n]\r\n>", "eeeeeeeeeeeeeuueeee", Syntax::Text},
      // Left open at the end.
      {"<!DOCTYPE r [", "eeeeeeeeeeeee", Syntax::Subset},
      {"<!DOCTYPE r [<!-- x", "eeeeeeeeeeeeeoooooo", Syntax::SubsetComment},
      {"<!DOCTYPE r [<?p", "eeeeeeeeeeeeeiii", Syntax::SubsetInstruction},
      {"<!DOCTYPE r [<!ENTITY e", "eeeeeeeeeeeeedddddddddd", Syntax::MarkupDeclaration},
      {"<!DOCTYPE r [<!ENTITY e \"x", "eeeeeeeeeeeeedddddddddddqq", Syntax::MarkupDoubleQuoted},
      {"<!DOCTYPE r [<!ENTITY e 'x", "eeeeeeeeeeeeedddddddddddss", Syntax::MarkupSingleQuoted},
      {"<!DOCTYPE r []", "eeeeeeeeeeeeee", Syntax::Declaration},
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
      {" %e; <!ELEMENT", "unnnuddddddddd", Syntax::MarkupDeclaration, Syntax::Subset},
      {"] >t", "eeet", Syntax::Text, Syntax::Subset},
      {"x ]> -->]>", "ooooooooee", Syntax::Text, Syntax::SubsetComment},
      {"x ]>?>]", "iiiiiie", Syntax::Declaration, Syntax::SubsetInstruction},
      {" r ANY>]", "ddddddde", Syntax::Declaration, Syntax::MarkupDeclaration},
      {"a>b'>", "ssssd", Syntax::Subset, Syntax::MarkupSingleQuoted},
      {"]>", "ee", Syntax::Text, Syntax::ParameterReference},  // no line starts in a reference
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
      "<!DOCTYPE r [\r\n<!-- ]>\r\n]> --><?p\r\n]>?>\r\n<!ELEMENT r\r\n(#PCDATA)>\r\n%e;\r\n]\r\n>\r\n<r/>",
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
