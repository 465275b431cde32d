#pragma once

namespace tarq::cli {

// Whether the command line asks for a comparison: "--compare" before any "--".
bool asksForComparison(int argc, char** argv);

// tarq-label-dump --compare [--whitespace=trim|exact] [--json | --csv | --check] OLD NEW: two
// records, or the records paired by their path below two folders. Returns the exit status as
// diff has it: 0 when nothing differs, 1 when something does, 2 on trouble.
int runComparison(int argc, char** argv);

}  // namespace tarq::cli
