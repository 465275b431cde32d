#pragma once

#include <string>

namespace tarq::cli {

// "tarq-label-dump: PROBLEM", then the usage lines and where to read more, on standard error:
// what every command of the batch program says of a command line it cannot take.
void writeUsageError(const std::string& problem, const char* usageLines);

}  // namespace tarq::cli
