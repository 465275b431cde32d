#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/checks.h"
#include "core/labeltree.h"
#include "core/textposition.h"
#include "rawtext/bytesource.h"

namespace tarq {

// A large record's answer given while it is read, without its tree. A first reading tells
// whether the record is one this road answers exactly as decodeRecord answers the editor's
// text of it; the second hands on each field as the tree would show it, runs the checks field
// by field and keeps the findings in a few bytes each until the fields are done.

// One field as the tree shows it.
struct StreamedField {
  std::uint32_t nameId;  // fields of one name share it: 0, 1, 2... in the order the record names them
  std::string_view name;
  std::string_view description;
  ValueKind valueKind;
  std::string_view value;  // its text, "BLANK" or "ERROR"
  TextPosition position;
};

// Where the second reading hands the record on, in order: the root, then each field.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void root(std::string_view name) = 0;
  virtual void field(const StreamedField& field) = 0;
};

// The findings of a record read in pieces, in the record's order: the check, the field's place
// and name as a few bytes; a finding whose words quote the value (must-be-blank, stray-text)
// keeps its words.
class StreamedFindings {
 public:
  struct Entry {
    TextPosition position;
    Finding::Check check;
    std::uint32_t nameId;
    std::uint32_t detail;   // unknown-code: the suggestion, as Finding::detail
    std::string_view text;  // kept words, or empty
  };

  void add(const Entry& entry);
  std::size_t size() const { return count_; }

  // Reads them back in order.
  class Reader {
   public:
    explicit Reader(const StreamedFindings& findings) : findings_(findings) {}
    bool next(Entry& entry);

   private:
    const StreamedFindings& findings_;
    std::size_t block_ = 0;
    std::size_t at_ = 0;
    std::uint32_t line_ = 0;
  };

 private:
  // Blocks that are never moved once written: a million findings are never copied as they grow.
  static constexpr std::size_t kBlock = 64 * 1024;
  std::vector<std::vector<std::uint8_t>> blocks_;
  std::size_t count_ = 0;
  std::uint32_t lastLine_ = 0;
};

// What the second reading found besides the fields: their count and the findings.
class StreamedRecord {
 public:
  std::size_t count() const { return count_; }
  std::size_t findingCount() const { return findings_.size(); }
  // Hands each finding, in the record's order, to `take(position, facts)`: what its words are
  // made of, or the words themselves where they were kept.
  template <typename Take>
  void forEachFindingFacts(Take take) const {
    StreamedFindings::Reader reader(findings_);
    StreamedFindings::Entry entry{};
    while (reader.next(entry)) take(entry.position, factsOf(entry));
  }

 private:
  friend class FieldsOfChildren;
  FindingFacts factsOf(const StreamedFindings::Entry& entry) const;

  std::size_t count_ = 0;
  StreamedFindings findings_;
  std::vector<std::string> names_;         // by name id
  std::vector<std::uint32_t> firstLines_;  // by name id: the line of the first element of it
  std::vector<std::string_view> suggestions_;
};

// The first reading: reads the whole record from `source` and tells whether the second gives for
// it what decodeRecord gives of the editor's text of the file: a UTF-8 text (no byte order mark,
// no other encoding declared, every byte well-formed UTF-8, no NUL) of at most `capacity` bytes
// as the editor's text, that passes the screens and that a parser context of its own finds
// well-formed, every child placed as it is read. Gives the editor's text's size then; none for
// anything else, a read error included. Never throws.
std::optional<std::uint64_t> streamableSize(rawtext::ByteSource& source, std::uint64_t capacity);

// The second reading: hands the root and each field to `sink` as they are read, and gives the
// count and the findings. Throws where the text is not what the first reading found
// (NotStreamable, XmlParseError, PlacesLost: the file changed meanwhile) or what the source or the
// sink threw; `size` is then what the first reading gave.
StreamedRecord streamRecord(rawtext::ByteSource& source, FieldSink& sink, std::uint64_t capacity, std::uint64_t size);

}  // namespace tarq
