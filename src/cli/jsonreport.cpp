#include "cli/jsonreport.h"

#include "rawtext/encoding.h"

#include <string>

namespace tarq::cli {
namespace {

using Writer = rapidjson::Writer<BufferedOutput>;

void writeString(Writer& writer, std::string_view text) {
  if (rawtext::firstInvalidUtf8(text) == text.size()) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return;
  }
  const std::string repaired = rawtext::wellFormedUtf8(text);
  writer.String(repaired.data(), static_cast<rapidjson::SizeType>(repaired.size()));
}

template <std::size_t N>
void writeKey(Writer& writer, const char (&key)[N]) {
  writer.Key(key, N - 1);
}


void writePosition(Writer& writer, TextPosition position) {
  writeKey(writer, "line");
  writer.Uint(position.line);
  writeKey(writer, "column");
  writer.Uint(position.column);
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
    writePosition(writer, tree.position(i));
    writer.EndObject();
  }
  writer.EndArray();
  writeKey(writer, "count");
  writer.Uint64(tree.count());
  writeKey(writer, "findings");
  writer.StartArray();
  for (const Finding& finding : tree.findings()) {
    writer.StartObject();
    writePosition(writer, tree.position(finding.field));
    writeKey(writer, "check");
    const std::string_view check = checkName(finding.check);
    writer.String(check.data(), static_cast<rapidjson::SizeType>(check.size()));
    writeKey(writer, "text");
    writeString(writer, tree.findingText(finding));
    writer.EndObject();
  }
  writer.EndArray();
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
