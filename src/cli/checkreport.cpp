#include "cli/checkreport.h"

#include <string>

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

bool writeCheck(BufferedOutput& out, std::string_view file, const RecordResult& result) {
  if (!result.parsed()) {
    out.write(file);
    if (result.line > 0) {
      out.Put(':');
      out.write(std::to_string(result.line));
    }
    out.write(": error: ");
    writeOneLine(out, result.reason);
    out.Put('\n');
    return false;
  }
  const LabelTree& tree = result.tree;
  for (const Finding& finding : tree.findings()) {
    const TextPosition at = tree.position(finding.field);
    out.write(file);
    if (at.line > 0) {
      out.Put(':');
      out.write(std::to_string(at.line));
      out.Put(':');
      out.write(std::to_string(at.column));
    }
    out.write(": warning: ");
    writeOneLine(out, tree.findingText(finding));
    out.write(" [");
    out.write(checkName(finding.check));
    out.write("]\n");
  }
  return tree.findings().empty();
}

}  // namespace tarq::cli
