#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "core/record.h"
#include "core/xmldocument.h"
#include "rawtext/editortext.h"

namespace tarq::cli {

// A record to read: the name the output shows for it and the file it is read from, or
// standard input.
struct RecordInput {
  std::string name{};  // as the user gave it: the bytes of the argument or of the list's line
  // The file; empty: the one the name names as an argument, found where the record is read,
  // so that the thread taking the names in order does no more than it must.
  QString file{};
  bool standardInput = false;
  // Standard input's text, or why it could not be read, once readStandardInput() has read it.
  std::optional<rawtext::EditorText> text{};
  std::optional<Failure> unread{};
  std::uint64_t number = 0;             // its place in the run, from 0
  std::optional<std::uint64_t> size{};  // the file's, as its name was looked at; none: not looked at
  // A regular file, as its name was looked at or its folder's listing says: not asked again what
  // it is (with no size, the worker that reads it looks at its size).
  bool regular = false;
};

// The file a record is read from: its own, or the one its name names.
QString fileOf(const RecordInput& input);

// The record of a command-line argument: "-" is standard input, anything else a file.
RecordInput inputOfArgument(const std::string& argument);

// Reads standard input to its end into the record, on the thread that takes the records in
// order, so that no two readers race for it.
void readStandardInput(RecordInput& input);

// Opens the record as File > Open would (standard input, unless read already, to its end), parses it into
// `document` and builds the tree: what the window shows for it, its tree or its failure.
// Never throws.
DecodedRecord parseRecord(XmlDocument& document, const RecordInput& input);

// A record with the text it was decoded from, for a command that reads the text again.
struct RecordRevision {
  rawtext::EditorText text;
  DecodedRecord record;
};

// The same road, keeping the text: for an argument ("-" is standard input), and for a file
// found in a folder rather than named.
RecordRevision readRecord(XmlDocument& document, const char* argument);
RecordRevision readRecordFile(XmlDocument& document, const QString& path);

}  // namespace tarq::cli
