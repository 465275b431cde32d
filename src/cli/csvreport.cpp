/*
 * Writes CSV for spreadsheets: a fixed header row, one row per field of a parsed record, one row
 * for a record that failed, and rows of any cells given. Every cell but the line number goes
 * through writeCell, which first replaces text that is not well-formed UTF-8 with a repaired copy,
 * then marks text that a spreadsheet would run as a formula, then quotes it only when it holds a
 * comma, a quote or a line break. Each row ends in CR LF, so every row has the header's six
 * columns.
 */
#include "cli/csvreport.h"

#include <string>

#include "cli/checkreport.h"
#include "core/checks.h"
#include "rawtext/spreadsheet.h"
#include "rawtext/unicode.h"

namespace tarq::cli {
namespace {

// A cell quoted as RFC 4180 lays down, and shown as text where a spreadsheet would run it.
void writeCell(BufferedOutput& out, std::string_view text) {
  std::string repaired;  // made only for a text that is not well-formed UTF-8
  std::string_view utf8 = text;
  // The repaired copy lives in `repaired` for the whole call, since `utf8` then views its bytes;
  // well-formed text is used as it is, with no copy.
  if (rawtext::firstInvalidUtf8(text) != text.size()) utf8 = repaired = rawtext::wellFormedUtf8(text);
  // Decided on the repaired text, since that is what the cell will hold.
  const bool guarded = rawtext::runsAsFormula(utf8);
  // With none of these four bytes the cell is written bare, with only the guard, if any, in front.
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
    if (guarded) out.Put(rawtext::kFormulaGuard);
    out.write(utf8);
    return;
  }
  out.Put('"');
  // The guard goes inside the quotes, so it is the first byte of the cell's value.
  if (guarded) out.Put(rawtext::kFormulaGuard);
  for (const char c : utf8) {
    // Each quote is doubled: the text a"b is written "a""b".
    if (c == '"') out.Put('"');
    out.Put(c);
  }
  out.Put('"');
}

}  // namespace

void writeCsvRow(BufferedOutput& out, std::initializer_list<std::string_view> cells) {
  bool first = true;
  for (const std::string_view cell : cells) {
    if (!first) out.Put(',');
    first = false;
    writeCell(out, cell);
  }
  out.write("\r\n");
}

void writeCsvHeader(BufferedOutput& out) { out.write("file,code,description,value,line,findings\r\n"); }

void writeCsvRows(BufferedOutput& out, std::string_view file, const LabelTree& tree) {
  if (tree.fieldCount() == 0) {  // a row all the same, so that no record goes missing
    writeCell(out, file);
    out.write(",,,,,\r\n");
    return;
  }
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    writeCell(out, file);
    out.Put(',');
    writeCell(out, tree.fieldName(i));
    out.Put(',');
    writeCell(out, tree.fieldDescription(i));
    out.Put(',');
    writeCell(out, tree.valueCaption(i));
    out.Put(',');
    // A line of 0 means it is not known, and the cell stays empty between its commas.
    if (const TextPosition at = tree.position(i); at.line > 0) out.writeNumber(at.line);
    out.Put(',');
    writeCell(out, fieldFindingsText(tree, i, "; "));
    out.write("\r\n");
  }
}

void writeCsvFailure(BufferedOutput& out, std::string_view file, const Failure& failure) {
  writeCell(out, file);
  // Empty code, description and value, so the line lands in the fifth column, as the header has
  // it.
  out.write(",,,,");
  if (failure.line > 0) out.writeNumber(std::uint64_t(failure.line));
  out.Put(',');
  std::string findings = "error: " + failure.reason;
  foldLineBreaks(findings);
  writeCell(out, findings);
  out.write("\r\n");
}

}  // namespace tarq::cli
