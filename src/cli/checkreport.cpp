#include "cli/checkreport.h"

#include <string>

#include "cli/textreport.h"
#include "core/checks.h"

namespace tarq::cli {
namespace {

void writeOneLine(BufferedOutput& out, std::string_view text) { out.write(onOneLine(text)); }

}  // namespace

std::string onOneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  bool inBreak = false;
  for (const char c : text) {
    const bool lineBreak = c == '\r' || c == '\n';
    if (lineBreak && !inBreak) line += ' ';
    if (!lineBreak) line += c;
    inBreak = lineBreak;
  }
  return line;
}

bool writeCheck(BufferedOutput& out, std::string_view file, const DecodedRecord& result) {
  if (!result.parsed()) {
    writeEscaped(out, file);
    if (result.failure->line > 0) {
      out.Put(':');
      out.write(std::to_string(result.failure->line));
      if (result.failure->column > 0) {
        out.Put(':');
        out.write(std::to_string(result.failure->column));
      }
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
