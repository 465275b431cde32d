// Comparing two revisions of a record, field by field, and the markup a field holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/checks.h"
#include "core/compare.h"
#include "core/fieldtext.h"
#include "core/record.h"
#include "rawtext/editortext.h"

namespace {

using tarq::Change;
using tarq::RecordComparison;
using tarq::WhiteSpaceRule;

// A record decoded from a file's bytes, as File, Open takes it, with the text kept.
struct Decoded {
  // text is declared before record, so it is built first; the body then decodes record from
  // text.utf8 with a document of its own, leaving record default-built until then.
  explicit Decoded(const std::string& fileBytes) : text(tarq::rawtext::fromFileBytes(fileBytes)) {
    tarq::XmlDocument document;
    record = tarq::decodeRecord(document, {text.utf8, text.encoding});
  }
  // A revision pairs the tree with the editor's text that its positions count in.
  tarq::Revision revision() const { return {record.tree, text.utf8}; }
  tarq::rawtext::EditorText text;
  tarq::DecodedRecord record;
};

RecordComparison compared(const Decoded& oldRecord, const Decoded& newRecord, WhiteSpaceRule rule) {
  // Both sides must have parsed; a failure is reported here but the comparison still runs on
  // whatever trees were decoded.
  EXPECT_TRUE(oldRecord.record.parsed() && newRecord.record.parsed());
  return tarq::compareRecords(oldRecord.revision(), newRecord.revision(), rule);
}

// What differs, in words: "C103 changed", "order", "introduced C312 must-be-blank"...
std::vector<std::string> differences(const Decoded& oldRecord, const Decoded& newRecord, WhiteSpaceRule rule) {
  const RecordComparison c = compared(oldRecord, newRecord, rule);
  const tarq::LabelTree& oldTree = oldRecord.record.tree;
  const tarq::LabelTree& newTree = newRecord.record.tree;
  std::vector<std::string> out;
  for (const tarq::FieldChange& f : c.fields) {
    if (f.change == Change::Unchanged) continue;
    // An added field has only a new index and a removed one only an old, the other being kNone, so
    // the name comes from whichever side exists.
    const std::string_view code =
        f.newField != tarq::FieldChange::kNone ? newTree.fieldName(f.newField) : oldTree.fieldName(f.oldField);
    out.push_back(std::string(code) + " " + std::string(tarq::changeName(f.change)));
  }
  // A changed order is said once, after all field changes, not once per moved field.
  if (c.orderChanged) out.push_back("order");
  // Introduced findings are indexes into the new tree's list and resolved ones into the old
  // tree's, so each is looked up in the tree it belongs to.
  const auto finding = [](const char* what, const tarq::LabelTree& tree, std::uint32_t k) {
    const tarq::Finding& f = tree.findings()[k];
    return std::string(what) + " " + std::string(tree.fieldName(f.field)) + " " + std::string(tarq::checkName(f.check));
  };
  for (const std::uint32_t k : c.introduced) out.push_back(finding("introduced", newTree, k));
  for (const std::uint32_t k : c.resolved) out.push_back(finding("resolved", oldTree, k));
  // differs() has to agree with the words: true exactly when a field changed, the order changed or
  // a finding came or went.
  EXPECT_EQ(c.differs(), !out.empty());
  return out;
}

std::string label(const std::string& children) { return "<Label>\n" + children + "</Label>\n"; }

// Indented fields: C105 holds markup and so has a structure finding, C106 a value with line breaks
// around it, and the comment is a field too.
const std::string kRecord = label(
    "  <C103>F1</C103>\n"
    "  <C104/>\n"
    "  <C105>\n"
    "    <y>2024</y>\n"
    "  </C105>\n"
    "  <C106>\n"
    "    7\n"
    "  </C106>\n"
    "  <!-- checked -->\n");

// Each row gives two records and the differences expected under Trim and under Exact; Trim ignores
// white space at the ends of a value or of markup but, as one row shows, not inside it.
TEST(Compare, TableOfRevisions) {
  using V = std::vector<std::string>;
  // In the duplicates row occurrences pair up in order: a with a, b with c as a change, d added,
  // and the second duplicate-code finding is introduced.
  struct Case {
    const char* name;
    std::string oldRecord;
    std::string newRecord;
    V trim;   // the differences under trim
    V exact;  // and under exact
  } table[] = {
      {"a record against itself", kRecord, kRecord, {}, {}},
      {"fields reordered: no change, the order said once",
       kRecord,
       label("  <!-- checked -->\n  <C106>\n    7\n  </C106>\n  <C104/>\n  <C103>F1</C103>\n"
             "  <C105>\n    <y>2024</y>\n  </C105>\n"),
       {"order"},
       {"order"}},
      {"re-indented: a change only under exact",
       kRecord,
       label("<C103>F1</C103>\n<C104/>\n<C105>\n<y>2024</y>\n</C105>\n<C106>\n7\n</C106>\n<!-- checked -->\n"),
       {},
       {"C105 changed", "C106 changed"}},
      {"on one line: the same under trim",
       kRecord,
       "<Label><C103>F1</C103><C104></C104><C105><y>2024</y></C105><C106>7</C106><!-- checked --></Label>",
       {},
       {"C105 changed", "C106 changed"}},
      {"a value changed, a field added, a field removed",
       label("<C103>F1</C103><C104>2024</C104><C107>M</C107>"),
       label("<C103>F2</C103><C104>2024</C104><C108>K</C108>"),
       {"C103 changed", "C108 added", "C107 removed"},
       {"C103 changed", "C108 added", "C107 removed"}},
      {"the markup of a field changed: ERROR on both sides, still a change",
       label("<C105><y>2024</y></C105>"),
       label("<C105><y>2025</y></C105>"),
       {"C105 changed"},
       {"C105 changed"}},
      {"markup that differs in a nested attribute",
       label("<C105><y a=\"1\">2024</y></C105>"),
       label("<C105><y a=\"2\">2024</y></C105>"),
       {"C105 changed"},
       {"C105 changed"}},
      {"the field's own attributes are not its content",
       label("<C105 a=\"1\"><y/></C105><C103 b=\"1\">x</C103>"),
       label("<C105 a=\"2\"><y/></C105><C103 b=\"2\">x</C103>"),
       {},
       {}},
      {"markup inside a comment or CDATA section of the field",
       label("<C105><!-- </C105> --><![CDATA[</C105>]]></C105><C106><a/></C106>"),
       label("<C105><!-- </C105> --><![CDATA[</C105>]]></C105><C106><b/></C106>"),
       {"C106 changed"},
       {"C106 changed"}},
      {"an element of the field's own name inside it",
       label("<C105><C105>1</C105><C105>2</C105></C105><C106><a/></C106>"),
       label("<C105><C105>1</C105><C105>2</C105></C105><C106><a/></C106>"),
       {},
       {}},
      {"markup after characters of several bytes on the same line",
       label("<C103>\xC3\xA9\xE2\x82\xAC</C103><C105><y>1</y></C105>"),
       label("<C103>\xC3\xA9\xE2\x82\xAC</C103><C105><y>2</y></C105>"),
       {"C105 changed"},
       {"C105 changed"}},
      {"markup in a record in ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Label><C103>\xE9</C103><C105><y>1</y></C105></Label>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Label><C103>\xE9</C103><C105><z>1</z></C105></Label>",
       {"C105 changed"},
       {"C105 changed"}},
      {"markup became a value: the structure finding resolved",
       label("<C105><y>2024</y></C105>"),
       label("<C105>2024</C105>"),
       {"C105 changed", "resolved C105 structure"},
       {"C105 changed", "resolved C105 structure"}},
      {"the text BLANK is not an empty field",
       label("<C104/>"),
       label("<C104>BLANK</C104>"),
       {"C104 changed"},
       {"C104 changed"}},
      {"a CDATA section of white space against an empty field",
       label("<C104/>"),
       label("<C104><![CDATA[  ]]></C104>"),
       {},
       {"C104 changed"}},
      {"white space at a value's ends",
       label("<C103>F1</C103>"),
       label("<C103><![CDATA[ F1\t]]></C103>"),
       {},
       {"C103 changed"}},
      {"white space inside a value is always a change",
       label("<C103>F 1</C103>"),
       label("<C103>F  1</C103>"),
       {"C103 changed"},
       {"C103 changed"}},
      {"duplicates: matched occurrence by occurrence, each keeps its finding",
       label("<C103>a</C103><C103>b</C103>"),
       label("<C103>a</C103><C103>c</C103><C103>d</C103>"),
       {"C103 changed", "C103 added", "introduced C103 duplicate-code"},
       {"C103 changed", "C103 added", "introduced C103 duplicate-code"}},
      {"a duplicate taken away",
       label("<C103>a</C103><C104/><C103>a</C103>"),
       label("<C103>a</C103><C104/>"),
       {"C103 removed", "resolved C103 duplicate-code"},
       {"C103 removed", "resolved C103 duplicate-code"}},
      {"a must-be-blank field that got a value, and one that was emptied",
       label("<C312/><C212>x</C212>"),
       label("<C312>v</C312><C212/>"),
       {"C312 changed", "C212 changed", "introduced C312 must-be-blank", "resolved C212 must-be-blank"},
       {"C312 changed", "C212 changed", "introduced C312 must-be-blank", "resolved C212 must-be-blank"}},
      {"an unknown code renamed to a known one",
       label("<c103>F1</c103>"),
       label("<C103>F1</C103>"),
       {"C103 added", "c103 removed", "resolved c103 unknown-code"},
       {"C103 added", "c103 removed", "resolved c103 unknown-code"}},
      {"a finding that stays is neither introduced nor resolved",
       label("<C312>v</C312><C103>a</C103>"),
       label("<C103>a</C103><C312>w</C312>"),
       {"C312 changed", "order"},
       {"C312 changed", "order"}},
      {"an empty record against a full one",
       label(""),
       label("<C103>F1</C103>text"),
       {"C103 added", "#text added", "introduced #text stray-text"},
       {"C103 added", "#text added", "introduced #text stray-text"}},
  };
  // Both rules run on the same decoded pair, and SCOPED_TRACE adds the row's name to any failure.
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    const Decoded oldRecord(c.oldRecord), newRecord(c.newRecord);
    EXPECT_EQ(differences(oldRecord, newRecord, WhiteSpaceRule::Trim), c.trim);
    EXPECT_EQ(differences(oldRecord, newRecord, WhiteSpaceRule::Exact), c.exact);
  }
}

