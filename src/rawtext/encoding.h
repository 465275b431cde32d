#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarq::rawtext {

// How a file's bytes become the editor's UTF-8 text and back. Every choice is lossless:
// SingleByte is windows-1252 made bijective, so any byte string has an encoding that keeps it.
// Latin1 and Ascii show each byte as the character of the same code point; Ascii names what the
// parser accepts, so a byte past 0x7F is the parser's to refuse.
enum class Encoding { Utf8, SingleByte, Utf16LE, Utf16BE, Latin1, Ascii };

// The name shown to the user: "UTF-8", "windows-1252", "UTF-16LE", "UTF-16BE", "ISO-8859-1" or
// "US-ASCII".
const char* encodingName(Encoding encoding);

// Chooses the encoding of a file's bytes, as the parser will read them: a UTF-16 BOM with valid
// UTF-16 after it; else what the XML declaration names (ISO-8859-1, US-ASCII, and windows-1252
// for every other 8-bit name); else UTF-8 when the bytes are valid UTF-8, windows-1252 when not.
Encoding detectEncoding(std::string_view bytes);

// The offset of the first byte that does not start a well-formed UTF-8 sequence, or the size
// of the bytes when there is none.
std::size_t firstInvalidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that starts at text[i], or 0 when none does.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

// The bytes with each one that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string wellFormedUtf8(std::string_view bytes);

}  // namespace tarq::rawtext
