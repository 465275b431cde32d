#pragma once

class QString;
class QWidget;

namespace tarq::gui {

// A short word to the user where they are looking: a tip beside the cursor of the widget with
// the keyboard focus (the editor's cursor, a view's current row), or over `window` when none
// in it has the focus. No sound, no box to close.
void sayWhereLooking(QWidget* window, const QString& text);

}  // namespace tarq::gui