// Old indexes 0 to 3 hold C103 to C106; new indexes 0 to 2 hold C106, C107 and C103.
TEST(Compare, FieldsComeInNewOrderThenTheRemovedInOldOrder) {
  const Decoded oldRecord(label("<C103>a</C103><C104>b</C104><C105>c</C105><C106>d</C106>"));
  const Decoded newRecord(label("<C106>d</C106><C107>e</C107><C103>z</C103>"));
  const RecordComparison c = compared(oldRecord, newRecord, WhiteSpaceRule::Trim);
  using F = tarq::FieldChange;
  std::vector<std::tuple<Change, std::uint32_t, std::uint32_t>> fields;
  // Each entry is (change, old index, new index); kNone marks the side a field is missing from.
  for (const F& f : c.fields) fields.emplace_back(f.change, f.oldField, f.newField);
  // New order first: C106 unchanged (3,0), C107 added, C103 changed from a to z (0,2); then C104
  // and C105 removed, in old order.
  EXPECT_EQ(fields, (std::vector<std::tuple<Change, std::uint32_t, std::uint32_t>>{{Change::Unchanged, 3, 0},
                                                                                   {Change::Added, F::kNone, 1},
                                                                                   {Change::Changed, 0, 2},
                                                                                   {Change::Removed, 1, F::kNone},
                                                                                   {Change::Removed, 2, F::kNone}}));
  // The fields on both sides run C103, C106 in the old record and C106, C103 in the new, so the
  // order changed.
  EXPECT_TRUE(c.orderChanged);
  EXPECT_EQ(tarq::comparisonSummary(c),
            "1 changed, 1 added, 2 removed, 1 unchanged; 0 findings introduced, 0 resolved");
}

