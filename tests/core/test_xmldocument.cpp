#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <optional>
#include <string>
#include <vector>

#include "core/reasons.h"
#include "core/xmldocument.h"
#include "refusal.h"

namespace {

using tarq::NodeKind;
using tarq::XmlContent;
using tarq::XmlDocument;
using tarq::XmlParseError;

std::shared_ptr<const XmlContent> parse(const std::string& text) {
  XmlDocument document;
  document.loadFromBytes(text);
  return document.content();
}

XmlParseError failure(const std::string& text) {
  XmlDocument document;
  try {
    document.loadFromBytes(text);
  } catch (const XmlParseError& e) {
    EXPECT_TRUE(document.isEmpty());
    return e;
  }
  ADD_FAILURE() << "parsed: " << text;
  return XmlParseError("", 0, "");
}

// The value as the tree shows it: the text, "BLANK" for none, "ERROR" for markup.
std::string shown(const XmlContent& content, std::size_t i) {
  const tarq::NodeValue v = content.value(i);
  switch (v.kind) {
    case tarq::ValueKind::Text:
      EXPECT_FALSE(v.text.empty());
      return std::string(v.text);
    case tarq::ValueKind::Blank:
      EXPECT_TRUE(v.text.empty());
      return "BLANK";
    case tarq::ValueKind::Markup:
      EXPECT_TRUE(v.text.empty());
      return "ERROR";
  }
  return "?";
}

struct ValueCase {
  const char* child;
  const char* value;
};

TEST(XmlDocument, ValueRuleOfAnElement) {
  const ValueCase table[] = {
      {"<C103>ABC</C103>", "ABC"},
      {"<C103/>", "BLANK"},
      {"<C103></C103>", "BLANK"},
      {"<C103>  \r\n\t </C103>", "BLANK"},
      {"<C103> ABC </C103>", " ABC "},
      {"<C103><![CDATA[x < y]]></C103>", "x < y"},
      {"<C103><![CDATA[]]></C103>", "BLANK"},
      {"<C103><![CDATA[  ]]></C103>", "  "},
      {"<C103>  <![CDATA[a]]>  </C103>", "a"},
      {"<C103>a&amp;b&#x41;&lt;</C103>", "a&bA<"},
      {"<C103>ABC<!-- note --></C103>", "ERROR"},
      {"<C103><!-- note --></C103>", "ERROR"},
      {"<C103><?pi data?></C103>", "ERROR"},
      {"<G><C103>ABC</C103></G>", "ERROR"},
      {"<G> <C103/> </G>", "ERROR"},
      {"<C103>a<![CDATA[b]]></C103>", "ERROR"},
      {"<C103><![CDATA[a]]><![CDATA[b]]></C103>", "ERROR"},
      {"<C103><![CDATA[a]]>b</C103>", "ERROR"},
      {"<C103><![CDATA[a]]> \r\n </C103>", "a"},
      {"<C103><!-- note -->ABC</C103>", "ERROR"},
      {"<C103>ABC<!-- note -->DEF</C103>", "ERROR"},
      {"<C103><x/>  </C103>", "ERROR"},
      {"<C103>\r\n  <x>deep</x>\r\n  <y/>\r\n</C103>", "ERROR"},
      {"<C103 a='1'>ABC</C103>", "ABC"},
      {"<C103>line1\r\nline2</C103>", "line1\nline2"},
  };
  for (const ValueCase& c : table) {
    const auto content = parse(std::string("<label>") + c.child + "</label>");
    ASSERT_EQ(content->childCount(), 1u) << c.child;
    EXPECT_EQ(shown(*content, 0), c.value) << c.child;
  }
}

// What is read inside a field that holds markup is left out of the values; the fields after
// it keep theirs whole.
TEST(XmlDocument, MarkupInOneFieldLeavesTheNextValuesWhole) {
  const auto content = parse(
      "<label><A>one<!--c-->two</A><B>three</B><C><![CDATA[x]]>four<![CDATA[y]]></C><D>five</D>"
      "<E><x/>six<x>in</x>six</E>loose<F><![CDATA[seven]]>  </F><G>e&amp;ght<?pi?>nine</G><H>ten</H></label>");
  const std::vector<std::string> expected = {"ERROR", "three", "ERROR", "five", "ERROR",
                                             "loose", "seven", "ERROR", "ten"};
  ASSERT_EQ(content->childCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shown(*content, i), expected[i]) << i;
}

TEST(XmlDocument, ChildrenOfEveryKindInOrderWithTheirNames) {
  const auto content = parse(
      "<?xml version='1.0'?>\r\n<!-- before -->\r\n<label a='1'>\r\n"
      "  <C103>ABC</C103>\r\n  <!-- a note -->\r\n  loose text\r\n  <![CDATA[raw <text>]]>\r\n"
      "  <?target some data?>\r\n  <lbl:C104 xmlns:lbl='urn:x'>v</lbl:C104>\r\n  <undeclared:x/>\r\n"
      "  <!---->\r\n  <?empty?>\r\n</label>\r\n<!-- after -->");
  EXPECT_EQ(content->rootName(), "label");
  struct Expected {
    NodeKind kind;
    std::string name, value;
  };
  const std::vector<Expected> expected = {
      {NodeKind::Element, "C103", "ABC"},
      {NodeKind::Comment, "#comment", " a note "},
      {NodeKind::Text, "#text", "\n  loose text\n  "},
      {NodeKind::CData, "#cdata-section", "raw <text>"},
      {NodeKind::ProcessingInstruction, "target", "some data"},
      {NodeKind::Element, "lbl:C104", "v"},
      {NodeKind::Element, "undeclared:x", "BLANK"},
      {NodeKind::Comment, "#comment", "BLANK"},
      {NodeKind::ProcessingInstruction, "empty", "BLANK"},
  };
  ASSERT_EQ(content->childCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(content->kind(i), expected[i].kind) << i;
    EXPECT_EQ(content->name(i), expected[i].name) << i;
    EXPECT_EQ(shown(*content, i), expected[i].value) << i;
  }
}

// Records parsed one after another on a thread share the parser's names; each record still
// numbers its own names in the order it meets them, and one prefix or name spelt alike in
// another place (an instruction's target, an element) is the same name.
TEST(XmlDocument, EachRecordNumbersItsOwnNamesInOrder) {
  tarq::XmlDocument document;
  struct Record {
    std::string text;
    std::string root;
    std::vector<std::string> names;  // each child's
    std::vector<std::uint32_t> ids;
  } records[] = {
      {"<L><B/><A/><B/></L>", "L", {"B", "A", "B"}, {0, 1, 0}},
      {"<M xmlns:p='u'><A/><p:B/><B/>t<?A x?><p:B/></M>",
       "M",
       {"A", "p:B", "B", "#text", "A", "p:B"},
       {0, 1, 2, 3, 0, 1}},
      {"<p:L xmlns:p='v'><L/><p:L/></p:L>", "p:L", {"L", "p:L"}, {0, 1}},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Record& r : records) {
      document.loadFromBytes(r.text);
      const auto content = document.content();
      EXPECT_EQ(content->rootName(), r.root) << r.text;
      ASSERT_EQ(content->childCount(), r.names.size()) << r.text;
      EXPECT_EQ(content->nameCount(), *std::max_element(r.ids.begin(), r.ids.end()) + 1) << r.text;
      for (std::size_t i = 0; i < r.names.size(); ++i) {
        EXPECT_EQ(content->name(i), r.names[i]) << r.text << " child " << i;
        EXPECT_EQ(content->nameId(i), r.ids[i]) << r.text << " child " << i;
        EXPECT_EQ(content->nameOfId(r.ids[i]), r.names[i]) << r.text << " child " << i;
      }
    }
  }
}

