#pragma once

#include <string_view>

#include "cli/bufferedoutput.h"
#include "cli/record.h"

namespace tarq::cli {

// One record's findings, a line each, in the form compilers use so that editors and CI jump
// to them:
//   FILE:LINE:COLUMN: warning: TEXT [CHECK]
// or, for a record that does not parse, its reason on one line:
//   FILE:LINE: error: REASON        (FILE: error: REASON when no line is known)
// Returns whether the record parsed without findings.
bool writeCheck(BufferedOutput& out, std::string_view file, const DecodedRecord& result);

}  // namespace tarq::cli