TEST(Compare, SummaryCountsFindingsInTheSingularAndPlural) {
  // C212 holding x gives one must-be-blank finding; it is removed on both sides, so that finding
  // is resolved in each comparison.
  const Decoded oldRecord(label("<C212>x</C212>"));
  const Decoded one(label("<C312>v</C312>"));
  // C312 and C311 both hold values, giving two must-be-blank findings: the summary says 2 findings
  // where the other says 1 finding.
  const Decoded two(label("<C312>v</C312><C311>w</C311>"));
  EXPECT_EQ(tarq::comparisonSummary(compared(oldRecord, one, WhiteSpaceRule::Trim)),
            "0 changed, 1 added, 1 removed, 0 unchanged; 1 finding introduced, 1 resolved");
  EXPECT_EQ(tarq::comparisonSummary(compared(oldRecord, two, WhiteSpaceRule::Trim)),
            "0 changed, 2 added, 1 removed, 0 unchanged; 2 findings introduced, 1 resolved");
  EXPECT_EQ(tarq::whiteSpaceRuleName(WhiteSpaceRule::Trim), "trim");
  EXPECT_EQ(tarq::whiteSpaceRuleName(WhiteSpaceRule::Exact), "exact");
}

// markupTexts gives one text per field, in field order, empty for a field holding a plain value or
// nothing.
TEST(FieldText, TheMarkupEachFieldHoldsBetweenItsTags) {
  // The first row shows the editor's text holding \r\n where the file had \n; an end tag in a
  // comment or CDATA section, or a > in an attribute, does not end the field.
  struct Case {
    const char* name;
    std::string record;
    std::vector<std::string> expected;  // one a field
  } table[] = {
      {"values and markup", label("<C103>a</C103><C105>\n  <y>1</y>\n</C105><C104/>"), {"", "\r\n  <y>1</y>\r\n", ""}},
      {"nested elements of its own name", label("<C105><C105/><C105>x</C105></C105>"), {"<C105/><C105>x</C105>"}},
      {"an end tag in a comment and a CDATA section, a tag's end in an attribute",
       label("<C105 a=\"/>\"><!--</C105>--><![CDATA[</C105>]]><b c='>'/></C105>"),
       {"<!--</C105>--><![CDATA[</C105>]]><b c='>'/>"}},
      {"after a multi-byte character on its line", label("<C103>\xE2\x82\xAC</C103><C105><y/>t</C105>"), {"", "<y/>t"}},
      {"a text and a comment", label("<C105>t<!-- c --></C105>"), {"t<!-- c -->"}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    const Decoded d(c.record);
    ASSERT_TRUE(d.record.parsed());
    // The views point into d.text.utf8, so they are copied into strings while d is alive before
    // comparing.
    const std::vector<std::string_view> found = tarq::markupTexts(d.text.utf8, d.record.tree);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.end()), c.expected);
  }
}