TEST(XmlDocument, EmptyDocumentElementHasNoChildren) {
  for (const char* text : {"<label/>", "<label></label>", "<label>\r\n   \r\n</label>", "<label a='1' b='2'/>"}) {
    const auto content = parse(text);
    EXPECT_EQ(content->rootName(), "label") << text;
    EXPECT_EQ(content->childCount(), 0u) << text;
  }
}

TEST(XmlDocument, InternalEntitiesStayReferences) {
  const auto content = parse(
      "<!DOCTYPE label [<!ENTITY co 'TARQ'>]>\r\n<label><companyCode>&co;</companyCode>&co;"
      "<C103>x&co;y</C103></label>");
  ASSERT_EQ(content->childCount(), 3u);
  EXPECT_EQ(shown(*content, 0), "ERROR");
  EXPECT_EQ(content->kind(1), NodeKind::EntityReference);
  EXPECT_EQ(content->name(1), "co");
  EXPECT_EQ(shown(*content, 1), "BLANK");
  EXPECT_EQ(shown(*content, 2), "ERROR");
}

TEST(XmlDocument, EncodingComesFromTheDocument) {
  // ISO-8859-1 declared: the byte E9 is e-acute.
  auto content = parse("<?xml version='1.0' encoding='ISO-8859-1'?><label><C103>caf\xE9</C103></label>");
  EXPECT_EQ(shown(*content, 0), "caf\xC3\xA9");
  // UTF-8 with and without a byte order mark.
  content = parse("\xEF\xBB\xBF<label><C103>caf\xC3\xA9</C103></label>");
  EXPECT_EQ(shown(*content, 0), "caf\xC3\xA9");
  // UTF-16LE with a byte order mark, over several lines and longer than a read.
  const std::string ascii =
      "<?xml version='1.0' encoding='UTF-16'?>\n<label>\n" + std::string(9000, ' ') + "\n<C103>\xE9</C103>\n</label>";
  std::string utf16("\xFF\xFE", 2);
  for (char c : ascii) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  content = parse(utf16);
  EXPECT_EQ(shown(*content, 0), "\xC3\xA9");
}

