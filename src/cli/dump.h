#pragma once

namespace tarq::cli {

// The batch command itself: reads the command line, runs every record through the form asked
// for and returns the exit status.
int runLabelDump(int argc, char** argv);

}  // namespace tarq::cli
