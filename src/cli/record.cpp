#include "cli/record.h"

#include "cli/commandline.h"
#include "files/fileio.h"

namespace tarq::cli {

RecordInput inputOfArgument(const std::string& argument) {
  if (argument == "-") return {argument, QString(), true};
  return {argument, fileNameOfArgument(argument.c_str()), false};
}

DecodedRecord parseRecord(XmlDocument& document, const RecordInput& input) {
  rawtext::EditorText text;
  try {
    text = input.standardInput ? files::loadStandardInputText() : files::loadEditorText(input.file);
  } catch (...) {
    return {LabelTree(), failureOf(std::current_exception())};
  }
  return decodeRecord(document, {text.utf8, text.encoding});
}

}  // namespace tarq::cli
