#include "cli/jsonreport.h"

#include <array>
#include <charconv>
#include <string>

namespace tarq::cli {
namespace {

using Writer = rapidjson::Writer<BufferedOutput>;

// Length of the well-formed sequence that starts text[i], or 0 when none does.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t n;
  unsigned char low = 0x80, high = 0xBF;  // the range the second byte must fall in
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - i < n) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// Printable ASCII other than the quote and the backslash: the bytes a JSON string holds as
// they are. Most names, descriptions and values are made of nothing else.
constexpr std::array<bool, 256> kVerbatim = [] {
  std::array<bool, 256> table{};
  for (int c = 0x20; c < 0x80; ++c) table[c] = c != '"' && c != '\\';
  return table;
}();

bool verbatim(std::string_view text) {
  for (const char c : text) {
    if (!kVerbatim[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// One JSON string, on its own: a text that needs no escape is copied between quotes; any
// other is escaped by the writer, made well-formed UTF-8 first.
void writeString(BufferedOutput& out, Writer& writer, std::string_view text) {
  if (verbatim(text)) {
    out.Put('"');
    out.write(text);
    out.Put('"');
    return;
  }
  writer.Reset(out);  // the string is the writer's whole document
  const std::size_t valid = wellFormedUtf8Length(text);
  if (valid == text.size()) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return;
  }
  std::string repaired(text.substr(0, valid));
  for (std::size_t i = valid; i < text.size();) {
    const std::size_t n = sequenceLength(text, i);
    if (n == 0) {
      repaired += "\xEF\xBF\xBD";
      ++i;
    } else {
      repaired.append(text, i, n);
      i += n;
    }
  }
  writer.String(repaired.data(), static_cast<rapidjson::SizeType>(repaired.size()));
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

std::size_t wellFormedUtf8Length(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = sequenceLength(text, i);
    if (n == 0) break;
    i += n;
  }
  return i;
}

void JsonReport::writeTree(std::string_view file, const LabelTree& tree) {
  // The keys and the punctuation are written as they are; only the strings go through
  // writeString.
  out_.write(R"({"file":)");
  writeString(out_, writer_, file);
  out_.write(R"(,"root":)");
  writeString(out_, writer_, tree.rootCaption());
  out_.write(R"(,"fields":[)");
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    out_.write(i == 0 ? R"({"name":)" : R"(,{"name":)");
    writeString(out_, writer_, tree.fieldName(i));
    out_.write(R"(,"description":)");
    writeString(out_, writer_, tree.fieldDescription(i));
    out_.write(R"(,"value":)");
    writeString(out_, writer_, tree.valueCaption(i));
    out_.write(R"(,"kind":)");
    out_.write(kindString(tree.valueKind(i)));
    out_.Put('}');
  }
  out_.write(R"(],"count":)");
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, tree.count()).ptr;
  out_.write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  out_.write("}\n");
}

void JsonReport::writeFailure(std::string_view file, std::string_view message) {
  out_.write(R"({"file":)");
  writeString(out_, writer_, file);
  out_.write(R"(,"error":)");
  writeString(out_, writer_, message);
  out_.write("}\n");
}

}  // namespace tarq::cli
