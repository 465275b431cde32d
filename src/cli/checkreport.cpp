#include "cli/checkreport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "cli/textreport.h"
#include "core/checks.h"

namespace tarq::cli {
// A file's name that needs no escape (as most do) is written as it is, without a second look at
// each of its bytes.
void writePlace(BufferedOutput& out, std::string_view file, bool plain, std::uint32_t line, std::uint32_t column) {
  if (plain) {
    out.write(file);
  } else {
    writeEscaped(out, file);
  }
  if (line == 0) return;
  out.Put(':');
  out.writeNumber(line);
  if (column == 0) return;
  out.Put(':');
  out.writeNumber(column);
}

void foldLineBreaks(std::string& text) {
  // Most texts hold no line break: two quick scans tell.
  if (!std::memchr(text.data(), '\n', text.size()) && !std::memchr(text.data(), '\r', text.size())) return;
  std::size_t kept = 0;
  bool inBreak = false;
  for (const char c : text) {
    const bool lineBreak = c == '\r' || c == '\n';
    if (lineBreak && !inBreak) text[kept++] = ' ';
    if (!lineBreak) text[kept++] = c;
    inBreak = lineBreak;
  }
  text.resize(kept);
}

void writeFindingLine(BufferedOutput& out, const LabelTree& tree, const Finding& finding, std::string& buffer) {
  buffer.clear();
  appendFindingText(buffer, tree, finding);
  foldLineBreaks(buffer);
  writeControlsEscaped(out, buffer);
  out.write(" [");
  out.write(checkName(finding.check));
  out.write("]\n");
}

bool writeCheck(BufferedOutput& out, std::string_view file, const DecodedRecord& result) {
  std::string text;  // one buffer for every line's text
  const bool plain = !needsEscaping(file);
  if (const auto& failure = result.failure) {
    writePlace(out, file, plain, std::uint32_t(std::max(failure->line, 0)),
               std::uint32_t(std::max(failure->column, 0)));
    out.write(": error: ");
    text = failure->reason;
    foldLineBreaks(text);
    writeControlsEscaped(out, text);
    out.Put('\n');
    return false;
  }
  const LabelTree& tree = result.tree;
  for (const Finding& finding : tree.findings()) {
    const TextPosition at = tree.position(finding.field);
    writePlace(out, file, plain, at.line, at.column);
    out.write(": warning: ");
    writeFindingLine(out, tree, finding, text);
  }
  return tree.findings().empty();
}

}  // namespace tarq::cli
