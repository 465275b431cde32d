// The yardstick for start-up: the smallest Qt Widgets program with a main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Minimal Qt Window");
  window.resize(594, 490);
  window.show();
  return application.exec();
}
