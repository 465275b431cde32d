#include "gui/appidentity.h"

#include <QApplication>
#include <QPixmap>
#include <QString>

#include "tarq/version.h"

namespace tarq::gui {

namespace {

// Pictures rather than files: a file's icon first has Qt look through its icon engine
// plugins for one that reads its kind, start-up time spent on a PNG.
QIcon smallIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(QStringLiteral(":/icons/icon-48.png")));
  return icon;
}

}  // namespace

QIcon applicationIcon() {
  QIcon icon = smallIcon();
  icon.addPixmap(QPixmap(QStringLiteral(":/icons/icon-256.png")));
  return icon;
}

void completeWindowIcon() {
  if (QApplication::windowIcon().availableSizes().size() < 2) QApplication::setWindowIcon(applicationIcon());
}

void setUpIdentity() {
  QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
  QApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
  QApplication::setWindowIcon(smallIcon());
}

}  // namespace tarq::gui
