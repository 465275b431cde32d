/*
 * Checks the encoding layer from several sides. A table of byte strings fixes which encoding
 * detectEncoding picks: a UTF-16 mark, or UTF-16 found without one, wins over a declaration at the
 * very start, and a declaration wins over the bytes. Without either, well-formed UTF-8 gives Utf8
 * and anything else gives SingleByte. Other tests pin the names encodingName gives, the
 * Windows-1252 byte and code point mapping, and utf8SequenceLength. The last test requires
 * Utf8Check fed in pieces to agree with firstInvalidUtf8 on the whole text.
 */
#include "rawtext/detect.h"
#include "rawtext/encoding.h"
#include "rawtext/unicode.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarq::rawtext::detectEncoding;
using tarq::rawtext::Encoding;
using tarq::rawtext::encodingName;
using tarq::rawtext::test::utf16Bytes;
using namespace std::string_literals;

// One row of the table; bytes is a std::string so rows built with the s literal keep their NULs.
struct DetectCase {
  const char* name;
  std::string bytes;
  Encoding expected;
};

class DetectEncodingTable : public testing::TestWithParam<DetectCase> {};

TEST_P(DetectEncodingTable, ChoosesTheEncoding) { EXPECT_EQ(detectEncoding(GetParam().bytes), GetParam().expected); }

// Used alone, after a UTF-8 BOM and after a space, so the rows show a declaration counts only at
// the very start, a BOM aside.
const std::string kLatin1Declaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";

