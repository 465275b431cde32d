#include "cli/jsonreport.h"

#include <array>
#include <charconv>
#include <string>

#include "core/checks.h"
#include "rawtext/unicode.h"

namespace tarq::cli {
namespace {

// How each byte goes into a JSON string: 0 as it is; kUtf8 as part of a UTF-8 sequence, when it
// starts a well-formed one; otherwise the letter of its escape after the backslash ('u' for
// \u00XX). Only what JSON requires is escaped, the control characters, the quote and the
// backslash, each in its shortest form.
constexpr char kUtf8 = 1;
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 'u';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  for (int c = 0x80; c < 0x100; ++c) table[c] = kUtf8;
  return table;
}();

// One JSON string, quotes included. A byte that starts no well-formed UTF-8 sequence is written
// as U+FFFD. The bytes between escapes go out in one piece.
void writeString(BufferedOutput& out, std::string_view text) {
  constexpr const char* kHex = "0123456789ABCDEF";
  out.Put('"');
  std::size_t pending = 0;  // the first byte not yet written
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char escape = kEscapes[c];
    if (escape == 0) {
      ++i;
      continue;
    }
    if (escape == kUtf8) {
      if (const std::size_t n = rawtext::utf8SequenceLength(text, i); n != 0) {
        i += n;
        continue;
      }
    }
    out.write(text.substr(pending, i - pending));
    if (escape == kUtf8) {
      out.write("\xEF\xBF\xBD");
    } else {
      const char escaped[] = {'\\', escape, '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out.write(std::string_view(escaped, escape == 'u' ? 6 : 2));
    }
    pending = ++i;
  }
  out.write(text.substr(pending));
  out.Put('"');
}

void writeNumber(BufferedOutput& out, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// "line":L,"column":C, after a comma unless it is an object's first member.
void writePosition(BufferedOutput& out, TextPosition position, bool afterAMember = true) {
  out.write(afterAMember ? R"(,"line":)" : R"("line":)");
  writeNumber(out, position.line);
  out.write(R"(,"column":)");
  writeNumber(out, position.column);
}

// The kind as a JSON string, quotes included.
std::string_view kindString(ValueKind kind) {
  switch (kind) {
    case ValueKind::Blank:
      return R"("blank")";
    case ValueKind::Markup:
      return R"("error")";
    case ValueKind::Text:
      break;
  }
  return R"("text")";
}

}  // namespace

void JsonReport::writeTree(std::string_view file, const LabelTree& tree) {
  // The keys and the punctuation are written as they are; only the strings go through
  // writeString.
  out_.write(R"({"file":)");
  writeString(out_, file);
  out_.write(R"(,"root":)");
  writeString(out_, tree.rootCaption());
  out_.write(R"(,"fields":[)");
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    out_.write(i == 0 ? R"({"name":)" : R"(,{"name":)");
    writeString(out_, tree.fieldName(i));
    out_.write(R"(,"description":)");
    writeString(out_, tree.fieldDescription(i));
    out_.write(R"(,"value":)");
    writeString(out_, tree.valueCaption(i));
    out_.write(R"(,"kind":)");
    out_.write(kindString(tree.valueKind(i)));
    writePosition(out_, tree.position(i));
    out_.Put('}');
  }
  out_.write(R"(],"count":)");
  writeNumber(out_, tree.count());
  out_.write(R"(,"findings":[)");
  std::string text;
  for (std::size_t k = 0; k < tree.findings().size(); ++k) {
    const Finding& finding = tree.findings()[k];
    out_.write(k == 0 ? "{" : ",{");
    writePosition(out_, tree.position(finding.field), false);
    out_.write(R"(,"check":")");
    out_.write(checkName(finding.check));
    out_.write(R"(","text":)");
    text.clear();
    appendFindingText(text, tree, finding);
    writeString(out_, text);
    out_.Put('}');
  }
  out_.write("]}\n");
}

void JsonReport::writeFailure(std::string_view file, std::string_view message) {
  out_.write(R"({"file":)");
  writeString(out_, file);
  out_.write(R"(,"error":)");
  writeString(out_, message);
  out_.write("}\n");
}

}  // namespace tarq::cli