TEST(XmlDocument, FailureCarriesReasonLineAndLineText) {
  const XmlParseError e = failure("<label>\r\n  <C103>ABC</C104>\r\n</label>");
  EXPECT_NE(e.reason().find("mismatch"), std::string::npos) << e.reason();
  EXPECT_EQ(e.reason().find('\n'), std::string::npos) << "no line break at the end of the reason";
  EXPECT_EQ(e.line(), 2);
  EXPECT_EQ(e.lineText(), "  <C103>ABC</C104>");
}

TEST(XmlDocument, FailuresOfEveryShape) {
  struct Case {
    std::string text;
    int line;
  } table[] = {
      {"", 1},
      {"   ", 1},
      {"plain text", 1},
      {"<label>", 1},
      {"<label></label><second/>", 1},
      {"<label>\r\n<a>\r\n</label>", 3},
      {std::string("<label>\0</label>", 16), 1},
      {"<label>\r\n\r\n<C103>\xFF</C103></label>", 3},
      {"<label>&undefined;</label>", 1},
      {"<!DOCTYPE l [<!ENTITY e '<a>'>]><l>&e;</l>", 1},
  };
  for (const Case& c : table) {
    const XmlParseError e = failure(c.text);
    EXPECT_FALSE(e.reason().empty()) << c.text;
    EXPECT_EQ(e.line(), c.line) << c.text << ": " << e.reason();
  }
}

TEST(XmlDocument, TextThatTheParserWouldLeaveUnreadFails) {
  // A NUL after the document element, and UTF-16 that ends inside a character.
  struct Case {
    std::string text;
    int line;
    std::string lineText;
  } table[] = {
      {std::string("<label/>\r\n\0<junk", 16), 2, std::string("\0<junk", 6)},
      {std::string("<label/>\0", 9), 1, std::string("<label/>\0", 9)},
      {std::string("\xFF\xFE<\0a\0/\0>\0\n\0\0\0", 14), 2, std::string("\0", 1)},
      {std::string("\xFF\xFE<\0a\0/\0>\0!", 11), 1, "<a/>\xEF\xBF\xBD"},
  };
  for (const Case& c : table) {
    const XmlParseError e = failure(c.text);
    EXPECT_EQ(e.line(), c.line) << e.reason();
    EXPECT_EQ(e.lineText(), c.lineText) << e.reason();
  }
}

