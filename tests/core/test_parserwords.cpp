/*
 * Checks how libxml2 parse errors are put into the program's own words. Most tests build a
 * ParserFault by hand and compare what parserFaultInWords returns with a fixed table. Each fault
 * gives the error code, the parser's message, a string detail that may be null, and a number.
 * Other tests check codePointName's formatting and readableReason, which cleans the raw message
 * before the lookup. The last test sends real texts through a whole parse, to show that the code
 * and details reach the wording there as they do in the hand-built faults.
 */
#include <gtest/gtest.h>

#include <libxml/xmlerror.h>

#include <optional>
#include <string>

#include "core/parserwords.h"
#include "core/reasons.h"
#include "core/xmldocument.h"
#include "refusal.h"

namespace {

using tarq::ParserFault;
using tarq::parserFaultInWords;

// One row of a parameterised table: the fault handed to parserFaultInWords and the wording
// expected back.
struct WordsCase {
  // Used both as the printed name and as the test-name suffix, so it must be a valid identifier
  // and unique within its suite.
  const char* name;
  // Built with brace order code, message, detail string or nullptr, number; most rows leave the
  // number 0 unless the wording depends on it.
  ParserFault fault;
  std::optional<std::string> words;  // nothing: the parser's message stands
};

// googletest calls this to print a parameter, so a failing row is reported by its name instead of
// as raw bytes.
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

// Empty fixture; it exists only so TEST_P can draw WordsCase rows through GetParam.
class ParserFaultWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ParserFaultWords, SaysTheFaultInTheProgramsWords) {
  // Both sides are optionals, so a row expecting std::nullopt passes only if the function gives no
  // wording at all, not an empty string.
  EXPECT_EQ(parserFaultInWords(GetParam().fault), GetParam().words);
}

// Shared expectations, reused by the hand-built rows and by the end-to-end table below, so both
// must yield exactly the same text.
const std::string kU16 = "The character U+0016 is not allowed in XML";
const std::string kNoMarkup = "The document type holds something that is not a markup declaration";

