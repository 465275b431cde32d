#include "cli/record.h"

#include <cstring>
#include <exception>

#include "cli/commandline.h"
#include "core/record.h"
#include "files/fileio.h"

namespace tarq::cli {

RecordResult parseRecord(const char* argument, const std::function<void(const std::string&)>& reportFailure) {
  RecordResult result;
  try {
    const rawtext::EditorText text = std::strcmp(argument, "-") == 0
                                         ? files::loadStandardInputText()
                                         : files::loadEditorText(fileNameOfArgument(argument));
    XmlDocument document;
    result.tree = decodeRecord(document, {text.utf8, text.encoding}, reportFailure);
  } catch (const XmlParseError& e) {
    result.failure = withClosingFullStop(failureMessage(e));
    result.reason = e.reason();
    result.line = e.line();
  } catch (const std::exception& e) {
    result.failure = withClosingFullStop(failureMessage(e));
    result.reason = e.what();
  }
  return result;
}

}  // namespace tarq::cli
