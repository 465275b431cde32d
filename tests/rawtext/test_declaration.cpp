/*
 * Checks how the text layer settles a file's encoding and reads one of its lines. encodingOfName
 * maps a declared name to an Encoding. byteOrderMarkOf looks only at the leading bytes.
 * parserEncodingOf combines the mark with the declaration into a decoder name, a unit size and an
 * Encoding. lineText takes the bytes together with that result, which is how the LineText cases
 * call it.
 */
#include "rawtext/declaration.h"
#include "rawtext/detect.h"
#include "rawtext/encoding.h"
#include "rawtext/linetext.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tarq::rawtext::byteOrderMarkOf;
using tarq::rawtext::Encoding;
using tarq::rawtext::encodingOfName;
using tarq::rawtext::lineText;
using tarq::rawtext::parserEncodingOf;
using tarq::rawtext::test::utf16Bytes;
using namespace std::string_literals;

// Case and the hyphen do not matter, but any other difference does: a trailing space gives Other,
// and an empty name gives no encoding at all.
TEST(EncodingOfName, NamesThePartsOfTheProgramAgreeOn) {
  const std::pair<const char*, std::optional<Encoding>> table[] = {
      {"", std::nullopt},
      {"UTF-8", Encoding::Utf8},
      {"UTF8", Encoding::Utf8},
      {"utf-8", Encoding::Utf8},
      {"Utf8", Encoding::Utf8},
      {"UTF-16", Encoding::Utf16BE},  // no byte order named: the one without a mark
      {"UTF-16LE", Encoding::Utf16LE},
      {"utf-16be", Encoding::Utf16BE},
      {"ISO-8859-1", Encoding::Latin1},
      {"latin1", Encoding::Latin1},
      {"ISO_8859-1", Encoding::Latin1},
      {"l1", Encoding::Latin1},
      {"windows-1252", Encoding::SingleByte},
      {"CP1252", Encoding::SingleByte},
      {"ASCII", Encoding::Ascii},
      {"US-ASCII", Encoding::Ascii},
      {"ISO-8859-2", Encoding::Other},
      {"X-UNKNOWN", Encoding::Other},
      {"UTF-8 ", Encoding::Other},
  };
  for (const auto& [name, encoding] : table) EXPECT_EQ(encodingOfName(name), encoding) << name;
}

// A mark needs all of its bytes at the very start. Two bytes of the three-byte mark, or its last
// two alone, give nothing. A two-byte mark with nothing after it still counts.
TEST(ByteOrderMarkOf, TheThreeMarks) {
  EXPECT_EQ(byteOrderMarkOf("\xEF\xBB\xBF<a/>")->encoding, Encoding::Utf8);
  EXPECT_EQ(byteOrderMarkOf("\xEF\xBB\xBF<a/>")->size, 3u);
  // The s suffix keeps the NUL; a string built from a plain literal would stop there.
  EXPECT_EQ(byteOrderMarkOf("\xFF\xFE<\0"s)->encoding, Encoding::Utf16LE);
  EXPECT_EQ(byteOrderMarkOf("\xFE\xFF\0<"s)->encoding, Encoding::Utf16BE);
  EXPECT_EQ(byteOrderMarkOf("\xFE\xFF")->size, 2u);
  // The loop variable is a std::string, so "\xFF" is one byte and "" is empty.
  for (const std::string bytes : {"", "<a/>", "\xEF\xBB", "\xFF", "\xBB\xBF"})
    EXPECT_FALSE(byteOrderMarkOf(bytes)) << bytes;
}