// The message text, not the code alone, decides the wording. NotUtf8Older and UnnamedInAttribute
// carry XML_ERR_INVALID_CHAR with number 0, yet they are not named U+0000. NulInText, whose
// message is a bare "Char 0x0", is. Where a code point is named, it comes from the number: "Char
// 0x16" with number 22 gives U+0016. The number 0x110000 gets its own sentence instead of a U+
// name. Codes such as XML_ERR_COMMENT_NOT_FINISHED, XML_ERR_INTERNAL_ERROR and XML_ERR_NO_MEMORY
// are matched with their "too big", "Huge input lookup" and allocation messages.
INSTANTIATE_TEST_SUITE_P(
    Characters, ParserFaultWords,
    testing::Values(
        // The code point comes from the error's number, whatever the message calls it.
        WordsCase{"InComment", {XML_ERR_INVALID_CHAR, "xmlParseComment: invalid xmlChar value 22", nullptr, 22}, kU16},
        WordsCase{"InContent", {XML_ERR_INVALID_CHAR, "PCDATA invalid Char value 22", nullptr, 22}, kU16},
        WordsCase{
            "ByReference", {XML_ERR_INVALID_CHAR, "xmlParseCharRef: invalid xmlChar value 22", nullptr, 22}, kU16},
        WordsCase{"AsHex", {XML_ERR_INVALID_CHAR, "Char 0x16 out of allowed range", nullptr, 22}, kU16},
        WordsCase{"NotANoncharacterOnly",
                  {XML_ERR_INVALID_CHAR, "Char 0xFFFE out of allowed range", nullptr, 0xFFFE},
                  "The character U+FFFE is not allowed in XML"},
        WordsCase{"Surrogate",
                  {XML_ERR_INVALID_CHAR, "xmlParseCharRef: invalid xmlChar value 55296", nullptr, 0xD800},
                  "The character U+D800 is not allowed in XML"},
        WordsCase{"BeyondUnicode",
                  {XML_ERR_INVALID_CHAR, "xmlParseCharRef: character reference out of bounds", nullptr, 0x110000},
                  "A character reference names a number beyond U+10FFFF, the last Unicode character"},
        WordsCase{"NulReference",
                  {XML_ERR_INVALID_CHAR, "xmlParseCharRef: invalid xmlChar value 0", nullptr, 0},
                  "The character U+0000 is not allowed in XML"},
        // The parser names a NUL character as a bare number too.
        WordsCase{"NulInText",
                  {XML_ERR_INVALID_CHAR, "Char 0x0 out of allowed range", nullptr, 0},
                  "The character U+0000 is not allowed in XML"},
        // The parser's limits, in the program's words.
        WordsCase{"CommentTooBig",
                  {XML_ERR_COMMENT_NOT_FINISHED, "Comment too big found", nullptr, 0},
                  "A comment is longer than the parser allows"},
        WordsCase{"CDataTooBig",
                  {XML_ERR_CDATA_NOT_FINISHED, "CData section too big found", nullptr, 0},
                  "A CDATA section is longer than the parser allows"},
        WordsCase{"HugeLookup",
                  {XML_ERR_INTERNAL_ERROR, "Huge input lookup", nullptr, 0},
                  "A tag, a declaration or a text without markup is longer than the parser allows"},
        WordsCase{"NameDictionaryFull",
                  {XML_ERR_NO_MEMORY, "Memory allocation failed", nullptr, 0},
                  "The parser ran out of memory; a record with a great many different names does this"},
        WordsCase{
            "NotUtf8Older",
            {XML_ERR_INVALID_CHAR, "Input is not proper UTF-8, indicate encoding !\r\nBytes: 0xE9 0x3C", nullptr, 0},
            "The text holds bytes that are not UTF-8"},
        WordsCase{"NotUtf8Newer",
                  {XML_ERR_INVALID_CHAR, "Incomplete UTF-8 sequence starting with E9", nullptr, 0},
                  "The text holds bytes that are not UTF-8"},
        WordsCase{"UnnamedInAttribute",
                  {XML_ERR_INVALID_CHAR, "invalid character in attribute value", nullptr, 0},
                  "A character in an attribute value is not allowed in XML"},
        WordsCase{"BadDecimalReference",
                  {XML_ERR_INVALID_DEC_CHARREF, "CharRef: invalid decimal value", nullptr, 0},
                  "A character reference &#...; has something other than digits before its ';'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every row has XML_ERR_NAME_REQUIRED, so only the message picks the sentence. Two wordings of the
// start-tag message map to one sentence. The attribute-name and NOTATION messages have no entry
// and expect nullopt, which leaves the parser's own message standing.
INSTANTIATE_TEST_SUITE_P(
    MissingNames, ParserFaultWords,
    testing::Values(WordsCase{"Doctype",
                              {XML_ERR_NAME_REQUIRED, "xmlParseDocTypeDecl : no DOCTYPE name !", nullptr, 0},
                              "The document type declaration has no name after <!DOCTYPE"},
                    WordsCase{"StartTag",
                              {XML_ERR_NAME_REQUIRED, "StartTag: invalid element name", nullptr, 0},
                              "A start tag has no valid element name after '<'"},
                    WordsCase{"StartTagOtherWording",
                              {XML_ERR_NAME_REQUIRED, "xmlParseStartTag: invalid element name", nullptr, 0},
                              "A start tag has no valid element name after '<'"},
                    WordsCase{"ElementDecl",
                              {XML_ERR_NAME_REQUIRED, "xmlParseElementDecl: no name for Element", nullptr, 0},
                              "An element declaration has no element name after <!ELEMENT"},
                    WordsCase{"MixedContent",
                              {XML_ERR_NAME_REQUIRED, "xmlParseElementMixedContentDecl : Name expected", nullptr, 0},
                              "A mixed content model has no element name after '|'"},
                    WordsCase{"AttlistElement",
                              {XML_ERR_NAME_REQUIRED, "ATTLIST: no name for Element", nullptr, 0},
                              "An attribute-list declaration has no element name after <!ATTLIST"},
                    WordsCase{"AttlistAttribute",
                              {XML_ERR_NAME_REQUIRED, "ATTLIST: no name for Attribute", nullptr, 0},
                              "An attribute-list declaration lacks an attribute's name"},
                    WordsCase{"EntityDecl",
                              {XML_ERR_NAME_REQUIRED, "xmlParseEntityDecl: no name", nullptr, 0},
                              "An entity declaration has no entity name after <!ENTITY"},
                    WordsCase{"EntityRef",
                              {XML_ERR_NAME_REQUIRED, "xmlParseEntityRef: no name", nullptr, 0},
                              "An entity reference has no name after '&'"},
                    WordsCase{"PEReference",
                              {XML_ERR_NAME_REQUIRED, "xmlParseStringPEReference: no name", nullptr, 0},
                              "A parameter entity reference has no name after '%'"},
                    WordsCase{"AttributeNamePlain",
                              {XML_ERR_NAME_REQUIRED, "error parsing attribute name", nullptr, 0},
                              std::nullopt},
                    WordsCase{"NotationPlain",
                              {XML_ERR_NAME_REQUIRED, "Name expected in NOTATION declaration", nullptr, 0},
                              std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Several wordings take their name from the detail string rather than from the message. For
// example, detail "JPGformat" becomes "The notation JPGformat ...", and detail "target" names the
// processing instruction. Space-required messages are tidied instead of replaced: the doubled "%%"
// comes back as a single '%', and the stray trailing quote after "NOTATION name" is dropped. The
// DOCTYPE one is turned into the missing-name sentence. "after 'SYSTEM'" has no entry and gives
// nullopt. ContentModelTooDeep pairs a depth message with the unfinished-content code.
INSTANTIATE_TEST_SUITE_P(
    Declarations, ParserFaultWords,
    testing::Values(
        WordsCase{
            "NotAMarkupDeclaration",
            {XML_ERR_INTERNAL_ERROR, "internal error: xmlParseInternalSubset: error detected in Markup declaration",
             "xmlParseInternalSubset: error detected in Markup declaration", 0},
            kNoMarkup},
        WordsCase{"EntityNotClosed",
                  {XML_ERR_ENTITY_NOT_FINISHED, "xmlParseEntityDecl: entity ge not terminated", "ge", 0},
                  "The declaration of the entity ge is not closed by '>'"},
        WordsCase{"EntityValueUnquoted",
                  {XML_ERR_ENTITY_NOT_FINISHED, "EntityValue: \" or ' expected", nullptr, 0},
                  "An entity's value does not start with \" or '"},
        WordsCase{
            "AmpersandInEntityValue",
            {XML_ERR_ENTITY_CHAR_ERROR, "EntityValue: '&' forbidden except for entities references", nullptr, '&'},
            "The character '&' in an entity's value begins no reference"},
        WordsCase{"NotationWithoutIdentifier",
                  {XML_ERR_NOTATION_PROCESSING, "SAX.xmlSAX2NotationDecl(JPGformat) externalID or PublicID missing",
                   "JPGformat", 0},
                  "The notation JPGformat declares neither a SYSTEM nor a PUBLIC identifier"},
        WordsCase{"ElementDeclContent",
                  {XML_ERR_ELEMCONTENT_NOT_STARTED, "xmlParseElementDecl: 'EMPTY', 'ANY' or '(' expected", nullptr, 0},
                  "An element declaration needs EMPTY, ANY or a content model in parentheses"},
        WordsCase{"ContentModelStart",
                  {XML_ERR_ELEMCONTENT_NOT_STARTED, "ContentDecl : Name or '(' expected", nullptr, 0},
                  "A content model needs an element name or '(' here"},
        WordsCase{"MixedSeparators",
                  {XML_ERR_SEPARATOR_REQUIRED, "xmlParseElementChildrenContentDecl : ',' expected", nullptr, ','},
                  "A content model mixes ',' and '|' in one group"},
        // Older releases give a too deep content model the code of an unfinished one.
        WordsCase{
            "ContentModelTooDeep",
            {XML_ERR_ELEMCONTENT_NOT_FINISHED, "xmlParseElementChildrenContentDecl : depth 129 too deep", nullptr, 0},
            "Content models in the document type are nested more deeply than the parser allows"},
        WordsCase{"PiNotClosed",
                  {XML_ERR_PI_NOT_FINISHED, "ParsePI: PI target never end ...", "target", 0},
                  "The processing instruction target is not closed by '?>'"},
        WordsCase{"PiTargetWithoutSpace",
                  {XML_ERR_SPACE_REQUIRED, "ParsePI: PI pitarget space expected", "pitarget", 0},
                  "The processing instruction pitarget needs a space after its target"},
        WordsCase{"PercentUnformatted",
                  {XML_ERR_SPACE_REQUIRED, "Space required after '%%'", nullptr, 0},
                  "Space required after '%'"},
        WordsCase{"NotationNameStrayQuote",
                  {XML_ERR_SPACE_REQUIRED, "Space required after the NOTATION name'", nullptr, 0},
                  "Space required after the NOTATION name"},
        WordsCase{"DoctypeWithoutSpace",
                  {XML_ERR_SPACE_REQUIRED, "Space required after 'DOCTYPE'", nullptr, 0},
                  "The document type declaration has no name after <!DOCTYPE"},
        WordsCase{"SpacePlain", {XML_ERR_SPACE_REQUIRED, "Space required after 'SYSTEM'", nullptr, 0}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Known plain messages, such as a tag mismatch or an undeclared entity, give nullopt. Messages
// under code 0 that no entry knows are still cleaned: a leading "routine:" or "SAX.call(...)"
// prefix is cut, "internal error: xmlFoo : bar" is reduced to its last part, a trailing " !" is
// dropped, and the first letter is capitalised, so "bar" becomes "Bar".
INSTANTIATE_TEST_SUITE_P(
    Plain, ParserFaultWords,
    testing::Values(
        WordsCase{"TagMismatch",
                  {XML_ERR_TAG_NAME_MISMATCH, "Opening and ending tag mismatch: C103 line 2 and C104", "C103", 2},
                  std::nullopt},
        WordsCase{
            "NoStartTag", {XML_ERR_DOCUMENT_EMPTY, "Start tag expected, '<' not found", nullptr, 0}, std::nullopt},
        WordsCase{"ExtraContent",
                  {XML_ERR_DOCUMENT_END, "Extra content at the end of the document", nullptr, 0},
                  std::nullopt},
        WordsCase{"Undeclared", {XML_ERR_UNDECLARED_ENTITY, "Entity 'leak' not defined", "leak", 0}, std::nullopt},
        // A message the table does not know loses the routine that gave it.
        WordsCase{"UnknownRoutine", {0, "xmlParseSomething: odd input here", nullptr, 0}, "Odd input here"},
        WordsCase{"UnknownSaxCall",
                  {0, "SAX.xmlSAX2Something(x) called at the wrong time", nullptr, 0},
                  "Called at the wrong time"},
        WordsCase{"UnknownInternal", {0, "internal error: xmlFoo : bar", nullptr, 0}, "Bar"},
        WordsCase{"Exclaimed", {0, "no name here !", nullptr, 0}, "No name here"}),
    [](const auto& info) { return std::string(info.param.name); });

// Hex digits are upper case and padded to at least four, never cut. For example, 0x16 gives
// U+0016, and 0x1F600 keeps all five digits.
TEST(ParserWords, NamesACodePointWithAtLeastFourUpperCaseDigits) {
  EXPECT_EQ(tarq::codePointName(0x16), "U+0016");
  EXPECT_EQ(tarq::codePointName(0xFFFE), "U+FFFE");
  EXPECT_EQ(tarq::codePointName(0x1F600), "U+1F600");
  EXPECT_EQ(tarq::codePointName(0x10FFFF), "U+10FFFF");
}

// readableReason cleans the message first, then says it in the program's words.
TEST(ParserWords, ReadableReasonUsesTheCodeAndDetails) {
  // The raw message still ends in the parser's newline, and the wording is found only after it is
  // removed. The code and the number 22 are what select U+0016.
  EXPECT_EQ(
      tarq::readableReason("xmlParseComment: invalid xmlChar value 22\n", false, XML_ERR_INVALID_CHAR, nullptr, 22),
      kU16);
  // Called without detail or number, so those two have defaults; the trailing " !" and newline go
  // before the message is matched.
  EXPECT_EQ(tarq::readableReason("xmlParseDocTypeDecl : no DOCTYPE name !\n", false, XML_ERR_NAME_REQUIRED),
            "The document type declaration has no name after <!DOCTYPE");
  // A message with no entry comes back as the cleaned parser message itself, newline gone, rather
  // than as an empty reason.
  EXPECT_EQ(tarq::readableReason("Opening and ending tag mismatch: C103 line 2 and C104\n", false,
                                 XML_ERR_TAG_NAME_MISMATCH, "C103", 2),
            "Opening and ending tag mismatch: C103 line 2 and C104");
}

// The parser's error reaches the words with its code and details, through the whole parse.
TEST(ParserWords, AParseFailureGivesTheProgramsWords) {
  // Each row gives a description, the record text, and the reason the whole parse must refuse it
  // with. A raw 0x16 byte in a comment, in content, and as the reference &#22; must all end in the
  // same U+0016 sentence. The entity and processing-instruction rows show that the names "ge" and
  // "target" reach the wording from a real parse.
  const tarq::recordtest::Refusal table[] = {
      {"control character in a comment", "<L>\n<!-- a\x16z -->\n</L>", kU16},
      {"control character in content", "<L>\n<C103>a\x16z</C103>\n</L>", kU16},
      {"control character by reference", "<L>\n<C103>&#22;</C103>\n</L>", kU16},
      {"astral reference beyond Unicode", "<L>\n<C103>&#x110000;</C103>\n</L>",
       "A character reference names a number beyond U+10FFFF, the last Unicode character"},
      {"document type without a name", "<!DOCTYPE>\n<L/>", "The document type declaration has no name after <!DOCTYPE"},
      {"element in the document type", "<!DOCTYPE L [\n<L/>\n]>\n<L/>", kNoMarkup},
      {"entity declaration left open", "<!DOCTYPE L [\n<!ENTITY ge \"x\"\n]>\n<L/>",
       "The declaration of the entity ge is not closed by '>'"},
      {"notation without identifier", "<!DOCTYPE L [\n<!NOTATION jpg >\n]>\n<L/>",
       "The notation jpg declares neither a SYSTEM nor a PUBLIC identifier"},
      {"processing instruction left open", "<L>\n<?target data\n</L>",
       "The processing instruction target is not closed by '?>'"},
  };
  for (const auto& c : table) tarq::recordtest::expectRefused(c);
}

}  // namespace