// The closing lambda makes each row's name its test name, so every name must be unique and made
// only of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectEncodingTable,
    testing::Values(
        DetectCase{"Empty", "", Encoding::Utf8}, DetectCase{"Ascii", "<a>x</a>\r\n", Encoding::Utf8},
        DetectCase{"ValidUtf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", Encoding::Utf8},
        DetectCase{"Utf8Bom", "\xEF\xBB\xBF<a/>", Encoding::Utf8},
        DetectCase{"NulBytesAreUtf8", "a\0b\0"s, Encoding::Utf8},
        DetectCase{"InvalidUtf8", "caf\xE9", Encoding::SingleByte},
        DetectCase{"TruncatedSequenceAtEnd", "abc\xE2\x82", Encoding::SingleByte},
        DetectCase{"OverlongTwoBytes", "\xC0\xAF", Encoding::SingleByte},
        DetectCase{"OverlongThreeBytes", "\xE0\x80\xAF", Encoding::SingleByte},
        DetectCase{"OverlongFourBytes", "\xF0\x80\x80\xAF", Encoding::SingleByte},
        DetectCase{"EncodedSurrogate", "\xED\xA0\x80", Encoding::SingleByte},
        DetectCase{"PastU10FFFF", "\xF4\x90\x80\x80", Encoding::SingleByte},
        DetectCase{"DeclaredLatin1AsciiContent", kLatin1Declaration + "<a/>", Encoding::Latin1},
        DetectCase{"DeclaredSingleQuotes", "<?xml version='1.0' encoding='windows-1252'?>", Encoding::SingleByte},
        DetectCase{"DeclaredWithSpacing", "<?xml  version = \"1.0\"\r\n encoding =\t'latin1' ?>", Encoding::Latin1},
        DetectCase{"DeclaredAfterUtf8Bom", "\xEF\xBB\xBF" + kLatin1Declaration, Encoding::Latin1},
        DetectCase{"DeclaredLatin1ButValidUtf8", kLatin1Declaration + "caf\xC3\xA9", Encoding::Latin1},
        DetectCase{"DeclaredUtf8LowerCase", "<?xml version=\"1.0\" encoding=\"utf-8\"?>caf\xC3\xA9", Encoding::Utf8},
        DetectCase{"DeclaredUtf16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", Encoding::Utf8},
        DetectCase{"DeclaredUtf8ButInvalid", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\xE9", Encoding::SingleByte},
        DetectCase{"NoEncodingAttribute", "<?xml version=\"1.0\"?><a/>", Encoding::Utf8},
        DetectCase{"DeclarationNotAtStart", " " + kLatin1Declaration, Encoding::Utf8},
        DetectCase{"EncodingAttributeOnElement", "<a encoding=\"ISO-8859-1\"/>", Encoding::Utf8},
        DetectCase{"OtherProcessingInstruction", "<?xml-stylesheet encoding=\"ISO-8859-1\"?>", Encoding::Utf8},
        DetectCase{"Utf16LE", utf16Bytes(u"<a>\u03A9\U0001F600</a>", false), Encoding::Utf16LE},
        DetectCase{"Utf16BE", utf16Bytes(u"<a>\u03A9\U0001F600</a>", true), Encoding::Utf16BE},
        DetectCase{"Utf16BomOnly", "\xFF\xFE", Encoding::Utf16LE},
        DetectCase{"Utf16BomWinsOverDeclaration", utf16Bytes(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false),
                   Encoding::Utf16LE},
        DetectCase{"Utf16OddLength", utf16Bytes(u"ab", false) + "c", Encoding::SingleByte},
        // A lone surrogate is the parser's to refuse; as 8-bit text the line breaks would shift
        // the units after them.
        DetectCase{"Utf16LoneHighSurrogate",
                   utf16Bytes(u"a\xD800"
                              "b",
                              false),
                   Encoding::Utf16LE},
        DetectCase{"Utf16LoneLowSurrogate", utf16Bytes(u"a\xDC00", true), Encoding::Utf16BE},
        DetectCase{"Utf16HighSurrogateAtEnd", utf16Bytes(u"a\xD83D", true), Encoding::Utf16BE},
        // Without a mark: '<' and another ASCII character, as UTF-16; '<' alone, or a NUL after
        // it, is no sign of it.
        DetectCase{"Utf16WithoutBomOrDeclaration", utf16Bytes(u"<a/>", false, false), Encoding::Utf16LENoMark},
        DetectCase{"Utf16BEWithoutBomLoneSurrogate", utf16Bytes(u"<a>\xD800</a>", true, false),
                   Encoding::Utf16BENoMark},
        DetectCase{"LessThanThenNuls", "<\0\0\0"s, Encoding::Utf8},
        DetectCase{"NulThenLessThanThenText", "\0<Label>"s, Encoding::Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

// Ascii has a name here, though no detection row above expects it.
TEST(EncodingName, NamesEachEncoding) {
  const std::pair<Encoding, std::string> table[] = {
      {Encoding::Utf8, "UTF-8"},       {Encoding::SingleByte, "windows-1252"}, {Encoding::Utf16LE, "UTF-16LE"},
      {Encoding::Utf16BE, "UTF-16BE"}, {Encoding::Latin1, "ISO-8859-1"},       {Encoding::Ascii, "US-ASCII"},
  };
  for (const auto& [encoding, name] : table) EXPECT_EQ(encodingName(encoding), name);
}

}  // namespace

namespace {

using namespace tarq::rawtext;

// Each of the 256 bytes must come back from its code point, the five undefined ones included, so
// they too map to code points that map back. A code point with no byte gives -1, as U+0100 shows.
TEST(Windows1252, FiveUndefinedBytesAndABijection) {
  std::string undefined;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    // The loop runs upward, so the undefined bytes are collected in ascending order and can be
    // compared with one fixed string.
    if (isUndefinedInWindows1252(byte)) undefined += static_cast<char>(byte);
    EXPECT_EQ(windows1252ByteOf(windows1252CodePoint(byte)), b) << b;
  }
  EXPECT_EQ(undefined, "\x81\x8D\x8F\x90\x9D");
  EXPECT_EQ(windows1252CodePoint(0x80), U'\u20AC');
  EXPECT_EQ(windows1252ByteOf(U'\u0100'), -1);
}

// The length is that of the sequence starting at the given offset, and 0 for anything not well
// formed, a lone continuation byte included.
TEST(Utf8SequenceLength, WellFormedSequencesOnly) {
  const std::pair<std::string, std::size_t> table[] = {
      {"a", 1},
      {"\xC3\xA9", 2},
      {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x98\x80", 4},
      {"\xC0\x80", 0},          // overlong
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xE2\x82", 0},          // cut short
      {"\x80", 0},
  };
  for (const auto& [text, length] : table) EXPECT_EQ(utf8SequenceLength(text, 0), length) << text;
  char32_t cp = 0;
  // Offset 1 skips the 'x'; the euro sign is the three bytes E2 82 AC, and the optional third
  // argument receives its code point.
  EXPECT_EQ(utf8SequenceLength("x\xE2\x82\xAC", 1, &cp), 3u);
  EXPECT_EQ(cp, U'\u20AC');
}

// Cut anywhere, into two pieces or into single bytes, a text is judged as firstInvalidUtf8
// judges it whole: a sequence split between pieces included.
TEST(Utf8Check, JudgesPiecesAsTheWhole) {
  // Each text holds a valid stretch, an invalid one, or both, so that a break found or missed at a
  // seam between pieces changes the verdict.
  const std::string table[] = {
      "",
      "plain",
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 end",
      "\xE2\x82\xAC",
      "\xF0\x9F\x98\x80",
      "ends cut \xE2\x82",  // a sequence left open at the end
      "ends cut \xF0\x9F",
      "a\x80"
      "b",  // a lone continuation byte
      "\x80\x80\x80\x80",
      "\xC0\x80",            // overlong
      "x\xED\xA0\x80y",      // a surrogate
      "x\xF4\x90\x80\x80y",  // past U+10FFFF
      "\xE2\x82x",           // cut short by ASCII
      "\xFF",
      "\xC3\xA9\xC3",
  };
  for (const std::string& text : table) {
    // The text is well formed only when firstInvalidUtf8 points past its last byte.
    const bool whole = tarq::rawtext::firstInvalidUtf8(text) == text.size();
    // The cut runs from 0 to the size inclusive, so an empty first piece and an empty last piece
    // are fed too.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      tarq::rawtext::Utf8Check two;
      two.feed(std::string_view(text).substr(0, cut));
      two.feed(std::string_view(text).substr(cut));
      EXPECT_EQ(two.wellFormed(), whole) << testing::PrintToString(text) << " cut at " << cut;
    }
    tarq::rawtext::Utf8Check bytes;
    // Each byte goes in as a one-byte view of the loop's own copy; no feed call keeps the view
    // after it returns.
    for (const char c : text) bytes.feed(std::string_view(&c, 1));
    EXPECT_EQ(bytes.wellFormed(), whole) << testing::PrintToString(text) << " a byte at a time";
  }
}

}  // namespace
