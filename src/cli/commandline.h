#pragma once

// The batch command reads its arguments where the window does.
#include "files/commandline.h"

namespace tarq::cli {

using files::argumentOfFileName;
using files::fileNameOfArgument;
#ifdef _WIN32
using files::WideCommandLine;
#endif

}  // namespace tarq::cli
