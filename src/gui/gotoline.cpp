#include "gui/gotoline.h"

#include <QInputDialog>

#include <algorithm>
#include <limits>

#include "gui/busycursor.h"
#include "gui/messageboxes.h"

namespace tarq::gui {
namespace {

std::function<std::optional<int>(QInputDialog&)>& hook() {
  static std::function<std::optional<int>(QInputDialog&)> instance;
  return instance;
}

}  // namespace

namespace {

std::optional<int> ask(QInputDialog& dialog) {
  const ArrowWhileAsking arrow;
  if (hook()) {
    const std::optional<int> typed = hook()(dialog);
    if (!typed) return std::nullopt;
    dialog.setIntValue(*typed);
    return dialog.intValue();
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.intValue();
}

}  // namespace

std::optional<int> askLineNumber(QWidget* parent, int current, int lines) {
  QInputDialog dialog(parent);
  dialog.setObjectName("GoToLineDialog");
  dialog.setWindowTitle("Go to line");
  dialog.setInputMode(QInputDialog::IntInput);
  lines = std::max(lines, 1);
  // Any number may be typed: one past the last line is refused with a word, where a range
  // of the text's lines would silently keep a shorter one.
  dialog.setIntRange(1, std::numeric_limits<int>::max());
  dialog.setIntValue(std::clamp(current, 1, lines));
  dialog.setLabelText(QString("Line number (1 to %1):").arg(lines));
  const std::optional<int> chosen = ask(dialog);
  if (!chosen || *chosen <= lines) return chosen;
  showPlainMessage(
      parent,
      QString("There is no line %1: the text has %2 %3.").arg(*chosen).arg(lines).arg(lines == 1 ? "line" : "lines"));
  return std::nullopt;
}

void setLineDialogHook(std::function<std::optional<int>(QInputDialog&)> newHook) { hook() = std::move(newHook); }

}  // namespace tarq::gui
