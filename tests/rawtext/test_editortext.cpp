/*
 * Checks the editor's side of the text layer. fromFileBytes turns file bytes into UTF-8 for
 * display, together with the Encoding they came in. toRawBytes turns edited UTF-8 back into bytes
 * of that Encoding, or throws UnencodableText naming the line and the character or byte. The
 * round-trip table feeds file bytes through both steps and compares the result with the input as
 * referenceLineBreaks rewrites it, because display turns lone breaks into CR LF.
 */
#include "rawtext/editortext.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarq::rawtext::Encoding;
using tarq::rawtext::fromFileBytes;
using tarq::rawtext::toRawBytes;
using tarq::rawtext::UnencodableText;
using tarq::rawtext::test::referenceLineBreaks;
using tarq::rawtext::test::utf16Bytes;
using namespace std::string_literals;

// 256 bytes, each value from 0 to 255 once, which is not valid UTF-8.
std::string allBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

struct RoundTripCase {
  const char* name;
  std::string fileBytes;
  Encoding encoding;
  // Built from fileBytes by referenceLineBreaks, not typed out by hand.
  std::string savedBytes;  // what Save as writes back without an edit
};

// Line breaks are rewritten on the raw bytes, so any byte that is not part of a break is expected
// back unchanged.
RoundTripCase byteCase(const char* name, std::string bytes, Encoding encoding) {
  return {name, bytes, encoding, referenceLineBreaks(bytes)};
}

// Line breaks are rewritten on the UTF-16 characters before encoding. The two-argument utf16Bytes
// writes a byte order mark, which the saved bytes must carry as well.
RoundTripCase utf16Case(const char* name, const std::u16string& text, bool bigEndian) {
  return {name, utf16Bytes(text, bigEndian), bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE,
          utf16Bytes(referenceLineBreaks(text), bigEndian)};
}

// UTF-16 without a byte order mark, told by its first characters "<?" as the parser tells it.
RoundTripCase unmarkedUtf16Case(const char* name, const std::u16string& text, bool bigEndian) {
  // The third argument false leaves out the mark on both the input and the expected bytes, so the
  // NoMark encodings must write none either.
  return {name, utf16Bytes(text, bigEndian, false), bigEndian ? Encoding::Utf16BENoMark : Encoding::Utf16LENoMark,
          utf16Bytes(referenceLineBreaks(text), bigEndian, false)};
}

// It begins with "<?", so the encoding is found without a mark. It mixes LF, CR LF and CR, and the
// last character needs a surrogate pair.
const std::u16string kUnmarkedUtf16Text = u"<?xml version='1.0'?>\n<a>\u03A9\r\nb\rc\U0001F600\n</a>\n"s;

const std::string kLatin1Declaration = "<?xml version='1.0' encoding='ISO-8859-1'?>";
// Built with the s suffix so the embedded NUL stays in the string.
const std::u16string kUtf16Text = u"<a>\u03A9\r\nb\nc\r\U0001F600\0\n</a>"s;

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, SavesExactlyTheBytesRead) {
  const RoundTripCase& c = GetParam();
  const auto text = fromFileBytes(c.fileBytes);
  EXPECT_EQ(text.encoding, c.encoding);
  // Nothing is edited between reading and saving, so any difference comes from the encode or
  // decode steps.
  EXPECT_EQ(toRawBytes(text.utf8, text.encoding), c.savedBytes);
}

// For every round-trip file, editorTextSize must agree with the size of the text fromFileBytes
// actually builds.
TEST_P(RoundTrip, EditorTextSizeIsTheTextsSize) {
  EXPECT_EQ(tarq::rawtext::editorTextSize(GetParam().fileBytes), fromFileBytes(GetParam().fileBytes).utf8.size());
}

