/*
 * Swallows a key press that would type a printable character while Alt is held without Ctrl. Every
 * other event goes on to the watched object unchanged, and on macOS nothing is swallowed at all.
 */
#include "gui/altkeyfilter.h"

#include <QKeyEvent>

namespace tarq::gui {

bool AltKeyFilter::eventFilter(QObject* watched, QEvent* event) {
#ifndef Q_OS_MACOS
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers held = key->modifiers();
    // Only the text's first character decides: an empty text, or a control character such as
    // Backspace's, counts as typing nothing.
    const bool typesText = !key->text().isEmpty() && key->text().front().isPrint();
    if ((held & Qt::AltModifier) && !(held & Qt::ControlModifier) && typesText) return true;
  }
#endif
  return QObject::eventFilter(watched, event);
}

}  // namespace tarq::gui
