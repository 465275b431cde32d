#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/fielddictionary.h"
#include "core/textposition.h"
#include "core/xmldocument.h"

namespace tarq {

// What a check of the record found at one field. Its text is made when it is asked for, so
// a record with a finding on every one of a million fields stays small.
struct Finding {
  enum class Check : std::uint8_t { MustBeBlank, UnknownCode, Structure, DuplicateCode, StrayText };
  std::uint32_t field;
  Check check;
  std::uint32_t detail;  // DuplicateCode: the field given first; UnknownCode: a suggestion or kNoSuggestion
  static constexpr std::uint32_t kNoSuggestion = 0xFFFFFFFF;
};

// Every finding of a record, in the order of the fields, then a field's own; and the codes
// that unknown ones most likely mean, which UnknownCode findings point into.
struct Findings {
  std::vector<Finding> list;
  std::vector<std::string_view> suggestions;
};

// What the tree shows as a value: its text, "BLANK" or "ERROR".
std::string_view valueCaptionOf(ValueKind kind, std::string_view text);
// What the tree shows as a field's description: its entry's, or "Not Defined" for none.
std::string_view descriptionOf(const FieldEntry* entry);

// The tree a parse shows, as plain data: the root, one field per child of the document
// element and one value under each; where each field starts in the text and what the checks
// found, once they are given. It shares the parsed text, read-only, so it stays whole when
// the document is later replaced or emptied.
class LabelTree {
 public:
  // Walks the document element's children. An empty document gives an empty tree.
  explicit LabelTree(const XmlDocument& document);
  LabelTree() = default;

  bool isEmpty() const { return content_ == nullptr; }
  std::string_view rootCaption() const { return content_ ? content_->rootName() : std::string_view(); }
  std::size_t fieldCount() const { return kinds_.size(); }
  // "<name> - <description>"
  std::string fieldCaption(std::size_t i) const;
  std::string_view fieldName(std::size_t i) const { return content_->name(i); }
  // The dictionary's entry for the field's name; null when the code is not known.
  const FieldEntry* fieldEntry(std::size_t i) const { return entries_[content_->nameId(i)]; }
  std::string_view fieldDescription(std::size_t i) const { return descriptionOf(fieldEntry(i)); }
  // Fields of one name share an id below nameCount().
  std::uint32_t fieldNameId(std::size_t i) const { return content_->nameId(i); }
  std::size_t nameCount() const { return entries_.size(); }
  ValueKind valueKind(std::size_t i) const { return kinds_[i]; }
  // The value as text, "BLANK" or "ERROR".
  std::string_view valueCaption(std::size_t i) const {
    return kinds_[i] == ValueKind::Text ? content_->value(i).text : valueCaptionOf(kinds_[i], {});
  }
  // The fields the walk counted: the status bar's count.
  std::size_t count() const { return kinds_.size(); }

  NodeKind fieldKind(std::size_t i) const { return content_->kind(i); }
  // The value's text: empty unless valueKind is Text.
  std::string_view valueText(std::size_t i) const {
    return kinds_[i] == ValueKind::Text ? content_->value(i).text : std::string_view();
  }

  // One position a field, or none when they are not known.
  void setPositions(std::vector<TextPosition> positions) { positions_ = std::move(positions); }
  TextPosition position(std::size_t i) const { return positions_.empty() ? TextPosition{} : positions_[i]; }

  void setFindings(Findings findings) { findings_ = std::move(findings); }
  const std::vector<Finding>& findings() const { return findings_.list; }
  std::string_view suggestion(std::uint32_t i) const { return findings_.suggestions[i]; }
  std::pair<std::size_t, std::size_t> findingsOf(std::size_t field) const;  // [first, last) in findings()

 private:
  std::shared_ptr<const XmlContent> content_;
  std::vector<ValueKind> kinds_;            // one a field: field i is the document element's child i
  std::vector<const FieldEntry*> entries_;  // by name: fields of one name share theirs
  std::vector<TextPosition> positions_;
  Findings findings_;
};

}  // namespace tarq
