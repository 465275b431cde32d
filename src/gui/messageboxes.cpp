/*
 * Builds, titles and runs the program's message boxes: each public function sets up a
 * QMessageBox's icon, text and buttons, then hands it to present(), which gives it the
 * application's title and plain text and then either passes it to the test hook or runs it
 * modally. The hook is one shared function, so setting it changes every later box until an empty
 * function is set again. Answers are read from the box after present() returns, through
 * clickedButton().
 */
#include "gui/messageboxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "core/messages.h"
#include "gui/altletters.h"
#include "gui/busycursor.h"

namespace tarq::gui {
namespace {

// A function-local static, built on first use, so the hook exists before any box is shown.
std::function<void(QMessageBox&)>& hook() {
  static std::function<void(QMessageBox&)> instance;
  return instance;
}

// Shows a box with its buttons set; the one pressed is its clickedButton().
void present(QMessageBox& box) {
  box.setWindowTitle(QApplication::applicationDisplayName());
  box.setTextFormat(Qt::PlainText);
  // This object lives until present() returns, across both the hook's turn and exec().
  const ArrowWhileAsking arrow;
  if (hook()) {
    hook()(box);
    return;
  }
  box.exec();
}

void run(QMessageBox& box) {
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  present(box);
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

QMessageBox::StandardButton askQuestion(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        QMessageBox::StandardButton escapeButton) {
  QMessageBox box(QMessageBox::Warning, QString(), text, buttons, parent);
  box.setDefaultButton(defaultButton);
  box.setEscapeButton(escapeButton);
  giveAltLetters(box);
  present(box);
  QAbstractButton* pressed = box.clickedButton();
  // A box closed without a button, or a hook that clicked none, leaves no clicked button, so the
  // escape button is the answer.
  return pressed != nullptr ? box.standardButton(pressed) : escapeButton;
}

void setMessageBoxHook(std::function<void(QMessageBox&)> newHook) { hook() = std::move(newHook); }

}  // namespace tarq::gui
