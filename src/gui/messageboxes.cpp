#include "gui/messageboxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "core/messages.h"
#include "gui/busycursor.h"

namespace tarq::gui {
namespace {

std::function<void(QMessageBox&)>& hook() {
  static std::function<void(QMessageBox&)> instance;
  return instance;
}

void run(QMessageBox& box) {
  box.setWindowTitle(QApplication::applicationDisplayName());
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  const ArrowWhileAsking arrow;
  if (hook()) {
    hook()(box);
    return;
  }
  box.exec();
}

}  // namespace

void showPlainMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.adjustSize();
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    QRect frame = box.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    box.move(frame.topLeft());
  }
  run(box);
}

void showErrorBox(QWidget* parent, const std::string& utf8Message) {
  const std::string text = withClosingFullStop(utf8Message);
  QMessageBox box(QMessageBox::Critical, QString(), QString::fromUtf8(text.data(), qsizetype(text.size())),
                  QMessageBox::Ok, parent);
  run(box);
}

void setMessageBoxHook(std::function<void(QMessageBox&)> newHook) { hook() = std::move(newHook); }

}  // namespace tarq::gui
