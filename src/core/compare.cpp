/*
 * Compares two revisions of a record field by field and finding by finding. The n-th field of a
 * name in NEW pairs with the n-th of that name in OLD; unpaired ones are added or removed.
 * Contents decides whether a pair changed, by value text or by markup, with white space at the
 * ends optionally ignored. compareFindings pairs findings the same way by name and check, listing
 * those introduced and resolved, and comparisonSummary counts the outcome in one line.
 */
#include "core/compare.h"

#include <algorithm>
#include <unordered_map>

#include "core/fieldtext.h"
#include "rawtext/syntax.h"

namespace tarq {
namespace {

constexpr std::uint32_t kNone = FieldChange::kNone;
// kindOf packs a name id and a check into one index by this factor, so every check's value must be
// below it.
constexpr std::size_t kChecks = 5;  // the kinds of Finding::Check

constexpr auto isWhite = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
  return text;
}

// Markup with the white space at the ends of each text in it taken away: a re-indented
// field holds the same markup.
std::string trimmedMarkup(std::string_view markup) {
  using rawtext::Syntax;
  std::string out;
  out.reserve(markup.size());
  // Text and reference runs that follow one another in text state are gathered into one span,
  // trimmed as a whole when other syntax interrupts it or at the end; every other run is copied
  // unchanged. For example "<a>\n  x &amp; y\n</a>" becomes "<a>x &amp; y</a>".
  rawtext::SyntaxScanner scanner(markup);
  rawtext::SyntaxRun runs[rawtext::SyntaxScanner::kBatch];
  Syntax state = Syntax::Text;
  std::size_t textBegin = std::string_view::npos;  // of the text being read, between markup
  std::size_t textEnd = 0;
  const auto endText = [&] {
    if (textBegin != std::string_view::npos) out.append(trimmed(markup.substr(textBegin, textEnd - textBegin)));
    textBegin = std::string_view::npos;
  };
  while (const std::size_t n = scanner.read(runs)) {
    for (std::size_t k = 0; k < n; ++k) {
      const rawtext::SyntaxRun& run = runs[k];
      // A run counts as text only when the state before it was Text.
      const bool text = state == Syntax::Text && (run.syntax == Syntax::Text || run.syntax == Syntax::Reference);
      state = run.next;
      if (text) {
        if (textBegin == std::string_view::npos) textBegin = run.begin;
        textEnd = run.end;
        continue;
      }
      endText();
      out.append(markup.substr(run.begin, run.end - run.begin));
    }
  }
  endText();
  return out;
}

// Where each field of a revision holds what it holds: its value, or its markup.
class Contents {
 public:
  Contents(const Revision& revision, WhiteSpaceRule rule) : revision_(revision), rule_(rule) {}

  bool same(std::size_t i, const Contents& other, std::size_t j) const {
    const LabelTree& a = revision_.tree;
    const LabelTree& b = other.revision_.tree;
    if (a.fieldKind(i) != b.fieldKind(j)) return false;
    const bool markupA = a.valueKind(i) == ValueKind::Markup, markupB = b.valueKind(j) == ValueKind::Markup;
    if (markupA != markupB) return false;
    // Markup is compared as text, after trimming its texts under the trim rule, so re-indented
    // markup is no change.
    if (markupA) return markup(i) == other.markup(j);
    // BLANK is the empty text: under trim, a CDATA section of white space is no change from it.
    const std::string_view x = a.valueText(i), y = b.valueText(j);
    // Under trim, " 12 " and "12" are the same value.
    return rule_ == WhiteSpaceRule::Exact ? x == y : trimmed(x) == trimmed(y);
  }

 private:
  std::string markup(std::size_t i) const {
    // The markup texts are split out on the first markup comparison and cached; the mutable
    // members let the const methods fill the cache.
    if (!markupRead_) {
      markup_ = markupTexts(revision_.text, revision_.tree);
      markupRead_ = true;
    }
    const std::string_view text = markup_[i];
    return rule_ == WhiteSpaceRule::Exact ? std::string(text) : trimmedMarkup(text);
  }

