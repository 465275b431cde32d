/*
 * Writes each compared pair in one of four forms (text, JSON, CSV or check), chosen once by
 * makeCompareReport. Every form gets one writePair call per pair and a finish() at the end. A pair
 * whose comparison is null had a failed side, and each form reports that its own way. Fields are
 * named through codeOf and descriptionOf. A missing side reads as an empty tree through treeOf, so
 * no form tests for an absent record. The text and CSV forms put failure messages on standard
 * error, sending standard output first.
 */
#include "cli/comparereport.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/checkreport.h"
#include "cli/csvreport.h"
#include "cli/jsonreport.h"
#include "cli/textreport.h"
#include "core/checks.h"

namespace tarq::cli {
namespace {

// The side a field is not on holds this in place of an index.
constexpr std::uint32_t kNone = FieldChange::kNone;

const LabelTree& treeOf(const PairSide& side) {
  // A static empty tree, so the reference stays valid after the call and a missing side needs no
  // null test.
  static const LabelTree none;
  return side.revision ? side.revision->record.tree : none;
}

// The field's code and description, from the side it is on (NEW's where it is on both).
std::string_view codeOf(const ComparedPair& pair, const FieldChange& f) {
  // A removed field has newField kNone, so its code comes from OLD's tree.
  return f.newField != kNone ? treeOf(pair.newSide).fieldName(f.newField) : treeOf(pair.oldSide).fieldName(f.oldField);
}
std::string_view descriptionOf(const ComparedPair& pair, const FieldChange& f) {
  return f.newField != kNone ? treeOf(pair.newSide).fieldDescription(f.newField)
                             : treeOf(pair.oldSide).fieldDescription(f.oldField);
}

// Text form: a header naming both files and the rule, a line per change, the findings
// introduced and resolved, and the summary; a failure on standard error, as a decode gives it.
class TextCompareReport : public CompareReport {
 public:
  TextCompareReport(BufferedOutput& out, BufferedOutput& err) : out_(out), err_(err) {}

  void writePair(const ComparedPair& pair) override {
    // A blank line between pairs, none before the first.
    if (!first_) out_.Put('\n');
    first_ = false;
    writeHeader(pair);
    // A failed pair gets its header, then "not compared" and the messages, and nothing else.
    if (!pair.comparison) return writeFailures(pair);
    const RecordComparison& c = *pair.comparison;
    const LabelTree& oldTree = treeOf(pair.oldSide);
    const LabelTree& newTree = treeOf(pair.newSide);
    for (const FieldChange& f : c.fields) {
      // Only changes get a line, as CHANGE CODE - DESCRIPTION: OLD -> NEW; the arrow appears only
      // for a changed field, and an absent side's value is left out.
      if (f.change == Change::Unchanged) continue;
      out_.write(changeName(f.change));
      out_.Put(' ');
      writeEscaped(out_, codeOf(pair, f));
      out_.write(" - ");
      writeEscaped(out_, descriptionOf(pair, f));
      out_.write(": ");
      if (f.oldField != kNone) writeEscaped(out_, oldTree.valueCaption(f.oldField));
      if (f.change == Change::Changed) out_.write(" -> ");
      if (f.newField != kNone && f.change != Change::Unchanged) writeEscaped(out_, newTree.valueCaption(f.newField));
      out_.Put('\n');
    }
    if (c.orderChanged) out_.write("the order of the fields changed\n");
    // Introduced findings index NEW's findings and resolved ones index OLD's: each list points
    // into the tree it came from.
    for (const std::uint32_t k : c.introduced) writeFinding("introduced ", newTree, newTree.findings()[k]);
    for (const std::uint32_t k : c.resolved) writeFinding("resolved ", oldTree, oldTree.findings()[k]);
    out_.write(comparisonSummary(c));
    out_.Put('\n');
  }

 private:
  void writeHeader(const ComparedPair& pair) {
    out_.write("== ");
    if (!pair.oldSide.revision || !pair.newSide.revision) {  // the record is only in one folder
      // Only one side can be missing here: no pair is built with neither.
      const bool added = !pair.oldSide.revision;
      out_.write(added ? "added record " : "removed record ");
      writeEscaped(out_, added ? pair.newSide.name : pair.oldSide.name);
    } else {
      writeEscaped(out_, pair.oldSide.name);
      out_.write(" -> ");
      writeEscaped(out_, pair.newSide.name);
    }
    out_.write(", white space: ");
    out_.write(whiteSpaceRuleName(pair.rule));
    out_.write(" ==\n");
  }

