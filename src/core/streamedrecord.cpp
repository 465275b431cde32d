#include "core/streamedrecord.h"

#include <array>

#include "core/checks.h"
#include "core/contentbuilder.h"
#include "core/fielddictionary.h"
#include "core/prescreen.h"
#include "core/streamedtext.h"
#include "core/xmlparse.h"
#include "rawtext/declaration.h"
#include "rawtext/detect.h"
#include "rawtext/encoding.h"

namespace tarq {
namespace {

// A number in seven bits a byte, the last without its high bit; gives where it ends.
std::uint8_t* putNumber(std::uint8_t* at, std::uint32_t value) {
  while (value >= 0x80) {
    *at++ = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  *at++ = static_cast<std::uint8_t>(value);
  return at;
}

std::uint32_t takeNumber(const std::uint8_t*& p) {
  std::uint32_t value = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = *p++;
    value |= std::uint32_t(byte & 0x7F) << shift;
    if (byte < 0x80) return value;
  }
}

bool keepsWords(Finding::Check check) {
  return check == Finding::Check::MustBeBlank || check == Finding::Check::StrayText;
}

// Whether the text's start is one the road takes, judged on its first piece as the editor and
// the parser judge the whole: no byte order mark, UTF-8 by the parser's rule and the editor's,
// and a declaration (if any) read whole in the piece.
bool startTaken(std::string_view start) {
  if (start.empty()) return false;  // nothing to parse: the other road says so
  const rawtext::TextStart textStart = rawtext::readTextStart(start);
  if (textStart.mark || !textStart.parser.decoder.empty() || textStart.parser.unitSize != 1) return false;
  for (const std::string_view declared : {std::string_view(textStart.declared), rawtext::declaredEncodingOf(start)}) {
    if (!declared.empty() && rawtext::encodingOfName(declared) != rawtext::Encoding::Utf8) return false;
  }
  if (start.substr(0, 5) == "<?xml" && start.find("?>") == std::string_view::npos) return false;
  try {
    screenTextStart(start, textStart);
  } catch (...) {
    return false;
  }
  return true;
}

// One reading of the text, each child to `sink`; throws NotStreamable for a text the road does
// not take. Gives the editor's text's size.
std::uint64_t readStreamed(rawtext::ByteSource& source, ChildSink& sink, std::uint64_t capacity) {
  StreamedText text(source, capacity);
  if (!startTaken(text.start())) throw NotStreamable();
  streamXml(text, sink);
  if (!text.wellFormedUtf8()) throw NotStreamable();
  return text.size();
}

// The first reading only proves the text parses: the parse builds no child for it.
struct NoChildren : ChildSink {
  void root(std::string_view) override {}
  void child(const XmlContent&, std::size_t, TextPosition) override {}
  bool takesChildren() const override { return false; }
};

}  // namespace

void StreamedFindings::add(const Entry& entry) {
  // The check and at most five numbers of at most five bytes each, made in place, then the words.
  std::array<std::uint8_t, 1 + 5 * 5> head;
  std::uint8_t* at = head.data();
  *at++ = static_cast<std::uint8_t>(entry.check);
  at = putNumber(at, entry.position.line - lastLine_);  // positions only grow
  at = putNumber(at, entry.position.column);
  at = putNumber(at, entry.nameId);
  if (entry.check == Finding::Check::UnknownCode)
    at = putNumber(at, entry.detail == Finding::kNoSuggestion ? 0 : entry.detail + 1);
  const bool words = keepsWords(entry.check);
  if (words) at = putNumber(at, static_cast<std::uint32_t>(entry.text.size()));
  const auto headSize = static_cast<std::size_t>(at - head.data());
  const std::size_t size = headSize + (words ? entry.text.size() : 0);
  lastLine_ = entry.position.line;
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < size) {
    blocks_.emplace_back().reserve(std::max(kBlock, size));
  }
  std::vector<std::uint8_t>& block = blocks_.back();
  block.insert(block.end(), head.data(), at);
  if (words) block.insert(block.end(), entry.text.begin(), entry.text.end());
  ++count_;
}