  const Revision& revision_;
  WhiteSpaceRule rule_;
  mutable bool markupRead_ = false;  // read only for a record that has a field of markup to compare
  mutable std::vector<std::string_view> markup_;
};

// The fields of each name id of a tree, in order: the n-th of a name is byName[first[id] + n].
struct Occurrences {
  // A counting sort by name id: first[id + 1] counts the fields of id, the prefix sum turns counts
  // into start offsets, and a second pass places field indexes in order. Names A, B, A (ids 0, 1,
  // 0) give first {0, 2, 3} and byName {0, 2, 1}.
  explicit Occurrences(const LabelTree& tree) : first(tree.nameCount() + 1, 0), byName(tree.fieldCount()) {
    for (std::size_t i = 0; i < tree.fieldCount(); ++i) ++first[tree.fieldNameId(i) + 1];
    for (std::size_t id = 1; id < first.size(); ++id) first[id] += first[id - 1];
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (std::size_t i = 0; i < tree.fieldCount(); ++i) byName[next[tree.fieldNameId(i)]++] = std::uint32_t(i);
  }
  std::size_t count(std::uint32_t id) const { return first[id + 1] - first[id]; }
  std::uint32_t field(std::uint32_t id, std::size_t n) const { return byName[first[id] + n]; }

  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> byName;
};

// For each name id of NEW, the id of the same name in OLD, or kNone.
std::vector<std::uint32_t> oldIdsOfNames(const LabelTree& oldTree, const LabelTree& newTree) {
  std::unordered_map<std::string_view, std::uint32_t> oldIds;
  oldIds.reserve(oldTree.nameCount());
  // emplace keeps the first entry for a name, and all fields of one name share its id, so which
  // field gives it does not matter.
  for (std::size_t i = 0; i < oldTree.fieldCount(); ++i) oldIds.emplace(oldTree.fieldName(i), oldTree.fieldNameId(i));
  std::vector<std::uint32_t> ids(newTree.nameCount(), kNone);
  std::vector<bool> known(newTree.nameCount(), false);
  for (std::size_t j = 0; j < newTree.fieldCount(); ++j) {
    const std::uint32_t id = newTree.fieldNameId(j);
    if (known[id]) continue;
    known[id] = true;
    if (const auto it = oldIds.find(newTree.fieldName(j)); it != oldIds.end()) ids[id] = it->second;
  }
  return ids;
}

// Findings matched by code and check, the n-th of a kind in OLD with the n-th in NEW.
void compareFindings(const LabelTree& oldTree, const LabelTree& newTree, const std::vector<std::uint32_t>& oldIdOf,
                     RecordComparison& result) {
  const std::vector<Finding>& oldFindings = oldTree.findings();
  const std::vector<Finding>& newFindings = newTree.findings();
  // One index per name id and check: name 3 with the check of value 2 gives 17.
  const auto kindOf = [](std::uint32_t nameId, Finding::Check check) {
    return std::size_t(nameId) * kChecks + static_cast<std::size_t>(check);
  };
  // The findings of each kind in OLD, in order, and how many NEW has matched so far.
  std::vector<std::uint32_t> first(oldTree.nameCount() * kChecks + 1, 0);
  // The same counting sort as Occurrences, over OLD's findings: byKind lists them grouped by kind,
  // each group in OLD's order.
  for (const Finding& f : oldFindings) ++first[kindOf(oldTree.fieldNameId(f.field), f.check) + 1];
  for (std::size_t k = 1; k < first.size(); ++k) first[k] += first[k - 1];
  std::vector<std::uint32_t> byKind(oldFindings.size());
  std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
  for (std::uint32_t k = 0; k < oldFindings.size(); ++k)
    byKind[next[kindOf(oldTree.fieldNameId(oldFindings[k].field), oldFindings[k].check)]++] = k;
  // used[kind] counts the OLD findings of a kind already paired, so the n-th NEW finding of a kind
  // takes the n-th OLD one.
  std::vector<std::uint32_t> used(first.size() - 1, 0);
  std::vector<bool> matched(oldFindings.size(), false);
  for (std::uint32_t k = 0; k < newFindings.size(); ++k) {
    const Finding& f = newFindings[k];
    const std::uint32_t oldId = oldIdOf[newTree.fieldNameId(f.field)];
    if (oldId != kNone) {
      const std::size_t kind = kindOf(oldId, f.check);
      if (first[kind] + used[kind] < first[kind + 1]) {
        matched[byKind[first[kind] + used[kind]++]] = true;
        continue;
      }
    }
    // A finding on a name OLD lacks, or beyond OLD's count of its kind, is introduced; OLD
    // findings left unpaired are resolved. Both lists hold indexes into their own tree's findings.
    result.introduced.push_back(k);
  }
  for (std::uint32_t k = 0; k < oldFindings.size(); ++k)
    if (!matched[k]) result.resolved.push_back(k);
}

}  // namespace

