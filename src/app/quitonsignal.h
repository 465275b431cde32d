#pragma once

namespace tarq::app {

// Closes the windows and ends the event loop when the system asks the program to end
// (SIGTERM, SIGINT or SIGHUP, on systems that have them), so it quits as after
// File > Exit: the window's close handling runs and the exit status is 0. Call it once,
// after the application object exists.
void quitOnTerminationSignals();

}  // namespace tarq::app
