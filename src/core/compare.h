#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/labeltree.h"

namespace tarq {

// When two values are the same: `Trim` lets the white space at a value's ends (and at the
// ends of each text inside a field's markup) differ; `Exact` compares every character.
enum class WhiteSpaceRule : std::uint8_t { Trim, Exact };
// "trim" or "exact", as the batch command takes and names it.
std::string_view whiteSpaceRuleName(WhiteSpaceRule rule);

// One revision of a record as the road decoded it: its tree, and the editor's text it was
// decoded from (where a field's markup is read). Both must stay alive while it is compared.
struct Revision {
  const LabelTree& tree;
  std::string_view text;
};

enum class Change : std::uint8_t { Added, Removed, Changed, Unchanged };
// "added", "removed", "changed" or "unchanged".
std::string_view changeName(Change change);

// One field of either revision: its place in OLD, in NEW, or in both.
struct FieldChange {
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  Change change;
  std::uint32_t oldField = kNone;
  std::uint32_t newField = kNone;
};

// What changed from OLD to NEW. Fields are matched by code, the n-th of a code in OLD with
// the n-th in NEW; findings by code and check, the same way.
struct RecordComparison {
  WhiteSpaceRule rule = WhiteSpaceRule::Trim;
  // Fields that are in both come in another order; said once, never a change of its own.
  bool orderChanged = false;
  // Every field of either revision, in NEW's order, then the removed ones in OLD's.
  std::vector<FieldChange> fields;
  std::vector<std::uint32_t> introduced;  // into NEW's findings(): OLD had none of them
  std::vector<std::uint32_t> resolved;    // into OLD's findings(): NEW has none of them

  std::size_t count(Change change) const;
  // Whether anything at all differs: a field, a finding or the order.
  bool differs() const;
};

// Compares two revisions of a record, both parsed, in time linear in their fields.
RecordComparison compareRecords(const Revision& oldRecord, const Revision& newRecord, WhiteSpaceRule rule);

// "2 changed, 1 added, 1 removed, 12 unchanged; 1 finding introduced, 1 resolved"
std::string comparisonSummary(const RecordComparison& comparison);

}  // namespace tarq