bool StreamedFindings::Reader::next(Entry& entry) {
  while (block_ < findings_.blocks_.size() && at_ == findings_.blocks_[block_].size()) {
    ++block_;
    at_ = 0;
  }
  if (block_ == findings_.blocks_.size()) return false;
  const std::vector<std::uint8_t>& block = findings_.blocks_[block_];
  const std::uint8_t* p = block.data() + at_;
  entry.check = static_cast<Finding::Check>(*p++);
  line_ += takeNumber(p);
  entry.position = {line_, takeNumber(p)};
  entry.nameId = takeNumber(p);
  entry.detail = 0;
  if (entry.check == Finding::Check::UnknownCode) {
    const std::uint32_t suggestion = takeNumber(p);
    entry.detail = suggestion == 0 ? Finding::kNoSuggestion : suggestion - 1;
  }
  entry.text = {};
  if (keepsWords(entry.check)) {
    const std::uint32_t length = takeNumber(p);
    entry.text = std::string_view(reinterpret_cast<const char*>(p), length);
    p += length;
  }
  at_ = static_cast<std::size_t>(p - block.data());
  return true;
}

FindingFacts StreamedRecord::factsOf(const StreamedFindings::Entry& entry) const {
  FindingFacts facts{entry.check, names_[entry.nameId], NodeKind::Element, ValueKind::Blank, {}, {}, 0};
  if (keepsWords(entry.check)) {
    facts.words = entry.text;
  } else if (entry.check == Finding::Check::UnknownCode && entry.detail != Finding::kNoSuggestion) {
    facts.suggestion = suggestions_[entry.detail];
  } else if (entry.check == Finding::Check::DuplicateCode) {
    facts.firstLine = firstLines_[entry.nameId];
  }
  return facts;
}

// Each child as the tree would show it, to the sink, and through the checks.
class FieldsOfChildren : public ChildSink {
 public:
  FieldsOfChildren(FieldSink& out, StreamedRecord& record) : out_(out), record_(record) {}

  void root(std::string_view name) override { out_.root(name); }

  void child(const XmlContent& content, std::size_t i, TextPosition at) override {
    const std::uint32_t id = content.nameId(i);
    while (entries_.size() <= id) {
      const std::string_view name = content.nameOfId(static_cast<std::uint32_t>(entries_.size()));
      entries_.push_back(lookupField(name));
      record_.names_.emplace_back(name);
      record_.firstLines_.push_back(0);
    }
    const FieldEntry* entry = entries_[id];
    const NodeValue value = content.value(i);
    const NodeKind kind = content.kind(i);
    const std::string_view name = content.name(i);
    out_.field({id, name, descriptionOf(entry), value.kind, valueCaptionOf(value.kind, value.text), at});

    const auto index = static_cast<std::uint32_t>(record_.count_++);
    if (kind == NodeKind::Element && record_.firstLines_[id] == 0) record_.firstLines_[id] = at.line;
    const RecordChecks::FieldFindings found = checks_.check({index, kind, entry, id, name, value.kind});
    for (std::size_t k = 0; k < found.count; ++k) {
      const RecordChecks::Found& f = found.list[k];
      words_.clear();
      if (keepsWords(f.check)) appendFindingText(words_, {f.check, name, kind, value.kind, value.text, {}, 0});
      record_.findings_.add({at, f.check, id, f.detail, words_});
    }
  }

  void finish() { record_.suggestions_ = checks_.takeSuggestions(); }

 private:
  FieldSink& out_;
  StreamedRecord& record_;
  std::vector<const FieldEntry*> entries_;  // by name id
  RecordChecks checks_;
  std::string words_;
};

std::optional<std::uint64_t> streamableSize(rawtext::ByteSource& source, std::uint64_t capacity) {
  try {
    NoChildren none;
    return readStreamed(source, none, capacity);
  } catch (...) {
    return std::nullopt;
  }
}

StreamedRecord streamRecord(rawtext::ByteSource& source, FieldSink& sink, std::uint64_t capacity, std::uint64_t size) {
  StreamedRecord record;
  FieldsOfChildren fields(sink, record);
  if (readStreamed(source, fields, capacity) != size) throw NotStreamable();
  fields.finish();
  return record;
}

}  // namespace tarq
