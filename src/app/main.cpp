#include <QApplication>

#include "app/commandline.h"
#include "app/quitonsignal.h"
#include "files/commandline.h"
#include "gui/appidentity.h"
#include "gui/frmMain.h"

int main(int argc, char* argv[]) {
#ifdef _WIN32
  tarq::files::WideCommandLine commandLine;  // every file name, not only the ANSI code page's
  argc = commandLine.argc();
  argv = commandLine.argv();
#endif
  if (const int status = tarq::app::answerInformationOption(argc, argv); status >= 0) return status;
  // Qt takes its options out of the words it is given, and only out of those before "--".
  int qtWords = tarq::app::wordsBeforeFileNames(argc, argv);
  QStringList fileNames;
  for (int i = qtWords + 1; i < argc; ++i) fileNames << tarq::files::fileNameOfArgument(argv[i]);
  QApplication application(qtWords, argv);
  // The words Qt left, read from argv itself: QApplication::arguments() decodes them anew.
  QStringList options;
  for (int i = 1; i < qtWords; ++i) options << tarq::files::fileNameOfArgument(argv[i]);
  const tarq::app::WindowArguments arguments = tarq::app::readWindowArguments(options, fileNames);
  if (!arguments.error.isEmpty()) return tarq::app::reportUsageError(arguments.error);
  tarq::gui::setUpApplication();
  tarq::gui::setUpIdentity();
  tarq::app::quitOnTerminationSignals();
  TForm1 Form1;
  if (!arguments.files.isEmpty()) Form1.openWhenShown(arguments.files);
  Form1.show();
  return application.exec();
}
