#pragma once

#include <QObject>

namespace tarq::gui {

// Keeps a key pressed with Alt (and without Ctrl) from typing into a widget: Alt with a letter
// is for the menu, and one that is no menu key must not write its letter into the record.
// Alt keys that type nothing (Alt+Backspace, Alt+Shift+arrows) go on to the widget, and
// Ctrl+Alt still types, as Windows reports AltGr. On macOS, where Option is Alt and types
// characters, nothing is held back.
class AltKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tarq::gui