  void writeFailures(const ComparedPair& pair) {
    out_.write("not compared\n");
    out_.send();  // what came before it first, where both streams reach one terminal
    for (const PairSide* side : {&pair.oldSide, &pair.newSide}) {
      if (!side->failed()) continue;
      writeEscaped(err_, side->name);
      err_.write(": ");
      writeMessageLines(err_, side->revision->record.failure->message);
    }
    // Standard error is sent at once too, so the messages stay between this pair and the next on a
    // shared terminal.
    err_.send();
  }

  void writeFinding(std::string_view what, const LabelTree& tree, const Finding& finding) {
    out_.write(what);
    // Findings are placed as LINE:COLUMN only, since the header above already names the files.
    const TextPosition at = tree.position(finding.field);
    out_.writeNumber(at.line);
    out_.Put(':');
    out_.writeNumber(at.column);
    out_.write(": ");
    writeFindingLine(out_, tree, finding, text_);
  }

  BufferedOutput& out_;
  BufferedOutput& err_;
  bool first_ = true;
  // Reused from one finding to the next, so a pair with many findings does not allocate a string
  // for each.
  std::string text_;
};

// JSON form: an object a pair; the pairs of two folders in an array, an object a line.
class JsonCompareReport : public CompareReport {
 public:
  // many_ is set for two folders: the objects then go in an array, one a line; a single pair is
  // one object and a newline.
  JsonCompareReport(BufferedOutput& out, bool many) : out_(out), many_(many) {}

  void writePair(const ComparedPair& pair) override {
    // Three pairs give "[\n{...},\n{...},\n{...}" and finish() closes with "\n]\n"; with no pairs
    // at all, finish() writes "[]\n" alone.
    if (many_) out_.write(first_ ? "[\n" : ",\n");
    first_ = false;
    out_.write(R"({"old":)");
    writeName(pair.oldSide);
    out_.write(R"(,"new":)");
    writeName(pair.newSide);
    out_.write(R"(,"whitespace":")");
    out_.write(whiteSpaceRuleName(pair.rule));
    out_.Put('"');
    if (pair.comparison) {
      writeComparison(pair, *pair.comparison);
    } else {
      writeFailures(pair);
    }
    out_.Put('}');
    if (!many_) out_.Put('\n');
  }

  void finish() override {
    if (many_) out_.write(first_ ? "[]\n" : "\n]\n");
  }

 private:
  void writeName(const PairSide& side) {
    if (side.revision) return writeJsonString(out_, side.name);
    out_.write("null");  // the record is only in the other folder
  }

  void writeComparison(const ComparedPair& pair, const RecordComparison& c) {
    const LabelTree& oldTree = treeOf(pair.oldSide);
    const LabelTree& newTree = treeOf(pair.newSide);
    // order_changed is always written, true or false, for a compared pair.
    out_.write(c.orderChanged ? R"(,"order_changed":true)" : R"(,"order_changed":false)");
    out_.write(R"(,"fields":[)");
    bool firstField = true;
    // Unlike the other forms, every field is listed, unchanged ones included, each with its change
    // name.
    for (const FieldChange& f : c.fields) {
      if (!firstField) out_.Put(',');
      firstField = false;
      out_.write(R"({"code":)");
      writeJsonString(out_, codeOf(pair, f));
      out_.write(R"(,"description":)");
      writeJsonString(out_, descriptionOf(pair, f));
      out_.write(R"(,"change":")");
      out_.write(changeName(f.change));
      out_.Put('"');
      // An "old" or "new" object only for the side the field is on, each with its value and
      // position.
      if (f.oldField != kNone) writeSide(R"(,"old":)", oldTree, f.oldField);
      if (f.newField != kNone) writeSide(R"(,"new":)", newTree, f.newField);
      out_.Put('}');
    }
    out_.write(R"(],"findings":{"introduced":[)");
    writeFindings(newTree, c.introduced);
    out_.write(R"(],"resolved":[)");
    writeFindings(oldTree, c.resolved);
    out_.write("]}");
  }

