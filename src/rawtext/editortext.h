#pragma once

#include "rawtext/codec.h"
#include "rawtext/encoding.h"

#include <string>
#include <string_view>

namespace tarq::rawtext {

// The editor's document (UTF-8 bytes, every line break CR LF) and how to turn it back into the
// file's bytes.
struct EditorText {
  std::string utf8;
  Encoding encoding = Encoding::Utf8;
};

// Chooses the encoding, makes every line break CR LF and gives the editor's UTF-8 text.
// UTF-8 bytes are kept as they are (BOM and invalid sequences included) without a copy;
// a UTF-16 BOM is dropped from the text, the encoding remembers it.
EditorText fromFileBytes(std::string bytes);

// As fromFileBytes, but a UTF-8 file without any CR keeps its own bytes, LF line breaks and
// all: the road that decodes a record reads them as it reads their editor's text, without
// the copy that makes each LF CR LF (see decodeRecord).
EditorText fromFileBytesForDecoding(std::string bytes);

// Whether a UTF-8 text has line breaks and no CR: a file's own bytes, not yet its editor's text.
bool hasOnlyLineFeeds(std::string_view utf8);

// The size of fromFileBytes(bytes).utf8, told by reading the bytes without making the text: a
// capacity is checked before a text several times the file's size is allocated.
std::size_t editorTextSize(std::string_view bytes);

// The bytes the parser and Save as get. Throws UnencodableText rather than lose a character.
std::string toRawBytes(std::string_view editorUtf8, Encoding encoding);

}  // namespace tarq::rawtext