// Bytes that are not UTF-8 fall to SingleByte. A Latin-1 declaration wins over UTF-8 content and
// over a leading UTF-8 mark. A US-ASCII declaration keeps high bytes. UTF-16 without a mark but
// with an odd length is read as UTF-8, and with a mark as SingleByte. Lone surrogates, high or
// low, first or last, must survive next to a real pair.
INSTANTIATE_TEST_SUITE_P(
    Files, RoundTrip,
    testing::Values(
        byteCase("Empty", "", Encoding::Utf8), byteCase("AsciiMixedBreaks", "a\r\nb\nc\rd\r\r\ne\n\r", Encoding::Utf8),
        byteCase("NulEverywhere", "\0a\0\r\n\0\n\0\r\0"s, Encoding::Utf8),
        byteCase("InvalidUtf8",
                 "\xFF\xFE\x80"
                 "a\xC0\xAF\xED\xA0\x80\n\xF4\x90\x80\x80 \xE2\x82",
                 Encoding::SingleByte),
        byteCase("Utf8WithBom", "\xEF\xBB\xBF<a>caf\xC3\xA9\n</a>", Encoding::Utf8),
        byteCase("Latin1Declared", kLatin1Declaration + "\n<a>caf\xE9 \x80\x81\x8D\x8F\x90\x9D\xFF</a>\r",
                 Encoding::Latin1),
        byteCase("DeclaredLatin1HoldingUtf8", kLatin1Declaration + "caf\xC3\xA9", Encoding::Latin1),
        byteCase("Utf8BomThenLatin1Declaration", "\xEF\xBB\xBF" + kLatin1Declaration + "\xE9", Encoding::Latin1),
        byteCase("AsciiDeclaredHoldingHighBytes", "<?xml version='1.0' encoding='US-ASCII'?>\xE9\x80\xFF",
                 Encoding::Ascii),
        byteCase("EveryByteValue", allBytes(), Encoding::SingleByte), utf16Case("Utf16LE", kUtf16Text, false),
        utf16Case("Utf16BE", kUtf16Text, true), unmarkedUtf16Case("Utf16LEWithoutBom", kUnmarkedUtf16Text, false),
        unmarkedUtf16Case("Utf16BEWithoutBom", kUnmarkedUtf16Text, true),
        unmarkedUtf16Case("Utf16LEWithoutBomCrLf", u"<?xml version='1.0'?>\r\n<a/>\r\n", false),
        // Without "<?" the parser reads it as 8-bit text, and refuses it; the editor shows it as
        // the UTF-16 it is, and keeps it so.
        unmarkedUtf16Case("Utf16WithoutBomOrDeclaration", u"<a/>\n", false),
        unmarkedUtf16Case("Utf16BEWithoutBomOrDeclaration", u"<a>\xD800</a>\r", true),
        byteCase("Utf16WithoutBomOddLength", utf16Bytes(u"<?a?>\n", true, false) + "\n", Encoding::Utf8),
        utf16Case("Utf16BomOnly", u"", false), utf16Case("Utf16LeadingZwnbsp", u"\uFEFFa", true),
        byteCase("Utf16OddLength", utf16Bytes(u"a\nb", false) + "\n", Encoding::SingleByte),
        // A lone surrogate is kept, and so is every unit after it.
        utf16Case("Utf16LoneSurrogate", u"a\r\xD800\n", false), utf16Case("Utf16BELoneLowSurrogate", u"\xDC00\r", true),
        utf16Case("Utf16LoneHighSurrogateLast", u"a\n\xDBFF", false),
        utf16Case("Utf16LoneSurrogatesAndAPair", u"\xDC00\xD800\xD83D\xDE00\xDBFF\n\xDFFF", true)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FromFileBytes, KeepsUtf8BufferWithoutCopy) {
  std::string bytes = "\xEF\xBB\xBF" + std::string(1000, 'x') + "\0\r\n"s;
  const char* buffer = bytes.data();
  // Moving the bytes in lets UTF-8 text reuse the same buffer, which the pointer comparison below
  // checks.
  const auto text = fromFileBytes(std::move(bytes));
  EXPECT_EQ(text.encoding, Encoding::Utf8);
  EXPECT_EQ(text.utf8.data(), buffer);
}

struct DisplayCase {
  const char* name;
  std::string fileBytes;
  std::string editorUtf8;
};

class DisplayText : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayText, ShowsTheFilesCharacters) {
  EXPECT_EQ(fromFileBytes(GetParam().fileBytes).utf8, GetParam().editorUtf8);
}

