#include <QApplication>

#include "gui/frmMain.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  tarq::gui::setUpApplication();
  TForm1 Form1;
  Form1.show();
  return application.exec();
}
