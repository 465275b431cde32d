#include "gui/gotoline.h"

#include <QInputDialog>

#include <algorithm>

#include "gui/busycursor.h"

namespace tarq::gui {
namespace {

std::function<std::optional<int>(QInputDialog&)>& hook() {
  static std::function<std::optional<int>(QInputDialog&)> instance;
  return instance;
}

}  // namespace

std::optional<int> askLineNumber(QWidget* parent, int current, int lines) {
  QInputDialog dialog(parent);
  dialog.setObjectName("GoToLineDialog");
  dialog.setWindowTitle("Go to line");
  dialog.setInputMode(QInputDialog::IntInput);
  lines = std::max(lines, 1);
  dialog.setIntRange(1, lines);
  dialog.setIntValue(std::clamp(current, 1, lines));
  dialog.setLabelText(QString("Line number (1 to %1):").arg(lines));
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

void setLineDialogHook(std::function<std::optional<int>(QInputDialog&)> newHook) { hook() = std::move(newHook); }

}  // namespace tarq::gui