// windows-1252 bytes become their characters. The five bytes it leaves undefined become the code
// points with the same value. Each lone LF is shown as CR LF, a lone CR too, and a UTF-16 byte
// order mark is not shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayText,
    testing::Values(DisplayCase{"Windows1252", "<?xml version='1.0' encoding='windows-1252'?>\x80\x8A\x9F\xE9\xFF\n",
                                "<?xml version='1.0' encoding='windows-1252'?>\u20AC\u0160\u0178\u00E9\u00FF\r\n"},
                    // ISO-8859-1 is read as the parser reads it: 0x80..0x9F are C1 controls there.
                    DisplayCase{"Latin1", kLatin1Declaration + "\x80\x8A\x9F\xE9\xFF\n",
                                kLatin1Declaration + "\u0080\u008A\u009F\u00E9\u00FF\r\n"},
                    DisplayCase{"UndefinedWindows1252Bytes", "\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
                    DisplayCase{"Utf16LEBomDropped", utf16Bytes(u"\u03A9\n\U0001F600\0"s, false),
                                "\u03A9\r\n\U0001F600\0"s},
                    DisplayCase{"Utf16BEBomDropped", utf16Bytes(u"<a>\u00E9\r</a>", true), "<a>\u00E9\r\n</a>"},
                    DisplayCase{"Utf16LEWithoutBom", utf16Bytes(u"<?a?>\n\u00E9", false, false), "<?a?>\r\n\u00E9"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::string editorUtf8;
  Encoding encoding;
  // Counted from 1. A lone LF ends a line just as CR LF does.
  std::int64_t line;
  UnencodableText::Kind kind;
  // The code point of a character the encoding cannot hold, or the byte value for an invalid byte.
  char32_t value;
  std::string message;
};

class Unencodable : public testing::TestWithParam<RefusalCase> {};

TEST_P(Unencodable, RefusesNamingLineAndCharacter) {
  const RefusalCase& c = GetParam();
  try {
    // Returning at all is a failure: each case must throw.
    const std::string bytes = toRawBytes(c.editorUtf8, c.encoding);
    ADD_FAILURE() << "accepted, giving " << bytes.size() << " bytes";
  } catch (const UnencodableText& e) {
    EXPECT_EQ(e.line(), c.line);
    EXPECT_EQ(e.kind(), c.kind);
    EXPECT_EQ(e.codePoint(), c.value);
    EXPECT_EQ(e.encoding(), c.encoding);
    // The message names the line, the character with its U+ value or the byte in hex, and the
    // encoding's name.
    EXPECT_EQ(e.what(), c.message);
  }
}

using Kind = UnencodableText::Kind;

// Character cases are characters windows-1252 has no byte for. InvalidByte cases are editor bytes
// that are not UTF-8; encodings other than Utf8 refuse them, reporting the first bad byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, Unencodable,
    testing::Values(
        RefusalCase{
            "OmegaInWindows1252", "a\r\nb\r\nx\u03A9", Encoding::SingleByte, 3, Kind::Character, 0x03A9,
            "Line 3 holds the character \"\u03A9\" (U+03A9), which the text's encoding windows-1252 cannot hold"},
        // 0x80 is the euro sign, so U+0080 has no byte.
        RefusalCase{
            "C1WithoutByte", "\u0080", Encoding::SingleByte, 1, Kind::Character, 0x80,
            "Line 1 holds the character \"\u0080\" (U+0080), which the text's encoding windows-1252 cannot hold"},
        RefusalCase{
            "EmojiAfterLoneLf", "x\n\U0001F600", Encoding::SingleByte, 2, Kind::Character, 0x1F600,
            "Line 2 holds the character \"\U0001F600\" (U+1F600), which the text's encoding windows-1252 cannot hold"},
        RefusalCase{"InvalidByteInUtf16", "a\r\nb\r\n\xFF", Encoding::Utf16LE, 3, Kind::InvalidByte, 0xFF,
                    "Line 3 holds the byte 0xFF, which is not a character in UTF-16LE"},
        // ED A0 80 is the lone surrogate 0xD800 as the editor keeps it (see LoneSurrogates); cut short it is bytes.
        RefusalCase{"EncodedSurrogateCutShortInUtf16", "\xED\xA0", Encoding::Utf16BE, 1, Kind::InvalidByte, 0xED,
                    "Line 1 holds the byte 0xED, which is not a character in UTF-16BE"},
        RefusalCase{"TruncatedSequenceInWindows1252", "\u00E9\r\n\xC3", Encoding::SingleByte, 2, Kind::InvalidByte,
                    0xC3, "Line 2 holds the byte 0xC3, which is not a character in windows-1252"}),
    [](const auto& info) { return std::string(info.param.name); });

// A lone surrogate, which no character's UTF-8 holds, is shown as the three bytes its value would
// have, and written back as the unit it was; a pair is its character.
TEST(LoneSurrogates, AreShownAsTheirValuesBytesAndWrittenBack) {
  const std::string file = utf16Bytes(u"<A>\xD800</A>\r\n<B>\xDC00\xD83D\xDE00</B>", false);
  const auto text = fromFileBytes(file);
  EXPECT_EQ(text.encoding, Encoding::Utf16LE);
  // Each lone surrogate appears as three bytes. The pair between D83D and DE00 appears as its one
  // character.
  EXPECT_EQ(text.utf8, "<A>\xED\xA0\x80</A>\r\n<B>\xED\xB0\x80\U0001F600</B>");
  EXPECT_EQ(toRawBytes(text.utf8, text.encoding), file);
  // Two halves that an edit brings together are the pair they make.
  EXPECT_EQ(toRawBytes("\xED\xA0\xBD\xED\xB8\x80", Encoding::Utf16BENoMark), "\xD8\x3D\xDE\x00"s);
}

TEST(ToRawBytes, Utf8KeepsInvalidBytesAsTheyAre) {
  const std::string editor = "a\xFF\r\n\xED\xA0\x80\0"s;
  // For Utf8 the editor bytes are written exactly as they are: invalid bytes, an encoded surrogate
  // and NUL included.
  EXPECT_EQ(toRawBytes(editor, Encoding::Utf8), editor);
}

TEST(ToRawBytes, EncodesTypedCharactersTheEncodingHolds) {
  // U+0090 goes to byte 0x90, the reverse of how the undefined bytes are shown.
  EXPECT_EQ(toRawBytes("\u20AC\u0178\u00E9\u0090", Encoding::SingleByte), "\x80\x9F\xE9\x90");
  EXPECT_EQ(toRawBytes("\U0001F600", Encoding::Utf16BE), "\xFE\xFF\xD8\x3D\xDE\x00"s);
  // The marked UTF-16 encodings write the mark even for empty text; the NoMark form writes nothing
  // at all.
  EXPECT_EQ(toRawBytes("", Encoding::Utf16LE), "\xFF\xFE");
  EXPECT_EQ(toRawBytes("<\u00E9", Encoding::Utf16BENoMark), "\0<\0\xE9"s);
  EXPECT_EQ(toRawBytes("", Encoding::Utf16LENoMark), "");
}

}  // namespace
