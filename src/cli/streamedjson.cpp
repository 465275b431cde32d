#include "cli/streamedjson.h"

#include <QFileInfo>

#include <optional>

#include "core/streamedrecord.h"
#include "core/streamedtext.h"
#include "files/filechunks.h"
#include "files/fileio.h"

namespace tarq::cli {
namespace {

// The fields of the line, as they come.
class FieldsOfLine : public FieldSink {
 public:
  FieldsOfLine(JsonReport& json, std::string_view file) : json_(json), file_(file) {}
  void root(std::string_view name) override {
    json_.beginFields(file_, name);
    begun_ = true;
  }
  void field(const StreamedField& f) override {
    json_.writeField(f.nameId, f.name, f.description, f.value, f.valueKind, f.position);
  }
  bool begun() const { return begun_; }

 private:
  JsonReport& json_;
  std::string_view file_;
  bool begun_ = false;
};

bool namesAFile(const RecordInput& input) { return !input.standardInput && !input.text && !input.unread; }

}  // namespace

bool mayStreamJson(const RecordInput& input, std::uint64_t from) {
  if (!namesAFile(input)) return false;
  if (input.size) return *input.size >= from;  // as its name was looked at: no look more
  const QFileInfo info(fileOf(input));
  return info.isFile() && static_cast<std::uint64_t>(info.size()) >= from;
}

bool writeStreamedJson(const RecordInput& input, JsonReport& json, Outcome& outcome, std::uint64_t from) {
  if (!namesAFile(input)) return false;
  files::FileChunks file;
  if (!file.open(fileOf(input))) return false;
  const files::FileChunks::Stamp before = file.stamp();
  if (before.size < 0 || static_cast<std::uint64_t>(before.size) < from || before.size > files::kEditorCapacity)
    return false;
  const auto capacity = static_cast<std::uint64_t>(files::kEditorCapacity);
  std::optional<std::uint64_t> size;
  try {
    size = streamableSize(file, capacity);
    file.rewind();
  } catch (...) {
    return false;
  }
  if (!size || !(file.stamp() == before)) return false;

  // From here on the line is written. Where the second reading fails all the same (the file
  // changed since the first, by its size or time or its bytes, or cannot be read any more) the
  // line still ends as JSON: the fields written so far, then "error" with the failure's words in
  // place of "count" and "findings"; before the root, the failure's line alone.
  FieldsOfLine fields(json, input.name);
  try {
    const StreamedRecord record = streamRecord(file, fields, capacity, *size);
    if (!(file.stamp() == before)) throw NotStreamable();
    json.endFields(record.count());
    record.forEachFindingFacts([&json](TextPosition at, const FindingFacts& facts) { json.writeFinding(at, facts); });
    json.endRecord();
    outcome = record.findingCount() == 0 ? Outcome::Clean : Outcome::WithFindings;
  } catch (...) {
    const Failure failure = failureOf(std::current_exception());
    if (fields.begun()) {
      json.endWithFailure(failure.message);
    } else {
      json.writeFailure(input.name, failure.message);
    }
    outcome = Outcome::Failed;
  }
  return true;
}

}  // namespace tarq::cli
