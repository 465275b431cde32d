#include "gui/appidentity.h"

#include <QApplication>
#include <QString>

#include "tarq/version.h"

namespace tarq::gui {

QIcon applicationIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/icon-48.png"));
  icon.addFile(QStringLiteral(":/icons/icon-256.png"));
  return icon;
}

void setUpIdentity() {
  QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
  QApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
  QApplication::setWindowIcon(applicationIcon());
}

}  // namespace tarq::gui
