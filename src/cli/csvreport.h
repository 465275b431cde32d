#pragma once

#include <initializer_list>
#include <string_view>

#include "cli/bufferedoutput.h"
#include "core/labeltree.h"
#include "core/record.h"

namespace tarq::cli {

// One row per field for a spreadsheet, as RFC 4180 lays it out (UTF-8, CR LF, a field holding
// a comma, a quote or a line break quoted, its quotes doubled), after one header row:
//   file,code,description,value,line,findings
// The findings of a field are joined by "; "; a line that is not known is left empty. A
// record with no field has a row with its file alone.
void writeCsvHeader(BufferedOutput& out);
void writeCsvRows(BufferedOutput& out, std::string_view file, const LabelTree& tree);
// One row of any table: its cells, quoted where they need it, and CR LF.
void writeCsvRow(BufferedOutput& out, std::initializer_list<std::string_view> cells);
// A record that does not parse is a row of its own, so that no file goes missing without a
// trace: the file, no code, description or value, the failure's line, "error: REASON".
void writeCsvFailure(BufferedOutput& out, std::string_view file, const Failure& failure);

}  // namespace tarq::cli
