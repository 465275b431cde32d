// Saves a picture of one X window, by its id, as PNG: the part of screenshot-records.sh that
// ImageMagick's import does in screenshot.sh, for a machine that has Qt but not ImageMagick.
//   grabwindow WINDOW-ID OUTPUT.png
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: grabwindow WINDOW-ID OUTPUT.png\n");
    return 2;
  }
  const WId window = QString::fromLatin1(argv[1]).toULongLong(nullptr, 0);
  const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
  return !picture.isNull() && picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
