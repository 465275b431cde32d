#include "cli/host.h"

#include <sched.h>
#include <unistd.h>

#include <thread>

namespace tarq::cli {

unsigned usableCores() {
#ifdef __linux__
  // A container or `taskset` may allow fewer cores than the machine has.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    if (const int count = CPU_COUNT(&allowed); count > 0) return unsigned(count);
  }
#endif
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

}  // namespace tarq::cli
