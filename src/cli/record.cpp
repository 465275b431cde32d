#include "cli/record.h"

#include <cstring>
#include <utility>

#include "cli/commandline.h"
#include "files/fileio.h"

namespace tarq::cli {

namespace {

template <typename Load>
RecordRevision read(Load load) {
  RecordRevision revision;
  try {
    revision.text = load();
  } catch (...) {
    revision.record = {LabelTree(), failureOf(std::current_exception())};
    return revision;
  }
  XmlDocument document;
  revision.record = decodeRecord(document, {revision.text.utf8, revision.text.encoding});
  return revision;
}

}  // namespace

DecodedRecord parseRecord(const char* argument) { return std::move(readRecord(argument).record); }

RecordRevision readRecord(const char* argument) {
  return read([argument] {
    return std::strcmp(argument, "-") == 0 ? files::loadStandardInputText()
                                           : files::loadEditorText(fileNameOfArgument(argument));
  });
}

RecordRevision readRecordFile(const QString& path) {
  return read([&path] { return files::loadEditorText(path); });
}

}  // namespace tarq::cli
