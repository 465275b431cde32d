#pragma once

#include <QString>

#include "core/record.h"
#include "rawtext/editortext.h"

namespace tarq::cli {

// A record with the text it was decoded from, for a command that reads the text again.
struct RecordRevision {
  rawtext::EditorText text;
  DecodedRecord record;
};

// Opens `argument` as File > Open would ("-" is standard input, read to its end), parses it and
// builds the tree: what the window shows for one record, its tree or its failure. Never throws.
DecodedRecord parseRecord(const char* argument);
// The same, keeping the text; and for a file found in a folder rather than named.
RecordRevision readRecord(const char* argument);
RecordRevision readRecordFile(const QString& path);

}  // namespace tarq::cli