std::string_view whiteSpaceRuleName(WhiteSpaceRule rule) { return rule == WhiteSpaceRule::Exact ? "exact" : "trim"; }

std::string_view changeName(Change change) {
  switch (change) {
    case Change::Added:
      return "added";
    case Change::Removed:
      return "removed";
    case Change::Changed:
      return "changed";
    case Change::Unchanged:
      break;
  }
  return "unchanged";
}

std::size_t RecordComparison::count(Change change) const {
  return static_cast<std::size_t>(
      std::count_if(fields.begin(), fields.end(), [change](const FieldChange& f) { return f.change == change; }));
}

// A reorder alone, or any finding introduced or resolved, is a difference even when every field is
// unchanged.
bool RecordComparison::differs() const {
  return orderChanged || !introduced.empty() || !resolved.empty() ||
         std::any_of(fields.begin(), fields.end(), [](const FieldChange& f) { return f.change != Change::Unchanged; });
}

RecordComparison compareRecords(const Revision& oldRecord, const Revision& newRecord, WhiteSpaceRule rule) {
  const LabelTree& oldTree = oldRecord.tree;
  const LabelTree& newTree = newRecord.tree;
  RecordComparison result;
  result.rule = rule;
  // Each NEW field and each unpaired OLD field gets one entry, so the list holds at least the
  // larger field count.
  result.fields.reserve(std::max(oldTree.fieldCount(), newTree.fieldCount()));
  const Contents oldContents(oldRecord, rule), newContents(newRecord, rule);
  const Occurrences inOld(oldTree);
  const std::vector<std::uint32_t> oldIdOf = oldIdsOfNames(oldTree, newTree);
  std::vector<std::uint32_t> seen(newTree.nameCount(), 0);  // of each name in NEW so far
  std::vector<bool> matched(oldTree.fieldCount(), false);
  std::uint32_t lastOld = 0;
  bool anyMatched = false;
  for (std::uint32_t j = 0; j < newTree.fieldCount(); ++j) {
    const std::uint32_t id = newTree.fieldNameId(j);
    const std::uint32_t oldId = oldIdOf[id];
    // n is how many fields of this name NEW has had before this one, the occurrence to pair with
    // OLD's n-th.
    const std::size_t n = seen[id]++;
    if (oldId == kNone || n >= inOld.count(oldId)) {
      result.fields.push_back({Change::Added, kNone, j});
      continue;
    }
    const std::uint32_t i = inOld.field(oldId, n);
    matched[i] = true;
    // The order changed when a paired OLD index falls below the one before: OLD A, B and NEW B, A
    // pair index 1 and then 0.
    if (anyMatched && i < lastOld) result.orderChanged = true;
    anyMatched = true;
    lastOld = i;
    result.fields.push_back({oldContents.same(i, newContents, j) ? Change::Unchanged : Change::Changed, i, j});
  }
  // Removed fields come after all NEW fields, in OLD's order.
  for (std::uint32_t i = 0; i < oldTree.fieldCount(); ++i)
    if (!matched[i]) result.fields.push_back({Change::Removed, i, kNone});
  compareFindings(oldTree, newTree, oldIdOf, result);
  return result;
}

std::string comparisonSummary(const RecordComparison& comparison) {
  std::string s;
  // For example "1 changed, 2 added, 0 removed, 5 unchanged; 1 finding introduced, 0 resolved".
  const auto number = [&](std::size_t n, std::string_view what) { s.append(std::to_string(n)).append(what); };
  number(comparison.count(Change::Changed), " changed, ");
  number(comparison.count(Change::Added), " added, ");
  number(comparison.count(Change::Removed), " removed, ");
  number(comparison.count(Change::Unchanged), " unchanged; ");
  number(comparison.introduced.size(),
         comparison.introduced.size() == 1 ? " finding introduced, " : " findings introduced, ");
  number(comparison.resolved.size(), " resolved");
  return s;
}

}  // namespace tarq
