/*
 * Prints a command-line problem, then the given usage lines and a pointer to --help, on standard
 * error.
 */
#include "cli/usage.h"

#include <cstdio>

namespace tarq::cli {

void writeUsageError(const std::string& problem, const char* usageLines) {
  std::fprintf(stderr, "tarq-label-dump: %s\n%sTry \"tarq-label-dump --help\" for more information.\n", problem.c_str(),
               usageLines);
}

}  // namespace tarq::cli
