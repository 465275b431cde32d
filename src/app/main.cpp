#include <QApplication>

#include "app/commandline.h"
#include "app/quitonsignal.h"
#include "gui/appidentity.h"
#include "gui/frmMain.h"

int main(int argc, char* argv[]) {
  if (const int status = tarq::app::answerInformationOption(argc, argv); status >= 0) return status;
  // Qt takes its options out of the words it is given, and only out of those before "--".
  int qtWords = tarq::app::wordsBeforeFileNames(argc, argv);
  QStringList fileNames;
  for (int i = qtWords + 1; i < argc; ++i) fileNames << QString::fromLocal8Bit(argv[i]);
  QApplication application(qtWords, argv);
  const tarq::app::WindowArguments arguments =
      tarq::app::readWindowArguments(QApplication::arguments().mid(1), fileNames);
  if (!arguments.error.isEmpty()) return tarq::app::reportUsageError(arguments.error);
  tarq::gui::setUpApplication();
  tarq::gui::setUpIdentity();
  tarq::app::quitOnTerminationSignals();
  TForm1 Form1;
  if (!arguments.files.isEmpty()) Form1.openWhenShown(arguments.files);
  Form1.show();
  return application.exec();
}