// UTF-8 gets an empty decoder name. Any other declared name is passed on as spelled, such as
// "latin1" or "cp1252". unitSize is the number of bytes in one code unit. Files without a mark are
// recognised as UCS-4 from where the zero bytes fall around "<".
TEST(ParserEncodingOf, FollowsTheByteOrderMarkThenTheDeclaration) {
  struct Case {
    std::string bytes;
    std::string decoder;
    unsigned unitSize;
    Encoding encoding;
  } table[] = {
      {"<a/>", "", 1, Encoding::Utf8},
      {"\xEF\xBB\xBF<a/>", "", 1, Encoding::Utf8},
      {"<?xml version='1.0' encoding='UTF8'?><a/>", "", 1, Encoding::Utf8},
      {"<?xml version='1.0' encoding='latin1'?><a/>", "latin1", 1, Encoding::Latin1},
      {"<?xml version='1.0' encoding='cp1252'?><a/>", "cp1252", 1, Encoding::SingleByte},
      {"<?xml version='1.0' encoding='KOI8-R'?><a/>", "KOI8-R", 1, Encoding::Other},
      {"<?xml version='1.0' encoding='UTF-16'?><a/>", "", 1, Encoding::Utf8},  // no wide characters: refused as UTF-8
      {utf16Bytes(u"<a/>", false), "UTF-16LE", 2, Encoding::Utf16LE},
      {utf16Bytes(u"<?xml version='1.0'?><a/>", true, false), "UTF-16BE", 2, Encoding::Utf16BE},
      {"<\0\0\0a\0\0\0"s, "UCS-4LE", 4, Encoding::Ucs4LE},
      {"\0\0\0<\0\0\0a"s, "UCS-4BE", 4, Encoding::Ucs4BE},
  };
  for (const Case& c : table) {
    const auto encoding = parserEncodingOf(c.bytes);
    EXPECT_EQ(encoding.decoder, c.decoder) << c.bytes;
    EXPECT_EQ(encoding.unitSize, c.unitSize) << c.bytes;
    EXPECT_EQ(encoding.encoding, c.encoding) << c.bytes;
  }
}

// Each row is decoded with the encoding parserEncodingOf finds for the same bytes. Bytes that
// cannot be decoded become U+FFFD. Asking for a line past the end gives an empty string.
TEST(LineText, DecodesOneLineAsWellFormedUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    int line;
    std::string text;
  } table[] = {
      {"first line without its break", "<a>\r\n<b/>\r\n</a>", 1, "<a>"},
      {"a later line", "<a>\r\n<b/>\r\n</a>", 2, "<b/>"},
      {"no such line", "<a>\r\n</a>", 3, ""},
      {"UTF-8 byte order mark dropped", "\xEF\xBB\xBF<a>", 1, "<a>"},
      {"bytes that are not UTF-8", "<a>caf\xE9\xC0\xAF</a>", 1, "<a>caf\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD</a>"},
      {"declared ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?>\n<a>\x80\xE9</a>", 2,
       "<a>\xC2\x80\xC3\xA9</a>"},
      {"declared windows-1252", "<?xml version='1.0' encoding='windows-1252'?>\n\x80\x81", 2,
       "\xE2\x82\xAC\xEF\xBF\xBD"},
      {"declared US-ASCII", "<?xml version='1.0' encoding='US-ASCII'?>\n\xE9x", 2, "\xEF\xBF\xBDx"},
      {"a name the program cannot decode", "<?xml version='1.0' encoding='KOI8-R'?>\n\xE9x", 2, "\xEF\xBF\xBDx"},
      {"UTF-16 with its mark", utf16Bytes(u"<a>\r\n\u00E9\U0001F600</a>", true), 2, "\xC3\xA9\xF0\x9F\x98\x80</a>"},
      {"UTF-16 lone surrogate", utf16Bytes(u"<a>\xD800x", false), 1, "<a>\xEF\xBF\xBDx"},
  };
  for (const Case& c : table) EXPECT_EQ(lineText(c.bytes, parserEncodingOf(c.bytes), c.line), c.text) << c.name;
  // At most 1,024 bytes, never half a character.
  std::string wide;
  // 600 two-byte characters make 1,200 bytes. The cut at 1,024 keeps exactly 512 whole characters,
  // so the last two bytes form a complete character.
  for (int i = 0; i < 600; ++i) wide += "\xC3\xA9";
  // A default-constructed encoding is read as UTF-8, like the first ParserEncodingOf row.
  const std::string cut = lineText(wide, {}, 1);
  EXPECT_EQ(cut.size(), 1024u);
  EXPECT_EQ(cut.substr(1022), "\xC3\xA9");
}

}  // namespace
