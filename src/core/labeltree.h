#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/xmldocument.h"

namespace tarq {

// Where a node starts in the editor's text: 1-based line and column (in characters); 0 when
// it is not known.
struct TextPosition {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  bool operator==(const TextPosition&) const = default;
};

// What a check of the record found at one field. Its text is made when it is asked for, so
// a record with a finding on every one of a million fields stays small.
struct Finding {
  enum class Check : std::uint8_t { MustBeBlank, UnknownCode, Structure, DuplicateCode, StrayText };
  std::uint32_t field;
  Check check;
  std::uint32_t detail;  // DuplicateCode: the field given first; UnknownCode: kNoSuggestion or not
  static constexpr std::uint32_t kNoSuggestion = 0xFFFFFFFF;
};

// The check's name as the batch command prints it: "must-be-blank", "unknown-code",
// "structure", "duplicate-code" or "stray-text".
std::string_view checkName(Finding::Check check);

// The tree a parse shows, as plain data: the root, one field per child of the document
// element and one value under each. It shares the parsed text, read-only, so it stays
// whole when the document is later replaced or emptied.
class LabelTree {
 public:
  bool isEmpty() const { return content_ == nullptr; }
  std::string_view rootCaption() const;
  std::size_t fieldCount() const { return fields_.size(); }
  // "<name> - <description>"
  std::string fieldCaption(std::size_t i) const;
  std::string_view fieldName(std::size_t i) const;
  std::string_view fieldDescription(std::size_t i) const { return descriptions_[content_->nameId(fields_[i].child)]; }
  ValueKind valueKind(std::size_t i) const { return fields_[i].kind; }
  // The value as text, "BLANK" or "ERROR".
  std::string_view valueCaption(std::size_t i) const;
  // The children whose handling the walk completed: the status bar's count.
  std::size_t count() const { return count_; }

  NodeKind fieldKind(std::size_t i) const;
  // The value's text: empty unless valueKind is Text.
  std::string_view valueText(std::size_t i) const;
  TextPosition position(std::size_t i) const {
    return positions_.empty() ? TextPosition{} : positions_[fields_[i].child];
  }

  // Every finding, in the order of the fields; then a field's own.
  const std::vector<Finding>& findings() const { return findings_; }
  std::pair<std::size_t, std::size_t> findingsOf(std::size_t field) const;  // [first, last) in findings()
  // A finding in plain words.
  std::string findingText(const Finding& finding) const;
  void appendFindingText(std::string& out, const Finding& finding) const;
  // The texts of a field's findings, in order, joined by `separator`; empty when it has none.
  std::string fieldFindingsText(std::size_t field, std::string_view separator) const;

 private:
  friend LabelTree buildLabelTree(const XmlDocument&, const std::function<void(const std::string&)>&);
  friend void checkRecord(LabelTree& tree, std::string_view editorText);
  struct Field {  // 8 bytes a field
    std::uint32_t child;
    ValueKind kind;
  };
  std::shared_ptr<const XmlContent> content_;
  std::vector<Field> fields_;
  std::vector<std::string_view> descriptions_;  // by name: children of one name share theirs
  std::size_t count_ = 0;
  std::vector<TextPosition> positions_;  // one a child, or none when they are not known
  std::vector<Finding> findings_;
  std::vector<std::string_view> suggestions_;  // the codes unknown ones most likely mean
};

// Walks the document element's children into a LabelTree. A child's value that cannot
// be read shows "ERROR"; any other failure while handling a child is passed to
// `reportFailure` and that child is left uncounted. An empty document gives an empty tree.
LabelTree buildLabelTree(const XmlDocument& document, const std::function<void(const std::string&)>& reportFailure);

// Finds where each field starts in the editor's text (the text the record was parsed
// from, as the editor holds it) and checks the record, field by field, in time linear in
// the text and the fields.
void checkRecord(LabelTree& tree, std::string_view editorText);

}  // namespace tarq
