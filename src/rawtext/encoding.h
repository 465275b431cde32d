#pragma once

#include <string_view>

namespace tarq::rawtext {

// How a file's bytes become the editor's UTF-8 text and back. Every choice is lossless:
// SingleByte is windows-1252 made bijective, so any byte string has an encoding that keeps it.
enum class Encoding { Utf8, SingleByte, Utf16LE, Utf16BE };

// The name shown to the user: "UTF-8", "windows-1252", "UTF-16LE" or "UTF-16BE".
const char* encodingName(Encoding encoding);

// Chooses the encoding of a file's bytes: a UTF-16 BOM with valid UTF-16 after it; else
// SingleByte when the XML declaration names anything but UTF-8 or UTF-16; else UTF-8 when
// the bytes are valid UTF-8, SingleByte when not.
Encoding detectEncoding(std::string_view bytes);

}  // namespace tarq::rawtext
