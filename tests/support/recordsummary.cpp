/*
 * Renders a decoded record, or a bare label tree, as text lines so that two ways of decoding can
 * be compared with one string equality. A failed record prints only its failure; a successful one
 * falls through to the tree overload.
 */
#include "recordsummary.h"

#include "core/checks.h"

namespace tarq::recordtest {

std::string summary(const DecodedRecord& record) {
  std::string s;
  if (record.failure) {
    const Failure& f = *record.failure;
    // Kinds are written as their integer values, so renumbering either enum changes every expected
    // summary.
    s += "failure " + std::to_string(static_cast<int>(f.kind)) + " at " + std::to_string(f.line) + ":" +
         std::to_string(f.column) + ": " + f.reason + "\n" + f.message + "\n";
    return s;
  }
  return summary(record.tree);
}

std::string summary(const LabelTree& tree) {
  std::string s;
  s.append("root ").append(tree.rootCaption()).append("\n");
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    const TextPosition at = tree.position(i);
    s.append(tree.fieldCaption(i)).append(" = ").append(tree.valueCaption(i));
    s += " (" + std::to_string(static_cast<int>(tree.valueKind(i))) + ") at " + std::to_string(at.line) + ":" +
         std::to_string(at.column) + "\n";
  }
  s += "count " + std::to_string(tree.count()) + "\n";
  for (const Finding& finding : tree.findings()) {
    s += "finding " + std::to_string(finding.field) + " ";
    s.append(checkName(finding.check)).append(": ").append(findingText(tree, finding)).append("\n");
  }
  return s;
}

// The document lives only in this call, so no parser state from an earlier decode reaches this
// one.
DecodedRecord decodedByANewDocument(RecordText text) {
  XmlDocument document;
  return decodeRecord(document, text);
}

}  // namespace tarq::recordtest
