#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace tarq::gui {

// The window's open and save dialogs. Both start in the folder last used (at first the
// current folder, or the one the window kept from its last run).
class FileDialogs {
 public:
  // The open dialog: filter "XML" (*.xml) alone; the name typed need not exist yet.
  // Returns the chosen path, or an empty string when the user cancels.
  QString chooseFileToOpen(QWidget* parent);

  // The save dialog: filters "XML" (*.xml) and "All Files" (*.*), no extension added,
  // offering the name of `offered` (the record on screen; none when empty). A file that
  // exists is replaced only once the user says so: "NAME already exists. Do you want to
  // replace it?", No being the default; No shows the dialog again, at the name chosen.
  QString chooseFileToSave(QWidget* parent, const QString& offered);

  // A file opened or saved: its folder is the one the dialogs start in next.
  void noteUsed(const QString& path);

  // A folder of records, starting where the other dialogs do. Empty when the user cancels.
  QString chooseFolder(QWidget* parent);

  // The folder the dialogs start in next; empty for the current folder.
  QString folder() const { return folder_; }
  void setFolder(const QString& folder) { folder_ = folder; }

 private:
  QString startFolder() const;

  QString folder_;
};

// Lets a test answer each dialog: when set, it gets the dialog fully built instead of it
// being run, and returns the chosen path (empty for cancel).
void setFileDialogHook(std::function<QString(QFileDialog&)> hook);

}  // namespace tarq::gui
