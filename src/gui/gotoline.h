#pragma once

#include <functional>
#include <optional>

class QInputDialog;
class QWidget;

namespace tarq::gui {

// The Go to line dialog: a line number from 1 to `lines`, `current` to begin with. Returns
// the line chosen, or none when the user cancels; a number past `lines` is refused with a
// notice, and gives none.
std::optional<int> askLineNumber(QWidget* parent, int current, int lines);

// Lets a test answer the dialog: when set, it gets the dialog fully built instead of it being
// run, and returns the line typed (none for cancel).
void setLineDialogHook(std::function<std::optional<int>(QInputDialog&)> hook);

}  // namespace tarq::gui
