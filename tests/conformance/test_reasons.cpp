// Every not-well-formed XML 1.0 case of the W3C suite through the parse road: the reason it
// gives must be in the program's own words, never in the parser's.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/reasons.h"
#include "caseroad.h"
#include "xmlconf.h"

namespace {

using tarq::xmlconf::Case;

// The reason the road of File, Open then Parse XML gives for the file, or nothing when it
// parses. Only the reason: the line text shown with it is the case's own and may hold anything.
std::optional<std::string> reasonFor(const std::string& file) {
  const tarq::DecodedRecord record = tarq::xmlconf::decodedCase(file);
  if (!record.failure) return std::nullopt;
  return record.failure->reason;
}

// What of the reason belongs to the parser rather than to its user, or an empty string.
std::string parsersOwnTerms(const std::string& reason) {
  static const std::vector<std::regex> terms = {
      std::regex(R"(\b(xml|html)[A-Z]\w*)"),  // a function: xmlParseComment, xmlSAX2NotationDecl
      std::regex(R"(\bSAX\b)"), std::regex(R"(internal error)", std::regex::icase), std::regex(R"(\bxmlChar\b)"),
      std::regex(R"(\bXML_[A-Z_]+)"),                      // an option or an error code
      std::regex(R"(\s!$|^\w+ : )"),                       // "no DOCTYPE name !", "ContentDecl : ..."
      std::regex(R"(^([A-Z][a-z]+[A-Z]\w*|[A-Z]{2,}):)"),  // a production: "AttValue:", "ATTLIST:"
      std::regex(R"(\b(SystemLiteral|NmToken|PEReferences?)\b)"),
      std::regex(R"(%%)"),  // a format never filled in
      // A character by a number, which the program names as U+XXXX.
      std::regex(R"(\bChar 0x[0-9A-Fa-f]+|\b[Cc]har value \d+)"),
      std::regex(R"(too big found|Huge input lookup|Memory allocation failed)"),  // limits in its words
  };
  for (const std::regex& term : terms) {
    if (std::smatch found; std::regex_search(reason, found, term)) return found.str();
  }
  return {};
}

TEST(ConformanceReasons, TheParsersTermsAreRecognised) {
  for (const char* internal :
       {"xmlParseComment: invalid xmlChar value 22", "xmlParseDocTypeDecl : no DOCTYPE name !",
        "internal error: xmlParseInternalSubset: error detected in Markup declaration",
        "SAX.xmlSAX2NotationDecl(foo) called while not in subset", "Char 0x16 out of allowed range",
        "PCDATA invalid Char value 22", "AttValue: \" or ' expected", "ATTLIST: no name for Element",
        "SystemLiteral \" or ' expected", "Space required after '%%'", "ContentDecl : Name or '(' expected",
        "Huge input lookup, use XML_PARSE_HUGE", "Char 0x0 out of allowed range", "Comment too big found",
        "CData section too big found", "Memory allocation failed"})
    EXPECT_NE(parsersOwnTerms(internal), "") << internal;
  for (const char* plain :
       {"Opening and ending tag mismatch: C103 line 2 and C104", "The character U+0016 is not allowed in XML",
        "The element C103 is not closed before the end of the text", "Start tag expected, '<' not found",
        "The byte 0xE9 is not a character in US-ASCII, the encoding the text declares",
        "The character U+0000 is not allowed in XML"})
    EXPECT_EQ(parsersOwnTerms(plain), "") << plain;
}

TEST(ConformanceReasons, NoNotWellFormedCaseGivesTheParsersTerms) {
  if (const std::string why = tarq::xmlconf::missing(TARQ_XMLCONF_DIR, "the reasons of the W3C cases"); !why.empty()) {
    if (tarq::xmlconf::required()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  const std::vector<Case> cases = tarq::xmlconf::catalogue(TARQ_XMLCONF_DIR);
  ASSERT_GT(cases.size(), 1500u);
  std::size_t rejected = 0;
  std::size_t inParsersTerms = 0;
  for (const Case& c : cases) {
    if (c.wellFormed) continue;
    const std::optional<std::string> reason = reasonFor(c.path);
    if (!reason) continue;  // the conformance test reports a case accepted
    ++rejected;
    EXPECT_FALSE(reason->empty()) << c.id;
    if (const std::string term = parsersOwnTerms(*reason); !term.empty()) {
      ++inParsersTerms;
      ADD_FAILURE() << c.id << " (" << c.path << "): \"" << *reason << "\" names \"" << term << "\"";
    }
  }
  EXPECT_GT(rejected, 800u);
  std::printf("reasons: %zu not-well-formed cases rejected, %zu in the parser's terms\n", rejected, inParsersTerms);
}

}  // namespace
