/*
 * On Windows, this points stdout and stderr at the console of the process that started this one,
 * unless standard output already leads to a file, pipe or console.
 */
#include "app/console.h"

#include <cstdio>

#include <windows.h>

namespace tarq::app {

void useParentConsole() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: no console
  std::FILE* ignored = nullptr;
  ignored = std::freopen("CONOUT$", "w", stdout);
  ignored = std::freopen("CONOUT$", "w", stderr);
  static_cast<void>(ignored);
}

}  // namespace tarq::app
