#include "cli/jsonreport.h"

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

void writeString(Writer& writer, std::string_view text) {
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

template <std::size_t N>
void writeKey(Writer& writer, const char (&key)[N]) {
  writer.Key(key, N - 1);
}

const char* kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Blank:
      return "blank";
    case ValueKind::Markup:
      return "error";
    case ValueKind::Text:
      break;
  }
  return "text";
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
  Writer& writer = writer_;
  writer.Reset(out_);
  writer.StartObject();
  writeKey(writer, "file");
  writeString(writer, file);
  writeKey(writer, "root");
  writeString(writer, tree.rootCaption());
  writeKey(writer, "fields");
  writer.StartArray();
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    writer.StartObject();
    writeKey(writer, "name");
    writeString(writer, tree.fieldName(i));
    writeKey(writer, "description");
    writeString(writer, tree.fieldDescription(i));
    writeKey(writer, "value");
    writeString(writer, tree.valueCaption(i));
    writeKey(writer, "kind");
    writer.String(kindName(tree.valueKind(i)));
    writer.EndObject();
  }
  writer.EndArray();
  writeKey(writer, "count");
  writer.Uint64(tree.count());
  writer.EndObject();
  out_.Put('\n');
}

void JsonReport::writeFailure(std::string_view file, std::string_view message) {
  Writer& writer = writer_;
  writer.Reset(out_);
  writer.StartObject();
  writeKey(writer, "file");
  writeString(writer, file);
  writeKey(writer, "error");
  writeString(writer, message);
  writer.EndObject();
  out_.Put('\n');
}

}  // namespace tarq::cli
