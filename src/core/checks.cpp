/*
 * Runs the record checks over a whole tree and turns findings into plain words. checkRecord drives
 * RecordChecks over the fields in tree order, and moves the suggestion codes it collected into the
 * Findings it returns. factsOf gathers from the tree what a finding's words need, and the text
 * functions hand those facts to writeFindingWords with a writer that appends to a std::string.
 */
#include <algorithm>
#include <string>
#include <tuple>

#include "core/checks.h"

#include "core/fielddictionary.h"
#include "core/messages.h"

namespace tarq {

std::string_view checkName(Finding::Check check) {
  switch (check) {
    case Finding::Check::MustBeBlank:
      return "must-be-blank";
    case Finding::Check::UnknownCode:
      return "unknown-code";
    case Finding::Check::Structure:
      return "structure";
    case Finding::Check::DuplicateCode:
      return "duplicate-code";
    case Finding::Check::StrayText:
      return "stray-text";
  }
  return "";
}

// Grows both per-name tables to at least name + 1 and at least double their size, so rising ids
// cost amortised constant time: size 4 with name 9 gives 10, with name 5 gives 8. New slots start
// unset and not looked up.
void RecordChecks::makeRoomFor(std::uint32_t name) {
  const std::size_t room = std::max<std::size_t>(name + 1, 2 * firstOfName_.size());  // for many more at once
  firstOfName_.resize(room, kUnset);
  suggestionOfName_.resize(room, kNotLookedUp);
}

// Looks a name's likely code up once per name id, so repeated unknown elements of one name share
// one entry in suggestions_; a miss stores kNoSuggestion, which also stops a second lookup.
std::uint32_t RecordChecks::suggestionFor(std::uint32_t name, std::string_view code) {
  if (suggestionOfName_[name] == kNotLookedUp) {
    const std::string_view likely = likelyCode(code);
    suggestionOfName_[name] = likely.empty() ? Finding::kNoSuggestion : static_cast<std::uint32_t>(suggestions_.size());
    if (!likely.empty()) suggestions_.push_back(likely);
  }
  return suggestionOfName_[name];
}

Findings checkRecord(const LabelTree& tree) {
  Findings findings;
  if (tree.isEmpty()) return findings;
  // Runs every check, handing each finding to `add(field, found)`.
  RecordChecks checks(tree.nameCount());
  const auto run = [&](const auto& add) {
    checks.startAgain();
    for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
      const auto index = static_cast<std::uint32_t>(i);
      const NodeKind kind = tree.fieldKind(i);
      const FieldEntry* entry = tree.fieldEntry(i);
      // The name text is passed only for an element without a dictionary entry, the one case in
      // which check reads it.
      const std::string_view name = entry || kind != NodeKind::Element ? std::string_view() : tree.fieldName(i);
      const RecordChecks::FieldFindings found =
          checks.check({index, kind, entry, tree.fieldNameId(i), name, tree.valueKind(i)});
      for (std::size_t k = 0; k < found.count; ++k) add(index, found.list[k]);
    }
  };
  // The list is made once: a small record's at the most its fields can have, a large one's at
  // its size, counted first. Grown a finding at a time, a million of them would leave their
  // earlier copies behind in the window's memory.
  constexpr std::size_t kCountedFrom = 4096;  // fields
  constexpr std::size_t kMostAField = std::tuple_size_v<decltype(RecordChecks::FieldFindings::list)>;
  // Below the threshold the reserve is four per field, the most check returns for one field: 100
  // fields reserve 400.
  if (tree.fieldCount() < kCountedFrom) {
    findings.list.reserve(tree.fieldCount() * kMostAField);
  } else {
    std::size_t count = 0;
    // The counting pass runs the same checks; startAgain at the top of run clears the
    // first-of-name table so the filling pass finds the same duplicates, while suggestions already
    // looked up are reused.
    run([&](std::uint32_t, const RecordChecks::Found&) { ++count; });
    findings.list.reserve(count);
  }
  run([&](std::uint32_t field, const RecordChecks::Found& found) {
    findings.list.push_back(Finding{field, found.check, found.detail});
  });
  // The UnknownCode details index into this moved list.
  findings.suggestions = checks.takeSuggestions();
  return findings;
}

namespace {

// Words into a std::string.
struct StringWords {
  std::string& out;
  void words(std::string_view w) { out += w; }
  void text(std::string_view t) { out += t; }
  void number(std::uint32_t n) { out += std::to_string(n); }
};

}  // namespace

void appendFindingText(std::string& out, const FindingFacts& facts) {
  StringWords words{out};
  writeFindingWords(words, facts);
}

FindingFacts factsOf(const LabelTree& tree, const Finding& finding) {
  const std::size_t field = finding.field;
  // Only these two checks quote the value; the others leave valueText empty.
  const bool quotesValue = finding.check == Finding::Check::MustBeBlank || finding.check == Finding::Check::StrayText;
  FindingFacts facts{finding.check,
                     tree.fieldName(field),
                     tree.fieldKind(field),
                     tree.valueKind(field),
                     quotesValue ? tree.valueText(field) : std::string_view(),
                     {},
                     0};
  if (finding.check == Finding::Check::UnknownCode && finding.detail != Finding::kNoSuggestion)
    facts.suggestion = tree.suggestion(finding.detail);
  // A DuplicateCode detail is the field index of that name's first element, whose line the words
  // cite.
  if (finding.check == Finding::Check::DuplicateCode) facts.firstLine = tree.position(finding.detail).line;
  return facts;
}

void appendFindingText(std::string& out, const LabelTree& tree, const Finding& finding) {
  appendFindingText(out, factsOf(tree, finding));
}

std::string findingText(const LabelTree& tree, const Finding& finding) {
  std::string text;
  appendFindingText(text, tree, finding);
  return text;
}

// findingsOf gives a half-open range into findings(); the separator goes only between entries, so
// no findings give an empty text.
std::string fieldFindingsText(const LabelTree& tree, std::size_t field, std::string_view separator) {
  std::string text;
  const auto [first, last] = tree.findingsOf(field);
  for (std::size_t k = first; k < last; ++k) {
    if (k != first) text += separator;
    appendFindingText(text, tree, tree.findings()[k]);
  }
  return text;
}

}  // namespace tarq
