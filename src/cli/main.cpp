// tarq-label-dump: prints, for each record file, what the window shows after File > Open: the
// label tree and its element count, or the message that reports why there is none.

#include <QString>
#include <QtGlobal>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "cli/commandline.h"
#endif

#include "cli/compare.h"
#include "cli/dump.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // Every byte written as on other systems: no CR before each LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  tarq::cli::WideCommandLine commandLine;
  argc = commandLine.argc();
  argv = commandLine.argv();
#endif
  // Qt's own diagnostics (a warning for an empty file name, say) would mix with the program's
  // output; every failure reaches the user through the message it causes.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // A command of its own (a comparison) is chosen here.
  if (tarq::cli::asksForComparison(argc, argv)) return tarq::cli::runComparison(argc, argv);
  return tarq::cli::runLabelDump(argc, argv);
}
