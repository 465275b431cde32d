#include "cli/checkreport.h"

#include <string>

#include "cli/textreport.h"
#include "core/checks.h"

namespace tarq::cli {
namespace {

// A reason on one line: its line breaks become spaces.
void writeOneLine(BufferedOutput& out, std::string_view text) {
  bool inBreak = false;
  for (const char c : text) {
    const bool lineBreak = c == '\r' || c == '\n';
    if (lineBreak && !inBreak) out.Put(' ');
    if (!lineBreak) out.Put(c);
    inBreak = lineBreak;
  }
}

}  // namespace

bool writeCheck(BufferedOutput& out, std::string_view file, const DecodedRecord& result) {
  if (!result.parsed()) {
    writeEscaped(out, file);
    if (result.failure->line > 0) {
      out.Put(':');
      out.write(std::to_string(result.failure->line));
    }
    out.write(": error: ");
    writeOneLine(out, result.failure->reason);
    out.Put('\n');
    return false;
  }
  const LabelTree& tree = result.tree;
  for (const Finding& finding : tree.findings()) {
    const TextPosition at = tree.position(finding.field);
    writeEscaped(out, file);
    if (at.line > 0) {
      out.Put(':');
      out.write(std::to_string(at.line));
      out.Put(':');
      out.write(std::to_string(at.column));
    }
    out.write(": warning: ");
    writeOneLine(out, findingText(tree, finding));
    out.write(" [");
    out.write(checkName(finding.check));
    out.write("]\n");
  }
  return tree.findings().empty();
}

}  // namespace tarq::cli
