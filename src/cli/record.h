#pragma once

#include <functional>
#include <string>

#include "core/labeltree.h"

namespace tarq::cli {

// What the window shows for one record: its tree, or the text of the box that reports why
// there is none.
struct RecordResult {
  LabelTree tree;
  std::string failure;  // the error box's text; empty when the record parsed
  std::string reason;   // the failure's reason alone: for a parse failure, without its line
  int line = 0;         // the line a parse failure names, or 0

  bool parsed() const { return failure.empty(); }
};

// Opens `argument` as File > Open would ("-" is standard input, read to its end), parses it and
// builds the tree. `reportFailure` gets the messages the tree's walk reports for single
// fields; they do not make the record fail. Never throws.
RecordResult parseRecord(const char* argument, const std::function<void(const std::string&)>& reportFailure);

}  // namespace tarq::cli
