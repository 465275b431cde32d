#pragma once

#include "core/record.h"

namespace tarq::cli {

// Opens `argument` as File > Open would ("-" is standard input, read to its end), parses it and
// builds the tree: what the window shows for one record, its tree or its failure. Never throws.
DecodedRecord parseRecord(const char* argument);

}  // namespace tarq::cli