  void writeSide(std::string_view key, const LabelTree& tree, std::uint32_t field) {
    out_.write(key);
    out_.write(R"({"value":)");
    writeJsonString(out_, tree.valueCaption(field));
    const TextPosition at = tree.position(field);
    out_.write(R"(,"line":)");
    out_.writeNumber(at.line);
    out_.write(R"(,"column":)");
    out_.writeNumber(at.column);
    out_.Put('}');
  }

  // Each entry indexes the tree's findings; commas go between entries, never before the first.
  void writeFindings(const LabelTree& tree, const std::vector<std::uint32_t>& list) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (k != 0) out_.Put(',');
      writeJsonFinding(out_, tree, tree.findings()[list[k]]);
    }
  }

  // "error": {"old": MESSAGE, "new": MESSAGE}, with the side or sides that failed, in place of
  // what was compared.
  void writeFailures(const ComparedPair& pair) {
    // In place of order_changed, fields and findings: a failed pair has only the error object.
    out_.write(R"(,"error":{)");
    bool firstSide = true;
    for (const auto& [key, side] : {std::pair{R"("old":)", &pair.oldSide}, std::pair{R"("new":)", &pair.newSide}}) {
      if (!side->failed()) continue;
      if (!firstSide) out_.Put(',');
      firstSide = false;
      out_.write(key);
      writeJsonString(out_, side->revision->record.failure->message);
    }
    out_.Put('}');
  }

  BufferedOutput& out_;
  bool many_;
  bool first_ = true;
};

// CSV form: a row per change, under a header row; a side that failed is a row of its own
// (its line, and "error: REASON" as its value) and its message on standard error.
class CsvCompareReport : public CompareReport {
 public:
  // The header row goes out once, when the report is made, so it leads the output even when no
  // pair follows; it ends in CRLF.
  CsvCompareReport(BufferedOutput& out, BufferedOutput& err) : out_(out), err_(err) {
    out_.write("old file,new file,code,description,change,old value,new value,old line,new line\r\n");
  }

  void writePair(const ComparedPair& pair) override {
    // A pair with a failed side gives only its error rows.
    if (!pair.comparison) return writeFailures(pair);
    const LabelTree& oldTree = treeOf(pair.oldSide);
    const LabelTree& newTree = treeOf(pair.newSide);
    for (const FieldChange& f : pair.comparison->fields) {
      if (f.change == Change::Unchanged) continue;
      const bool inOld = f.oldField != kNone, inNew = f.newField != kNone;
      // Nine cells in the header's order; a side the field is not on leaves its value and line
      // cells empty.
      writeCsvRow(out_, {pair.oldSide.name, pair.newSide.name, codeOf(pair, f), descriptionOf(pair, f),
                         changeName(f.change), inOld ? oldTree.valueCaption(f.oldField) : std::string_view(),
                         inNew ? newTree.valueCaption(f.newField) : std::string_view(),
                         inOld ? lineOf(oldTree, f.oldField) : std::string(),
                         inNew ? lineOf(newTree, f.newField) : std::string()});
    }
  }

 private:
  static std::string lineOf(const LabelTree& tree, std::uint32_t field) {
    const std::uint32_t line = tree.position(field).line;
    // An unknown line, 0, becomes an empty cell rather than "0".
    return line > 0 ? std::to_string(line) : std::string();
  }

  void writeFailures(const ComparedPair& pair) {
    for (const PairSide* side : {&pair.oldSide, &pair.newSide}) {
      if (!side->failed()) continue;
      const Failure& failure = *side->revision->record.failure;
      std::string reason = "error: " + failure.reason;
      // Folded so a reason with line breaks stays one row.
      foldLineBreaks(reason);
      const std::string line = failure.line > 0 ? std::to_string(failure.line) : std::string();
      const bool old = side == &pair.oldSide;
      writeCsvRow(out_, {pair.oldSide.name,
                         pair.newSide.name,
                         {},
                         {},
                         "error",
                         old ? reason : std::string_view(),
                         old ? std::string_view() : reason,
                         old ? line : std::string(),
                         old ? std::string() : line});
      out_.send();  // what came before it first, where both streams reach one terminal
      writeEscaped(err_, side->name);
      err_.write(": ");
      writeMessageLines(err_, failure.message);
      // Sent per side, so each message follows its own row on a shared terminal.
      err_.send();
    }
  }

