#include "cli/textreport.h"

#include <algorithm>

#include <array>
#include <string>

namespace tarq::cli {
namespace {

// 1: always escaped; 2: escaped in a field's text but not in a message; 3: may lead a
// character of hiddenCharacterLength.
constexpr std::array<unsigned char, 256> kEscapeClass = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 1;
  table[0x7F] = 1;
  table['\\'] = 2;
  table[0xC2] = 3;
  table[0xE2] = 3;
  return table;
}();

// The length of the character at `i` when it is one a terminal acts on or a reader is misled
// by, else 0: the C1 controls U+0080..U+009F (NEL, CSI...), the line and paragraph separators
// U+2028 and U+2029, which split a line for many readers, and the bidi embeddings, overrides
// and isolates U+202A..U+202E and U+2066..U+2069, which reorder what follows them.
std::size_t hiddenCharacterLength(std::string_view text, std::size_t i, char32_t& cp) {
  const auto at = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
  if (at(0) == 0xC2 && at(1) >= 0x80 && at(1) <= 0x9F) {
    cp = at(1);
    return 2;
  }
  if (at(0) != 0xE2) return 0;
  if ((at(1) == 0x80 && at(2) >= 0xA8 && at(2) <= 0xAE) || (at(1) == 0x81 && at(2) >= 0xA6 && at(2) <= 0xA9)) {
    cp = 0x2000 + ((at(1) & 0x3F) << 6) + (at(2) & 0x3F);
    return 3;
  }
  return 0;
}

constexpr const char* kHex = "0123456789ABCDEF";

void writeEscape(BufferedOutput& out, unsigned char c) {
  out.Put('\\');
  switch (c) {
    case '\r':
      out.Put('r');
      return;
    case '\n':
      out.Put('n');
      return;
    case '\t':
      out.Put('t');
      return;
    case '\\':
      out.Put('\\');
      return;
    default:
      break;
  }
  out.Put('x');
  out.Put(kHex[c >> 4]);
  out.Put(kHex[c & 0xF]);
}

void writeCodePointEscape(BufferedOutput& out, char32_t cp) {
  out.write("\\u{");
  for (int shift = 12; shift >= 0; shift -= 4) out.Put(kHex[(cp >> shift) & 0xF]);
  out.Put('}');
}

// The escape length at `i` (0: the byte passes), for a field's text or a message's.
std::size_t escapedLength(std::string_view text, std::size_t i, bool backslash, char32_t& cp) {
  switch (kEscapeClass[static_cast<unsigned char>(text[i])]) {
    case 1:
      return 1;
    case 2:
      return backslash ? 1 : 0;
    case 3:
      return hiddenCharacterLength(text, i, cp);
    default:
      return 0;
  }
}

void writeWithEscapes(BufferedOutput& out, std::string_view text, bool backslash) {
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Most bytes need no look: past them in one tight loop.
    while (i < text.size() && kEscapeClass[static_cast<unsigned char>(text[i])] == 0) ++i;
    if (i == text.size()) break;
    char32_t cp = 0;
    const std::size_t length = escapedLength(text, i, backslash, cp);
    if (length == 0) {
      ++i;
      continue;
    }
    out.write(text.substr(runStart, i - runStart));
    if (length == 1) {
      writeEscape(out, static_cast<unsigned char>(text[i]));
    } else {
      writeCodePointEscape(out, cp);
    }
    i += length;
    runStart = i;
  }
  out.write(text.substr(runStart));
}

}  // namespace

void writeEscaped(BufferedOutput& out, std::string_view text) { writeWithEscapes(out, text, true); }

void writeControlsEscaped(BufferedOutput& out, std::string_view text) { writeWithEscapes(out, text, false); }

bool needsEscaping(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = 0;
    if (kEscapeClass[static_cast<unsigned char>(text[i])] != 0 && escapedLength(text, i, true, cp) != 0) return true;
  }
  return false;
}

void writeTextTree(BufferedOutput& out, const LabelTree& tree) {
  writeEscaped(out, tree.rootCaption());
  out.Put('\n');
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    out.write("  ");
    writeEscaped(out, tree.fieldName(i));
    out.write(" - ");
    writeEscaped(out, tree.fieldDescription(i));
    out.write("\n    ");
    writeEscaped(out, tree.valueCaption(i));
    out.Put('\n');
  }
  out.writeNumber(tree.count());
  out.write(" elements\n");
}

void writeMessageLines(BufferedOutput& out, std::string_view message) {
  for (;;) {
    const std::size_t lineBreak = message.find("\r\n");
    if (lineBreak == std::string_view::npos) break;
    writeControlsEscaped(out, message.substr(0, lineBreak));
    out.Put('\n');
    message.remove_prefix(lineBreak + 2);
  }
  writeControlsEscaped(out, message);
  out.Put('\n');
}

}  // namespace tarq::cli
