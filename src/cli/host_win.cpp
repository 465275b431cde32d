/*
 * Windows forms of the host queries: cores from hardware_concurrency, at least 1, with no affinity
 * mask consulted; terminals through _isatty.
 */
#include "cli/host.h"

#include <io.h>

#include <thread>

namespace tarq::cli {

unsigned usableCores() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

}  // namespace tarq::cli
