#pragma once

namespace tarq::app {

// Gives a windowed program started from a console that console as its standard output
// and error, unless they already lead somewhere (a pipe, a file), so that --help and
// --version print where they were asked for. Does nothing on other systems.
#ifdef _WIN32
void useParentConsole();
#else
inline void useParentConsole() {}
#endif

}  // namespace tarq::app
