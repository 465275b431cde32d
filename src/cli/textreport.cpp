#include "cli/textreport.h"

#include <algorithm>

#include <array>
#include <string>

namespace tarq::cli {
namespace {

constexpr std::array<bool, 256> kNeedsEscape = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = true;
  table[0x7F] = true;
  table['\\'] = true;
  return table;
}();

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
  constexpr const char* kHex = "0123456789ABCDEF";
  out.Put('x');
  out.Put(kHex[c >> 4]);
  out.Put(kHex[c & 0xF]);
}

}  // namespace

void writeEscaped(BufferedOutput& out, std::string_view text) {
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!kNeedsEscape[c]) continue;
    out.write(text.substr(runStart, i - runStart));
    writeEscape(out, c);
    runStart = i + 1;
  }
  out.write(text.substr(runStart));
}

bool needsEscaping(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return kNeedsEscape[static_cast<unsigned char>(c)]; });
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
    out.write(message.substr(0, lineBreak));
    out.Put('\n');
    message.remove_prefix(lineBreak + 2);
  }
  out.write(message);
  out.Put('\n');
}

}  // namespace tarq::cli
