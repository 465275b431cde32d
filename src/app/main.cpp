#include <QApplication>

#include <cstdio>
#include <cstring>

#include "app/console.h"
#include "app/quitonsignal.h"
#include "gui/appidentity.h"
#include "gui/frmMain.h"
#include "tarq/version.h"

namespace {

// Kept in step with man/tarq-label-parser.1.in (a test compares their options).
constexpr const char* kUsage =
    "Usage: tarq-label-parser [OPTION]\n"
    "Opens the TARQ Label Parser window. It reads no FILE from its command line: open a\n"
    "record with File > Open, by dropping it on the window or by pasting it into the editor.\n"
    "\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME or -style NAME, are taken as in every Qt program.\n";

// Answers --help and --version before the window system is asked for anything, so both
// work without a display. Returns the exit status, or -1 to start the window.
int answerInformationOption(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      tarq::app::useParentConsole();
      std::fputs(kUsage, stdout);
    } else if (std::strcmp(argv[i], "--version") == 0) {
      tarq::app::useParentConsole();
      std::printf("tarq-label-parser %s\n", tarq::kVersion);
    } else {
      continue;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const int status = answerInformationOption(argc, argv); status >= 0) return status;
  QApplication application(argc, argv);
  tarq::gui::setUpApplication();
  tarq::gui::setUpIdentity();
  tarq::app::quitOnTerminationSignals();
  TForm1 Form1;
  Form1.show();
  return application.exec();
}
