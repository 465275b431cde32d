// A decoded record in words, for tests that compare two roads to one result.

#pragma once

#include <string>

#include "core/record.h"

namespace tarq::recordtest {

// Everything a front end shows of a record: its failure (kind, reason, line, column, message),
// or its root, every field's caption, value, kind and position, its count and every finding's
// field, check and text. One line per item.
std::string summary(const DecodedRecord& record);
std::string summary(const LabelTree& tree);

// The record decoded by a document of its own, whose parser context has read nothing before.
DecodedRecord decodedByANewDocument(RecordText text);

}  // namespace tarq::recordtest
