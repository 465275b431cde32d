// A record that declares windows-1252 reads the same on every system: the program decodes
// it itself instead of leaving it to the system's converter (Windows has none). These cases
// were first run against libxml2's iconv decoding on Linux; they pin what it does.

#include <gtest/gtest.h>

#include <string>

#include "core/windows1252decoder.h"
#include "core/xmldocument.h"

namespace {

using tarq::XmlContent;
using tarq::XmlDocument;
using tarq::XmlParseError;

std::string utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string record(const std::string& name, const std::string& value) {
  return "<?xml version='1.0' encoding='" + name + "'?>\n<L>\n<C105>" + value + "</C105>\n</L>";
}

std::string firstValue(const std::string& text) {
  XmlDocument document;
  document.loadFromBytes(text);
  const tarq::NodeValue v = document.content()->value(0);
  return std::string(v.text);
}

// Every name the program takes for windows-1252, in any case.
const char* const kNames[] = {"windows-1252", "WINDOWS-1252", "Windows-1252", "CP1252", "cp1252", "MS-ANSI"};

TEST(Windows1252, EachDefinedByteIsItsCharacter) {
  // windows-1252 for 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
  const char32_t high[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
  };
  for (const char* name : kNames) {
    std::string bytes, expected;
    for (int b = 0x20; b <= 0xFF; ++b) {
      if (b == '<' || b == '&' || b == 0x7F) continue;
      const char32_t cp = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char32_t(b);
      if (cp == 0) continue;
      bytes += static_cast<char>(b);
      expected += utf8(cp);
    }
    EXPECT_EQ(firstValue(record(name, bytes)), expected) << name;
  }
}

TEST(Windows1252, AnUndefinedByteIsNamedWithItsLine) {
  for (const char* name : kNames) {
    for (const unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "%02X", b);
      const std::string where = std::string(name) + " 0x" + hex;
      if (!tarq::ownWindows1252DecoderReads(name)) {  // libxml2's own reads it as a C1 control
        EXPECT_EQ(firstValue(record(name, std::string(1, static_cast<char>(b)))), utf8(b)) << where;
        continue;
      }
      XmlDocument document;
      try {
        document.loadFromBytes(record(name, "caf\xE9 \x80" + std::string(1, static_cast<char>(b)) + "x"));
        ADD_FAILURE() << where << " parsed";
      } catch (const XmlParseError& e) {
        EXPECT_EQ(e.reason(), "The byte 0x" + std::string(hex) + " is not a character in " + name +
                                  ", the encoding the text declares")
            << where;
        EXPECT_EQ(e.line(), 3) << where;
      }
      EXPECT_TRUE(document.isEmpty()) << where;
    }
  }
}

// The decoder is handed the text in pieces and its output room runs out: a long text of
// three-byte characters, with one undefined byte far into it, crosses every boundary.
TEST(Windows1252, ALongTextCrossesTheDecodersBuffers) {
  const std::string euros(300000, '\x80');
  std::string expected;
  for (std::size_t i = 0; i < euros.size(); ++i) expected += "\xE2\x82\xAC";
  EXPECT_EQ(firstValue(record("windows-1252", euros)), expected);

  if (!tarq::ownWindows1252DecoderReads("CP1252")) return;
  const std::string lines = record("CP1252", std::string(70000, '\x9F') + "\n\n" + std::string(70000, '\x80') + "\x90");
  try {
    firstValue(lines);
    ADD_FAILURE() << "parsed";
  } catch (const XmlParseError& e) {
    EXPECT_EQ(e.reason(), "The byte 0x90 is not a character in CP1252, the encoding the text declares");
    EXPECT_EQ(e.line(), 5);
  }
}

// Another 8-bit encoding is still the parser's own (ISO-8859-2 needs no system converter),
// and a name no one knows is refused in words that name it.
TEST(Windows1252, OtherNamesAreNotTakenForIt) {
  EXPECT_EQ(firstValue(record("ISO-8859-2", "\xA3\xB9")), "\xC5\x81\xC5\xA1");
  EXPECT_EQ(firstValue(record("ISO-8859-1", "\x80\xE9")), "\xC2\x80\xC3\xA9");
  try {
    firstValue(record("x-no-such-encoding", "a"));
    ADD_FAILURE() << "parsed";
  } catch (const XmlParseError& e) {
    // libxml2's words; 2.15 puts a colon after "encoding".
    EXPECT_TRUE(e.reason() == "Unsupported encoding x-no-such-encoding" ||
                e.reason() == "Unsupported encoding: x-no-such-encoding")
        << e.reason();
    EXPECT_EQ(e.line(), 1);
  }
}

}  // namespace

namespace {

// The encodings libxml2 decodes by itself, without the system's converter: they read alike
// on every system, Windows included. 0xA0 is the no-break space in each ISO-8859 part.
TEST(ParserEncodings, TheParsersOwnDecodersReadOnEverySystem) {
  for (const char* name : {"ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7",
                           "ISO-8859-8", "ISO-8859-9", "ISO-8859-10", "ISO-8859-11", "ISO-8859-13", "ISO-8859-14",
                           "ISO-8859-15", "ISO-8859-16", "iso-8859-15", "US-ASCII", "ASCII"}) {
    const std::string a0 = std::string(name).find("ASCII") == std::string::npos ? "\xA0" : "";
    const std::string shown = a0.empty() ? "" : "\xC2\xA0";
    EXPECT_EQ(firstValue(record(name, "x" + a0 + "y")), "x" + shown + "y") << name;
  }
}

}  // namespace
