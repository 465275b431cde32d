#include "cli/csvreport.h"

#include <string>

#include "rawtext/encoding.h"

namespace tarq::cli {
namespace {

void writeCell(BufferedOutput& out, std::string_view text) {
  const std::string utf8 = rawtext::wellFormedUtf8(text);
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
    out.write(utf8);
    return;
  }
  out.Put('"');
  for (const char c : utf8) {
    if (c == '"') out.Put('"');
    out.Put(c);
  }
  out.Put('"');
}

}  // namespace

void writeCsvHeader(BufferedOutput& out) { out.write("file,code,description,value,line,findings\r\n"); }

void writeCsvRows(BufferedOutput& out, std::string_view file, const LabelTree& tree) {
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    writeCell(out, file);
    out.Put(',');
    writeCell(out, tree.fieldName(i));
    out.Put(',');
    writeCell(out, tree.fieldDescription(i));
    out.Put(',');
    writeCell(out, tree.valueCaption(i));
    out.Put(',');
    if (const TextPosition at = tree.position(i); at.line > 0) out.write(std::to_string(at.line));
    out.Put(',');
    std::string findings;
    const auto [first, last] = tree.findingsOf(i);
    for (std::size_t k = first; k < last; ++k) {
      if (!findings.empty()) findings += "; ";
      findings += tree.findingText(tree.findings()[k]);
    }
    writeCell(out, findings);
    out.write("\r\n");
  }
}

}  // namespace tarq::cli
