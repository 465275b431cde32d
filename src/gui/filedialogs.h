#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace tarq::gui {

// The open dialog: filter "XML" (*.xml) alone; the name typed need not exist yet.
// Returns the chosen path, or an empty string when the user cancels.
QString chooseFileToOpen(QWidget* parent);

// The save dialog: filters "XML" (*.xml) and "All Files" (*.*); no extension is added
// and replacing a file is not questioned.
QString chooseFileToSave(QWidget* parent);

// Lets a test answer each dialog: when set, it gets the dialog fully built instead of it
// being run, and returns the chosen path (empty for cancel).
void setFileDialogHook(std::function<QString(QFileDialog&)> hook);

}  // namespace tarq::gui
