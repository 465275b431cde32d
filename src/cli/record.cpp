#include "cli/record.h"

#include <QFile>

#include <cstring>

#include "files/fileio.h"

namespace tarq::cli {

DecodedRecord parseRecord(const char* argument) {
  rawtext::EditorText text;
  try {
    text = std::strcmp(argument, "-") == 0 ? files::loadStandardInputText()
                                           : files::loadEditorText(QFile::decodeName(argument));
  } catch (...) {
    return {LabelTree(), failureOf(std::current_exception())};
  }
  XmlDocument document;
  return decodeRecord(document, {text.utf8, text.encoding});
}

}  // namespace tarq::cli
