#pragma once

#include "rawtext/encoding.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarq::rawtext {

// The editor's document (UTF-8 bytes, every line break CR LF) and how to turn it back into the
// file's bytes.
struct EditorText {
  std::string utf8;
  Encoding encoding = Encoding::Utf8;
};

// Raised instead of silently replacing something the text's encoding cannot hold: a character
// outside it, or a byte of the editor text that is not UTF-8 at all.
class UnencodableText : public std::runtime_error {
 public:
  enum class Kind { Character, InvalidByte };

  UnencodableText(std::int64_t line, Kind kind, char32_t value, Encoding encoding);

  std::int64_t line() const { return line_; }  // 1-based
  Kind kind() const { return kind_; }
  // The character's code point, or the byte's value for Kind::InvalidByte.
  char32_t codePoint() const { return value_; }
  Encoding encoding() const { return encoding_; }

 private:
  std::int64_t line_;
  Kind kind_;
  char32_t value_;
  Encoding encoding_;
};

// Chooses the encoding, makes every line break CR LF and gives the editor's UTF-8 text.
// UTF-8 bytes are kept as they are (BOM and invalid sequences included) without a copy;
// a UTF-16 BOM is dropped from the text, the encoding remembers it.
EditorText fromFileBytes(std::string bytes);

// The bytes the parser and Save as get. Throws UnencodableText rather than lose a character.
std::string toRawBytes(std::string_view editorUtf8, Encoding encoding);

}  // namespace tarq::rawtext
