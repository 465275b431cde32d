#pragma once

#include <cstdio>

namespace tarq::cli {

// How many cores this process may run on: those its affinity mask allows where the system
// tells, else those the machine has; at least 1.
unsigned usableCores();

// Whether the stream is a terminal (a console on Windows), not a file or a pipe.
bool isTerminal(std::FILE* stream);

}  // namespace tarq::cli