// Generated pairs: a record of distinct codes, and a revision of it with values edited,
// fields inserted and deleted, the order shuffled and values padded with white space. What the
// comparison reports is what was done to it.
TEST(Compare, ReportedChangesAreTheEditsMade) {
  // A fixed seed makes every run generate the same 1000 pairs, so a failure named by its pair
  // number can be replayed.
  std::mt19937 random(20240611);
  // pick(n) draws uniformly from 0 to n - 1.
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // Known codes, must-be-blank ones among them, and unknown ones.
  std::vector<std::string> codes;
  // 18 known C1 codes, six more including must-be-blank ones, and 20 unknown X codes: 44 in all.
  for (int c = 103; c <= 120; ++c) codes.push_back("C" + std::to_string(c));
  for (const char* c : {"C212", "C311", "C312", "C314", "C209", "C305"}) codes.push_back(c);
  for (int c = 0; c < 20; ++c) codes.push_back("X" + std::to_string(c));
  int values = 0;
  // A quarter of values are empty, a quarter markup that draws a structure finding, and half plain
  // text; the counter makes every non-empty value new, so only two empty ones can be equal.
  const auto newValue = [&] {
    switch (pick(4)) {
      case 0:
        return std::string();  // BLANK
      case 1:
        return "<y>" + std::to_string(++values) + "</y>";  // ERROR
      default:
        return "v" + std::to_string(++values);
    }
  };
  struct Field {
    std::string code;
    std::string value;
  };
  // Padding goes only on plain text values, in a third of cases, with one to three spaces on both
  // sides; it is drawn afresh for each record, which Trim must ignore.
  const auto write = [&](const std::vector<Field>& fields, bool pad) {
    std::string text = "<Label>\n";
    for (const Field& f : fields) {
      const bool isText = !f.value.empty() && f.value[0] != '<';
      const std::string padding = pad && isText && pick(3) == 0 ? std::string(std::size_t(pick(3) + 1), ' ') : "";
      text += "  <" + f.code + ">" + padding + f.value + padding + "</" + f.code + ">\n";
    }
    return text + "</Label>\n";
  };
  for (int pair = 0; pair < 1000; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    // The shuffled pool gives each record distinct codes, which lets the checks below key
    // everything by code name.
    std::vector<std::string> pool = codes;
    std::shuffle(pool.begin(), pool.end(), random);
    // Zero to eleven old fields, always fewer than the 44 codes.
    const std::size_t size = std::size_t(pick(12));
    std::vector<Field> oldFields;
    for (std::size_t i = 0; i < size; ++i) oldFields.push_back({pool[i], newValue()});
    // The next pool code not yet in either record; insertions take codes from here on.
    std::size_t unused = size;

    std::set<std::string> changed, added, removed;
    std::vector<Field> newFields;
    for (const Field& f : oldFields) {
      // For each old field: one chance in six of removal, one in six of a fresh value (a change
      // only if it differs), else kept as it was.
      switch (pick(6)) {
        case 0:
          removed.insert(f.code);
          break;
        case 1: {
          std::string value = newValue();
          if (value != f.value) changed.insert(f.code);
          newFields.push_back({f.code, value});
          break;
        }
        default:
          newFields.push_back(f);
      }
      // After each old field, one chance in five to insert an unused code behind it, while the
      // pool lasts.
      if (pick(5) == 0 && unused < pool.size()) {
        added.insert(pool[unused]);
        newFields.push_back({pool[unused++], newValue()});
      }
    }
    // The fields kept, in their old order, say whether a shuffle moved them.
    std::vector<std::string> keptBefore, keptAfter;
    // One pair in three is shuffled; a shuffle that leaves the kept fields in their order counts
    // as no order change, and insertions or removals alone never do.
    if (pick(3) == 0) std::shuffle(newFields.begin(), newFields.end(), random);
    for (const Field& f : oldFields)
      if (!removed.count(f.code)) keptBefore.push_back(f.code);
    for (const Field& f : newFields)
      if (!added.count(f.code)) keptAfter.push_back(f.code);

    // Both sides are padded, so values equal after trimming must come out unchanged.
    const Decoded oldRecord(write(oldFields, true)), newRecord(write(newFields, true));
    ASSERT_TRUE(oldRecord.record.parsed() && newRecord.record.parsed());
    const tarq::LabelTree& oldTree = oldRecord.record.tree;
    const tarq::LabelTree& newTree = newRecord.record.tree;
    const RecordComparison c = compared(oldRecord, newRecord, WhiteSpaceRule::Trim);
    std::set<std::string> reportedChanged, reportedAdded, reportedRemoved;
    for (const tarq::FieldChange& f : c.fields) {
      // Names serve as keys because each code appears at most once per record.
      if (f.change == Change::Changed) reportedChanged.insert(std::string(newTree.fieldName(f.newField)));
      if (f.change == Change::Added) reportedAdded.insert(std::string(newTree.fieldName(f.newField)));
      if (f.change == Change::Removed) reportedRemoved.insert(std::string(oldTree.fieldName(f.oldField)));
    }
    EXPECT_EQ(reportedChanged, changed);
    EXPECT_EQ(reportedAdded, added);
    EXPECT_EQ(reportedRemoved, removed);
    // One entry per old field, whether unchanged, changed or removed, plus one per added field: 5
    // old fields and 2 insertions give 7.
    EXPECT_EQ(c.fields.size(), oldFields.size() + added.size());
    EXPECT_EQ(c.orderChanged, keptBefore != keptAfter);
    // With every code given once, a finding is introduced exactly when NEW has its code and
    // check and OLD has not.
    const auto kinds = [](const tarq::LabelTree& tree) {
      std::set<std::pair<std::string, std::string>> out;
      for (const tarq::Finding& f : tree.findings())
        out.emplace(std::string(tree.fieldName(f.field)), std::string(tarq::checkName(f.check)));
      return out;
    };
    const auto listed = [](const tarq::LabelTree& tree, const std::vector<std::uint32_t>& list) {
      std::set<std::pair<std::string, std::string>> out;
      for (const std::uint32_t k : list)
        out.emplace(std::string(tree.fieldName(tree.findings()[k].field)),
                    std::string(tarq::checkName(tree.findings()[k].check)));
      return out;
    };
    std::set<std::pair<std::string, std::string>> introduced, resolved;
    // Set differences of (code, check) pairs: in the new record but not the old is introduced, the
    // reverse resolved; std::set keeps both ranges sorted as set_difference needs.
    const auto before = kinds(oldTree), after = kinds(newTree);
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(introduced, introduced.end()));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(resolved, resolved.end()));
    EXPECT_EQ(listed(newTree, c.introduced), introduced);
    EXPECT_EQ(listed(oldTree, c.resolved), resolved);
    // The first failing pair stops the loop, so one fault does not repeat across a thousand
    // traces.
    if (HasFailure()) return;
  }
}

}  // namespace
