#include "core/record.h"

#include "rawtext/editortext.h"

namespace tarq {

LabelTree decodeRecord(XmlDocument& document, RecordText text, const FieldFailureReport& report) {
  if (text.utf8.empty()) throw NothingToParse();
  if (text.encoding == rawtext::Encoding::Utf8) {
    document.loadFromBytes(text.utf8);  // the editor's own bytes, no copy
  } else {
    document.loadFromBytes(rawtext::toRawBytes(text.utf8, text.encoding));
  }
  LabelTree tree = buildLabelTree(document, report);
  checkRecord(tree, text.utf8);
  return tree;
}

std::string failureMessage(const std::exception& failure) {
  if (const auto* parse = dynamic_cast<const XmlParseError*>(&failure)) return parseFailureMessage(*parse);
  return failure.what();
}

}  // namespace tarq
