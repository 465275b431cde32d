/*
 * Shows a short tool tip where the user is looking: sayWhereLooking picks the focused widget
 * inside the window, or else the window, and lookingPoint picks a point in it, which is mapped to
 * screen coordinates for QToolTip.
 */
#include "gui/notices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QString>
#include <QToolTip>

#include <Qsci/qsciscintilla.h>

namespace tarq::gui {
namespace {

// Where in `widget` its user's eyes are, in its own coordinates.
QPoint lookingPoint(QWidget* widget) {
  if (auto* editor = qobject_cast<QsciScintilla*>(widget)) {
    const long at = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    // Scintilla gives the top of the caret in viewport pixels; adding one line's height puts the
    // tip just under the caret's line.
    const int x = int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0L, at));
    const int y = int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L, at) +
                      editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0L));
    return editor->viewport()->mapTo(editor, QPoint(x, y));
  }
  if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->currentIndex().isValid()) {
    const QRect row = view->visualRect(view->currentIndex());
    if (row.isValid()) return view->viewport()->mapTo(view, row.bottomLeft());
  }
  // No editor caret and no current row with a visible rectangle: the middle of the widget.
  return widget->rect().center();
}

}  // namespace

void sayWhereLooking(QWidget* window, const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  QWidget* widget = focus != nullptr && window->isAncestorOf(focus) ? focus : window;
  QToolTip::showText(widget->mapToGlobal(lookingPoint(widget)), text, widget);
}

}  // namespace tarq::gui