TEST(XmlDocument, LineTextIsBoundedOnAHugeLine) {
  const std::string text = "<label>\r\n<C103>" + std::string(5'000'000, 'x') + "</C104></label>";
  const XmlParseError e = failure(text);
  EXPECT_EQ(e.line(), 2);
  EXPECT_EQ(e.lineText().size(), 1024u);
  EXPECT_EQ(e.lineText().substr(0, 7), "<C103>x");
}

TEST(XmlDocument, ABreakInsideTheReasonIsCrLfAndAdviceToProgrammersIsDropped) {
  EXPECT_EQ(tarq::readableReason("first\nsecond\n", false), "first\r\nsecond");
  EXPECT_EQ(tarq::readableReason("Excessive depth in document: 256 use XML_PARSE_HUGE option\n", true),
            "Elements are nested more than 256 levels below the document element");
  EXPECT_EQ(tarq::readableReason("Huge input lookup, try XML_PARSE_HUGE\n", false),
            "A tag, a declaration or a text without markup is longer than the parser allows");
  EXPECT_EQ(
      tarq::readableReason("Maximum entity amplification factor exceeded, see xmlCtxtSetMaxAmplification.\n", false),
      "Maximum entity amplification factor exceeded");
}

TEST(XmlDocument, LineTextOfAUtf16TextIsDecoded) {
  const std::string ascii = "<label>\r\n<C103>\xE9</C104>\r\n</label>";
  std::string utf16("\xFE\xFF", 2);
  for (char c : ascii) {
    utf16.push_back('\0');
    utf16.push_back(c);
  }
  const XmlParseError e = failure(utf16);
  EXPECT_EQ(e.line(), 2);
  EXPECT_EQ(e.lineText(), "<C103>\xC3\xA9</C104>");
}

TEST(XmlDocument, ByteOrderMarkThatContradictsTheDeclarationFails) {
  std::string utf16("\xFF\xFE", 2);
  for (char c : std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>")) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  for (const std::string& text : {std::string("\xEF\xBB\xBF<?xml version='1.0' encoding='iso-8859-1'?><a/>"), utf16}) {
    const XmlParseError e = failure(text);
    EXPECT_NE(e.reason().find("byte order mark"), std::string::npos) << e.reason();
    EXPECT_EQ(e.line(), 1);
    EXPECT_EQ(e.lineText().substr(0, 5), "<?xml");
  }
  // Marks that agree with the declaration are fine.
  EXPECT_NO_THROW(parse("\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a/>"));
}

TEST(XmlDocument, FailedLoadEmptiesTheDocumentAndALaterLoadWorks) {
  XmlDocument document;
  document.loadFromBytes("<label><C103>A</C103></label>");
  const auto first = document.content();
  EXPECT_THROW(document.loadFromBytes("<label>"), XmlParseError);
  EXPECT_TRUE(document.isEmpty());
  EXPECT_EQ(first->childCount(), 1u) << "content handed out earlier stays whole";
  document.loadFromBytes("<label/>");
  EXPECT_FALSE(document.isEmpty());
}

TEST(XmlDocument, NeverReadsOutsideTheText) {
  // A sentinel file whose content must never appear.
  const std::string sentinel = testing::TempDir() + "/tarq-sentinel.txt";
  FILE* f = std::fopen(sentinel.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("SECRET", f);
  std::fclose(f);
  const std::string texts[] = {
      "<!DOCTYPE l [<!ENTITY e SYSTEM 'file://" + sentinel + "'>]><l><a>&e;</a>&e;</l>",
      "<!DOCTYPE l SYSTEM 'file://" + sentinel + "'><l><a>x</a></l>",
      "<!DOCTYPE l [<!ENTITY % p SYSTEM 'file://" + sentinel + "'> %p;]><l><a>x</a></l>",
  };
  for (const std::string& text : texts) {
    XmlDocument document;
    try {
      document.loadFromBytes(text);
    } catch (const XmlParseError& e) {
      EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos);
      continue;
    }
    const auto content = document.content();
    for (std::size_t i = 0; i < content->childCount(); ++i) {
      EXPECT_EQ(shown(*content, i).find("SECRET"), std::string::npos) << text;
    }
  }
  std::remove(sentinel.c_str());
}

