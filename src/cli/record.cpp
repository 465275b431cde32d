/*
 * Turns a RecordInput or an argument into a decoded record. read() runs a loading function, turns
 * any exception it throws into a failure record, and otherwise decodes the text into the caller's
 * XmlDocument. parseRecord first uses standard input as readStandardInput left it, while
 * readRecord and readRecordFile return the loaded text along with the result.
 */
#include "cli/record.h"

#include <cstring>

#include "cli/commandline.h"
#include "files/fileio.h"

namespace tarq::cli {

namespace {

// The size of a regular file as its name was looked at, so that it is not looked at again.
std::optional<qint64> regularSize(const RecordInput& input) {
  // A size is passed on only when both hold, so a size seen for anything but a regular file is not
  // used.
  if (!input.regular || !input.size) return std::nullopt;
  return static_cast<qint64>(*input.size);
}

// The text `load` gives, decoded, or why it could not be read.
template <typename Load>
RecordRevision read(XmlDocument& document, Load load) {
  RecordRevision revision;
  try {
    revision.text = load();
  } catch (...) {
    // On a failure the text stays default-constructed, the tree is empty, and decoding is skipped.
    revision.record = {LabelTree(), failureOf(std::current_exception())};
    return revision;
  }
  revision.record = decodeRecord(document, {revision.text.utf8, revision.text.encoding});
  return revision;
}

}  // namespace

QString fileOf(const RecordInput& input) {
  // An empty file means the record was named as an argument, so the file is worked out from its
  // name here, on the reading thread.
  return input.file.isEmpty() ? fileNameOfArgument(input.name.c_str()) : input.file;
}

RecordInput inputOfArgument(const std::string& argument) {
  if (argument == "-") return {argument, QString(), true};
  return {argument, QString(), false};
}

void readStandardInput(RecordInput& input) {
  try {
    input.text = files::loadStandardInputText();
  } catch (...) {
    input.unread = failureOf(std::current_exception());
  }
}

DecodedRecord parseRecord(XmlDocument& document, const RecordInput& input) {
  // A failure recorded while reading standard input wins, then its text; only an input with
  // neither is read now.
  if (input.unread) return {LabelTree(), *input.unread};
  if (input.text) return decodeRecord(document, {input.text->utf8, input.text->encoding});
  return read(document,
              [&] {
                return input.standardInput
                           ? files::loadStandardInputText()
                           : files::loadTextForDecoding(fileOf(input), files::kEditorCapacity, regularSize(input));
              })
      .record;
}

RecordRevision readRecord(XmlDocument& document, const char* argument) {
  return read(document, [argument] {
    return std::strcmp(argument, "-") == 0 ? files::loadStandardInputText()
                                           : files::loadEditorText(fileNameOfArgument(argument));
  });
}

RecordRevision readRecordFile(XmlDocument& document, const QString& path) {
  return read(document, [&path] { return files::loadEditorText(path); });
}

}  // namespace tarq::cli
