#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace tarq::gui {

// The program's own notices: a modal box centred on the screen, captioned with the
// application title, showing the text and a single OK button, with no icon.
void showPlainMessage(QWidget* parent, const QString& text);

// A failure that left a command: the error icon and OK. A full stop is added when the
// message's last character sorts after ".".
void showErrorBox(QWidget* parent, const std::string& utf8Message);

// A question with the warning icon and these buttons. Returns the button pressed, or the
// escape button when the box is closed without an answer.
QMessageBox::StandardButton askQuestion(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        QMessageBox::StandardButton escapeButton);

// Lets a test answer each box: when set, it gets the box fully built instead of the box
// being run, and answers a question by clicking one of its buttons. Pass an empty function
// to show boxes again.
void setMessageBoxHook(std::function<void(QMessageBox&)> hook);

}  // namespace tarq::gui