TEST(XmlDocument, EntityExpansionBombsStayCheap) {
  std::string bomb = "<!DOCTYPE l [<!ENTITY a0 'lol'>";
  for (int i = 1; i <= 10; ++i) {
    bomb += "<!ENTITY a" + std::to_string(i) + " '";
    for (int k = 0; k < 10; ++k) bomb += "&a" + std::to_string(i - 1) + ";";
    bomb += "'>";
  }
  bomb += "]><l><a>&a10;</a>&a10;<b a='&a10;'/></l>";
  XmlDocument document;
  try {
    document.loadFromBytes(bomb);
    EXPECT_EQ(document.content()->childCount(), 3u);
  } catch (const XmlParseError& e) {
    EXPECT_FALSE(e.reason().empty());
  }
}

}  // namespace

namespace {

// Ten entities of ten references of ten characters and so on: `levels` deep.
std::string nestedEntities(int levels, const std::string& use) {
  std::string doctype = "<!DOCTYPE L [<!ENTITY e0 'aaaaaaaaaa'>";
  for (int i = 1; i <= levels; ++i) {
    doctype += "<!ENTITY e" + std::to_string(i) + " '";
    for (int k = 0; k < 10; ++k) doctype += "&e" + std::to_string(i - 1) + ";";
    doctype += "'>";
  }
  return doctype + "]>" + use;
}

std::string repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

}  // namespace

TEST(XmlDocument, SmallNestedEntitiesParse) {
  // Fully expanded this is 1,000 characters; the reference stays a reference.
  const auto content = parse(
      "<!DOCTYPE L [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><L><C103>&c;</C103></L>");
  ASSERT_EQ(content->childCount(), 1u);
  EXPECT_EQ(shown(*content, 0), "ERROR");
  // Also in an attribute, and a little deeper.
  EXPECT_EQ(parse(nestedEntities(4, "<L a='&e4;'><C103>&e4;</C103>&e4;</L>"))->childCount(), 2u);
}

TEST(XmlDocument, EntityLoopsAndBombsAreStillRefused) {
  const std::string texts[] = {
      nestedEntities(9, "<L><C103>&e9;</C103></L>"),  // 10,000,000,000 characters
      nestedEntities(9, "<L a='&e9;'/>"),
      "<!DOCTYPE L [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><L>&a;</L>",
      "<!DOCTYPE L [<!ENTITY a 'x&a;'>]><L><C103>&a;</C103></L>",
  };
  for (const std::string& text : texts) {
    const XmlParseError e = failure(text);
    EXPECT_FALSE(e.reason().empty());
  }
}

TEST(XmlDocument, ReasonsAUserCanActOn) {
  const tarq::recordtest::Refusal table[] = {
      {"nesting", "<L>" + repeated("<a>", 300), "Elements are nested more than 256 levels below the document element",
       1},
      {"byte ASCII cannot hold", "<?xml version='1.0' encoding='US-ASCII'?>\n<L>\n<C105>x\xE9y</C105>\n</L>",
       "The byte 0xE9 is not a character in US-ASCII, the encoding the text declares", 3},
      {"comment left open", "<L>\n<C103>x</C103>\n<!-- open\n\n\n",
       "The comment is not closed before the end of the text", 3},
      {"CDATA left open", "<L>\n<C103><![CDATA[x\n\n", "The CDATA section is not closed before the end of the text", 2},
      {"element left open", "<L>\n<C103>\nx\n\n", "The element C103 is not closed before the end of the text", 2},
      {"NUL taken for the end", std::string("<L>\n\0<C103/></L>", 16), "The character U+0000 is not allowed in XML", 2},
  };
  for (const auto& c : table) tarq::recordtest::expectRefused(c);
  // 257 elements open at once still parse: the document element and 256 below it.
  EXPECT_EQ(parse("<L>" + repeated("<a>", 256) + repeated("</a>", 256) + "</L>")->childCount(), 1u);
}

