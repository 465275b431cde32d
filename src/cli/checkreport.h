#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/bufferedoutput.h"
#include "cli/record.h"

namespace tarq::cli {

// One record's findings, a line each, in the form compilers use so that editors and CI jump
// to them:
//   FILE:LINE:COLUMN: warning: TEXT [CHECK]
// or, for a record that does not parse, its reason on one line:
//   FILE:LINE:COLUMN: error: REASON   (FILE:LINE: or FILE: alone where the column or line is
//                                      not known)
// Returns whether the record parsed without findings.
bool writeCheck(BufferedOutput& out, std::string_view file, const DecodedRecord& result);

// FILE, then :LINE and :COLUMN where each is known (not 0); the name escaped as the text form
// escapes it unless `plain` says it needs no escape.
void writePlace(BufferedOutput& out, std::string_view file, bool plain, std::uint32_t line, std::uint32_t column);

// Puts a text on one line, in place: each run of line breaks becomes a space.
void foldLineBreaks(std::string& text);

// A finding's text on one line, its controls escaped, then " [CHECK]" and the line's end;
// `buffer` is the caller's, reused from one finding to the next.
void writeFindingLine(BufferedOutput& out, const LabelTree& tree, const Finding& finding, std::string& buffer);

}  // namespace tarq::cli