  BufferedOutput& out_;
  BufferedOutput& err_;
};

// Check form: a note a change, at its place in NEW (in OLD for a removed field), in the form
// compilers use; an introduced finding is a warning, a resolved one a note; a record that does
// not parse gives its error line as --check does.
class CheckCompareReport : public CompareReport {
 public:
  explicit CheckCompareReport(BufferedOutput& out) : out_(out) {}

  void writePair(const ComparedPair& pair) override {
    // Each failed side gives the error line --check gives, under its own file name; nothing else
    // is written for the pair.
    if (!pair.comparison) {
      for (const PairSide* side : {&pair.oldSide, &pair.newSide})
        if (side->failed()) writeCheck(out_, side->name, side->revision->record);
      return;
    }
    const RecordComparison& c = *pair.comparison;
    const LabelTree& oldTree = treeOf(pair.oldSide);
    const LabelTree& newTree = treeOf(pair.newSide);
    for (const FieldChange& f : c.fields) {
      if (f.change == Change::Unchanged) continue;
      const bool inNew = f.newField != kNone;
      // A change is placed at its field in NEW, or in OLD when the field is only there.
      writeAt(inNew ? pair.newSide : pair.oldSide, inNew ? newTree : oldTree, inNew ? f.newField : f.oldField);
      out_.write("note: ");
      writeEscaped(out_, codeOf(pair, f));
      out_.write(" (");
      writeEscaped(out_, descriptionOf(pair, f));
      out_.write(") ");
      out_.write(changeName(f.change));
      out_.write(": ");
      if (f.oldField != kNone) writeEscaped(out_, oldTree.valueCaption(f.oldField));
      if (f.change == Change::Changed) out_.write(" -> ");
      // For a removed field the new value is left out, so only the old value follows.
      if (inNew && f.change != Change::Removed) writeEscaped(out_, newTree.valueCaption(f.newField));
      out_.Put('\n');
    }
    if (c.orderChanged) {
      // Line and column 0 make the place the file name alone, as the reordering belongs to no
      // field.
      writePlace(out_, pair.newSide.name, !needsEscaping(pair.newSide.name), 0, 0);
      out_.write(": note: the order of the fields changed\n");
    }
    for (const std::uint32_t k : c.introduced)
      writeFinding(pair.newSide, newTree, newTree.findings()[k], "warning: introduced: ");
    for (const std::uint32_t k : c.resolved)
      writeFinding(pair.oldSide, oldTree, oldTree.findings()[k], "note: resolved: ");
  }

 private:
  // FILE:LINE:COLUMN: of a field.
  void writeAt(const PairSide& side, const LabelTree& tree, std::uint32_t field) {
    const TextPosition at = tree.position(field);
    writePlace(out_, side.name, !needsEscaping(side.name), at.line, at.column);
    out_.write(": ");
  }

  void writeFinding(const PairSide& side, const LabelTree& tree, const Finding& finding, std::string_view what) {
    writeAt(side, tree, finding.field);
    out_.write(what);
    writeFindingLine(out_, tree, finding, text_);
  }

  BufferedOutput& out_;
  std::string text_;
};

}  // namespace

std::unique_ptr<CompareReport> makeCompareReport(CompareForm form, BufferedOutput& out, BufferedOutput& err,
                                                 bool many) {
  // Text is chosen after the switch, so any form the switch does not return for gets the text
  // report; only the JSON form uses many.
  switch (form) {
    case CompareForm::Json:
      return std::make_unique<JsonCompareReport>(out, many);
    case CompareForm::Csv:
      return std::make_unique<CsvCompareReport>(out, err);
    case CompareForm::Check:
      return std::make_unique<CheckCompareReport>(out);
    case CompareForm::Text:
      break;
  }
  return std::make_unique<TextCompareReport>(out, err);
}

}  // namespace tarq::cli