TEST(XmlDocument, AByteWindows1252LeavesUndefinedIsReadOrNamed) {
  // libxml2 2.9 decodes windows-1252 through the system's converter, which refuses the five
  // bytes the code page leaves undefined; later releases read them as C1 controls, as the
  // editor shows them.
  XmlDocument document;
  try {
    document.loadFromBytes("<?xml version='1.0' encoding='CP1252'?>\n<L>\n<C105>\x81</C105>\n</L>");
    EXPECT_EQ(shown(*document.content(), 0), "\xC2\x81");
  } catch (const XmlParseError& e) {
    EXPECT_EQ(e.reason(), "The byte 0x81 is not a character in CP1252, the encoding the text declares");
    EXPECT_EQ(e.line(), 3);
  }
}

// The encodings the parser reads through the system's converter: a lead byte that the end of
// the text cuts short (which the converter's caller drops without a word) and one followed by
// a character that cannot continue it are both named, with their line.
TEST(XmlDocument, AByteTheSystemsConverterCannotDecodeIsNamed) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no system converter: these encodings are refused (tests/windows)";
#endif
  struct Encoding {
    const char* name;
    std::string character;  // a character of two bytes
    std::string utf8;       // the same in UTF-8
    std::string lead;       // the first byte of one
  };
  const Encoding encodings[] = {
      {"Shift_JIS", "\x82\xA0", "\xE3\x81\x82", "\x82"}, {"EUC-JP", "\xA4\xA2", "\xE3\x81\x82", "\xA4"},
      {"GB18030", "\xC4\xE3", "\xE4\xBD\xA0", "\x82"},   {"GBK", "\xC4\xE3", "\xE4\xBD\xA0", "\x82"},
      {"Big5", "\xA4\xA4", "\xE4\xB8\xAD", "\xA4"},      {"EUC-KR", "\xB0\xA1", "\xEA\xB0\x80", "\xB0"},
  };
  for (const Encoding& e : encodings) {
    SCOPED_TRACE(e.name);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"" + std::string(e.name) + "\"?>\r\n";
    const auto record = [&](const std::string& value, const std::string& after) {
      return declaration + "<Label>\r\n<A>" + e.character + value + "</A>\r\n</Label>" + after;
    };
    EXPECT_EQ(shown(*parse(record(e.character, "\r\n")), 0), e.utf8 + e.utf8);  // the fixture itself is sound
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(e.lead[0]));
    const std::string reason =
        "The byte " + std::string(hex) + " is not a character in " + e.name + ", the encoding the text declares";
    const XmlParseError atTheEnd = failure(record("", e.lead));
    EXPECT_EQ(atTheEnd.reason(), reason);
    EXPECT_EQ(atTheEnd.line(), 4);
    EXPECT_EQ(atTheEnd.lineText(), "</Label>\xEF\xBF\xBD");
    const XmlParseError beforeATag = failure(record(e.lead, ""));
    EXPECT_EQ(beforeATag.reason(), reason);
    EXPECT_EQ(beforeATag.line(), 3);
  }
  // A four-byte GB18030 character cut short after its second byte.
  const XmlParseError cut = failure("<?xml version='1.0' encoding='GB18030'?>\n<Label/>\n\x81\x30");
  EXPECT_EQ(cut.reason(), "The byte 0x81 is not a character in GB18030, the encoding the text declares");
  EXPECT_EQ(cut.line(), 3);
}

