#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/labeltree.h"
#include "core/messages.h"

namespace tarq {

// One field as the checks see it.
struct CheckedField {
  std::uint32_t index;  // among the record's fields
  NodeKind kind;
  const FieldEntry* entry;  // null for a code the dictionary does not know
  std::uint32_t nameId;     // fields of one name share it
  std::string_view name;    // needed only for an element whose code is not known
  ValueKind valueKind;
};

// The checks of a record, a field at a time in the record's order: what a person at the desk
// would otherwise look for row by row. checkRecord runs them over a tree; a record read in
// pieces runs them as its fields come.
class RecordChecks {
 public:
  struct Found {
    Finding::Check check;
    std::uint32_t detail;  // as Finding::detail
  };
  // A field has at most four findings, in the order they are listed.
  struct FieldFindings {
    std::array<Found, 4> list;
    std::size_t count = 0;
  };

  // `names`: how many names the record's fields have, where it is known.
  explicit RecordChecks(std::size_t names = 0) : firstOfName_(names, kUnset), suggestionOfName_(names, kNotLookedUp) {}

  FieldFindings check(const CheckedField& field) {
    FieldFindings found;
    const auto add = [&](Finding::Check check, std::uint32_t detail) { found.list[found.count++] = {check, detail}; };
    if (field.entry && field.entry->mustBeBlank && field.valueKind != ValueKind::Blank)
      add(Finding::Check::MustBeBlank, 0);
    if (field.kind == NodeKind::Element) {
      const std::uint32_t name = field.nameId;
      if (name >= firstOfName_.size()) makeRoomFor(name);
      if (field.entry == nullptr) add(Finding::Check::UnknownCode, suggestionFor(name, field.name));
      if (field.valueKind == ValueKind::Markup) add(Finding::Check::Structure, 0);
      if (firstOfName_[name] == kUnset) {
        firstOfName_[name] = field.index;
      } else {
        add(Finding::Check::DuplicateCode, firstOfName_[name]);
      }
    } else if (field.kind == NodeKind::Text || field.kind == NodeKind::CData) {
      add(Finding::Check::StrayText, 0);
    }
    return found;
  }
  // The record's fields are checked again from the first; the codes looked up are kept.
  void startAgain() { std::fill(firstOfName_.begin(), firstOfName_.end(), kUnset); }
  // The codes that unknown ones most likely mean, which UnknownCode details point into.
  const std::vector<std::string_view>& suggestions() const { return suggestions_; }
  std::vector<std::string_view> takeSuggestions() { return std::move(suggestions_); }

 private:
  void makeRoomFor(std::uint32_t name);
  std::uint32_t suggestionFor(std::uint32_t name, std::string_view code);

  static constexpr std::uint32_t kUnset = 0xFFFFFFFF;
  static constexpr std::uint32_t kNotLookedUp = 0xFFFFFFFE;
  std::vector<std::uint32_t> firstOfName_;       // by name id: the first element of it
  std::vector<std::uint32_t> suggestionOfName_;  // by name id, once looked up
  std::vector<std::string_view> suggestions_;
};

// The checks of a tree's fields, in time linear in the fields.
Findings checkRecord(const LabelTree& tree);

// The check's name as the batch command prints it: "must-be-blank", "unknown-code",
// "structure", "duplicate-code" or "stray-text".
std::string_view checkName(Finding::Check check);

// What a finding's words are made of.
struct FindingFacts {
  Finding::Check check;
  std::string_view name;  // the field's
  NodeKind kind;
  ValueKind valueKind;
  std::string_view valueText;   // must-be-blank and stray-text
  std::string_view suggestion;  // unknown-code: the likely code, or empty
  std::uint32_t firstLine = 0;  // duplicate-code: the line of the first of the code; 0 when not known
  std::string_view words = {};  // the words themselves where they were made already, or empty
};

// The facts of a finding of `tree`, the tree it was made for, with its positions.
FindingFacts factsOf(const LabelTree& tree, const Finding& finding);

namespace findingwords {

inline constexpr std::size_t kSnippetCharacters = 20;

inline bool isBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// The start of a text on one line, quoted, without the white space around it: line breaks and
// tabs inside become spaces.
template <typename Out>
void writeSnippet(Out& out, std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  const std::string_view start = firstCharacters(text, kSnippetCharacters);
  out.text("\"");       // a quote mark is escaped where a form escapes the record's text
  std::size_t run = 0;  // the start of the text not yet written
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (isBlank(start[i]) && start[i] != ' ') {
      out.text(start.substr(run, i - run));
      out.words(" ");
      run = i + 1;
    }
  }
  out.text(start.substr(run));
  if (start.size() < text.size()) out.words("\xE2\x80\xA6");  // an ellipsis
  out.text("\"");
}

}  // namespace findingwords

// A finding's words, in pieces, to `out`, which each form writes as it must: out.words(W) the
// program's own words (no quote mark, backslash or control character: no form escapes them),
// out.text(T) what may need escaping (a name, a value's start and its quote marks, words made
// already), out.number(N) a line's number.
template <typename Out>
void writeFindingWords(Out& out, const FindingFacts& facts) {
  if (!facts.words.empty()) return out.text(facts.words);
  switch (facts.check) {
    case Finding::Check::MustBeBlank:
      out.text(facts.name);
      out.words(" must be blank but holds ");
      if (facts.valueKind == ValueKind::Markup) return out.words("markup");
      return findingwords::writeSnippet(out, facts.valueText);
    case Finding::Check::UnknownCode:
      out.text(facts.name);
      out.words(" is not a known code");
      if (facts.suggestion.empty()) return;
      out.words("; did you mean ");
      out.text(facts.suggestion);
      return out.words("?");
    case Finding::Check::Structure:
      out.text(facts.name);
      return out.words(" holds markup, not one value");
    case Finding::Check::DuplicateCode:
      out.text(facts.name);
      out.words(" is given again");
      if (facts.firstLine == 0) return;
      out.words("; the first one is on line ");
      return out.number(facts.firstLine);
    case Finding::Check::StrayText:  // the name is "#text" or "#cdata-section"
      out.words(facts.kind == NodeKind::CData ? "A CDATA section" : "Text");
      out.words(" directly in the record: ");
      return findingwords::writeSnippet(out, facts.valueText);
  }
}

// The words as one text.
void appendFindingText(std::string& out, const FindingFacts& facts);

// A finding in plain words. The tree is the one the finding was made for, with its positions.
std::string findingText(const LabelTree& tree, const Finding& finding);
void appendFindingText(std::string& out, const LabelTree& tree, const Finding& finding);
// The texts of a field's findings, in order, joined by `separator`; empty when it has none.
std::string fieldFindingsText(const LabelTree& tree, std::size_t field, std::string_view separator);

}  // namespace tarq
