#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tarq::rawtext {

// The encodings a raw text can be in, for the editor and the parser alike.
//
// The editor holds every text in one of the first six, each lossless: SingleByte is
// windows-1252 made bijective (see windows1252CodePoint), so any byte string has an encoding
// that keeps it; Latin1 and Ascii show each byte as the character of the same code point, and
// Ascii names what the parser accepts, so a byte past 0x7F is the parser's to refuse. The
// parser also reads UCS-4, and may know a declared name (Other) that the program does not.
// Utf16LENoMark and Utf16BENoMark are UTF-16 that came without a byte order mark (the parser
// tells it by its first characters "<?") and is written back without one.
enum class Encoding : unsigned char {
  Utf8,
  SingleByte,
  Utf16LE,
  Utf16BE,
  Latin1,
  Ascii,
  Ucs4LE,
  Ucs4BE,
  Other,
  Utf16LENoMark,
  Utf16BENoMark
};

// The name shown to the user: "UTF-8", "windows-1252", "UTF-16LE", "UTF-16BE", "ISO-8859-1",
// "US-ASCII", "UCS-4LE", "UCS-4BE"; "" for Other, which has only the name it was declared by.
// UTF-16 has the name of its byte order, with a byte order mark or without.
const char* encodingName(Encoding encoding);

bool isUtf16(Encoding encoding);
bool isUtf16BigEndian(Encoding encoding);
// UTF-16 that is read and written with a byte order mark.
bool hasUtf16ByteOrderMark(Encoding encoding);

// How the editor's codec treats an encoding: UTF-8 bytes kept as they are, one byte a
// character, or UTF-16. UCS-4 and Other are no editor encodings and count as UTF-8.
enum class CodecFamily : unsigned char { Utf8, SingleByte, Utf16 };
CodecFamily codecFamilyOf(Encoding encoding);

// What an encoding name stands for; none for an empty name. Names are compared as the parser
// compares them: ASCII case ignored, aliases included. "UTF-16" without a byte order stands
// for Utf16BE, the order a text without a byte order mark is in; windows-1252 (CP1252) for
// SingleByte; a name the program does not know for Other.
std::optional<Encoding> encodingOfName(std::string_view name);

// Whether the encoding of this name writes some ASCII letters as other bytes, or ASCII bytes
// as other letters: UTF-7, HZ, the ISO-2022 family and EBCDIC code pages (IBM037, IBM500,
// CP1047, EBCDIC-US...). The editor, which reads a text's letters as ASCII, would show such
// a text other than the parser reads it.
bool isAsciiIncompatible(std::string_view name);

// Every name encodingOfName takes for the encoding, as its table spells them.
std::vector<std::string_view> namesOf(Encoding encoding);

// A UTF-8 or UTF-16 byte order mark at the start of the bytes.
struct ByteOrderMark {
  Encoding encoding;  // Utf8, Utf16LE or Utf16BE
  std::size_t size;   // 3 or 2 bytes
};
std::optional<ByteOrderMark> byteOrderMarkOf(std::string_view bytes);

}  // namespace tarq::rawtext