namespace {

std::string utf16(const std::u16string& units, bool bigEndian, bool mark) {
  std::string bytes;
  for (const char16_t u : (mark ? u"\uFEFF" : u"") + units) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

}  // namespace

// A lone surrogate, in the middle or last (where the parser's decoder waits for its other half
// and drops it), with a byte order mark or without one (where the parser would read the text
// as 8-bit and stop at its first zero byte), is named as UTF-16 with its line, which is quoted
// as a reader sees it.
TEST(XmlDocument, ALoneSurrogateIsNamedWithItsLine) {
  struct Case {
    const char* name;
    std::u16string text;
    int line;
    std::string lineText;
  };
  const Case cases[] = {
      {"high before a tag", u"<Label>\n<A>\xD800</A>\n</Label>", 2, "<A>\xEF\xBF\xBD</A>"},
      {"low in a value", u"<Label>\r\n<A>x\xDC00y</A>\r\n</Label>", 2, "<A>x\xEF\xBF\xBDy</A>"},
      {"high last", u"<Label>\n<A>x</A>\n</Label>\xD800", 3, "</Label>\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    for (const bool bigEndian : {false, true}) {
      for (const bool mark : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (bigEndian ? ", big-endian" : ", little-endian") +
                     (mark ? ", marked" : ", unmarked"));
        const XmlParseError e = failure(utf16(c.text, bigEndian, mark));
        const std::string unit = c.name[0] == 'l' ? "0xDC00" : "0xD800";
        EXPECT_EQ(e.reason(), "The text holds a lone surrogate, the code unit " + unit +
                                  ", which is not a character in UTF-16" + (bigEndian ? "BE" : "LE"));
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.lineText(), c.lineText);
      }
    }
  }
}

// UTF-16 without a byte order mark that does not begin "<?" is read by the parser as 8-bit text,
// which stops at its first zero byte: it is refused as what it is, its line quoted as UTF-16.
TEST(XmlDocument, UnmarkedUtf16WithoutADeclarationIsRefusedAsSuch) {
  for (const bool bigEndian : {false, true}) {
    const XmlParseError e = failure(utf16(u"<Label>\n<A>\u00E9</A>\n</Label>", bigEndian, false));
    EXPECT_EQ(e.reason(),
              "The text is UTF-16 without a byte order mark, and does not begin with the XML declaration that would "
              "tell it");
    EXPECT_EQ(e.line(), 1);
    EXPECT_EQ(e.lineText(), "<Label>");
  }
  // With the declaration it is read.
  EXPECT_EQ(shown(*parse(utf16(u"<?xml version='1.0'?><Label><A>\u00E9</A></Label>", true, false)), 0), "\u00E9");
}

TEST(XmlDocument, LineTextIsWellFormedUtf8) {
  const XmlParseError e = failure("<L>\n<C103>caf\xE9</C103>\n</L>");
  EXPECT_EQ(e.line(), 2);
  EXPECT_EQ(e.lineText(), "<C103>caf\xEF\xBF\xBD</C103>");
}

namespace {

// Entities that libxml2's guard refuses though they expand to little (see
// SmallNestedEntitiesParse): a record that has them is parsed again with that guard lifted.
const char kModestEntities[] =
    "<!DOCTYPE L [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">";

}  // namespace

// Lifting the guard against entity expansion lifts no other limit: a record is refused as it
// would be without such entities.
TEST(XmlDocument, ModestEntitiesLiftNoOtherLimit) {
  const std::string huge(11'000'000, 'x');
  const std::string deep = repeated("<d>", 300) + repeated("</d>", 300);
  const std::string prefix = std::string(kModestEntities) + "<!ENTITY deep \"" + deep + "\">]><L><C103>&c;</C103>";
  const tarq::recordtest::Refusal table[] = {
      {"a long comment", prefix + "<!--" + huge + "--></L>", "A comment is longer than the parser allows"},
      {"a long CDATA section", prefix + "<C104><![CDATA[" + huge + "]]></C104></L>",
       "A CDATA section is longer than the parser allows"},
  };
  for (const auto& c : table) tarq::recordtest::expectRefused(c);
  // Releases word the depth of an entity's elements differently; each refuses it.
  EXPECT_FALSE(failure(prefix + "<C105>&deep;</C105></L>").reason().empty());
  // Without the deep entity's use the same record parses.
  EXPECT_EQ(parse(prefix + "</L>")->childCount(), 1u);
}
