#include "cli/record.h"

#include <cstring>

#include "cli/commandline.h"
#include "files/fileio.h"

namespace tarq::cli {

DecodedRecord parseRecord(const char* argument) {
  rawtext::EditorText text;
  try {
    text = std::strcmp(argument, "-") == 0 ? files::loadStandardInputText()
                                           : files::loadEditorText(fileNameOfArgument(argument));
  } catch (...) {
    return {LabelTree(), failureOf(std::current_exception())};
  }
  XmlDocument document;
  return decodeRecord(document, {text.utf8, text.encoding});
}

}  // namespace tarq::cli
