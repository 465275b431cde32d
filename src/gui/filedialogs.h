#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace tarq::gui {

// The window's open and save dialogs. Both start in the folder last used (at first the
// current folder, or the one the window kept from its last run), and the save dialog offers
// the name of the file last opened.
class FileDialogs {
 public:
  // The open dialog: filter "XML" (*.xml) alone; the name typed need not exist yet.
  // Returns the chosen path, or an empty string when the user cancels.
  QString chooseFileToOpen(QWidget* parent);

  // The save dialog: filters "XML" (*.xml) and "All Files" (*.*); no extension is added
  // and replacing a file is not questioned.
  QString chooseFileToSave(QWidget* parent);

  // A folder of records, starting where the other dialogs do. Empty when the user cancels.
  QString chooseFolder(QWidget* parent);

  // A file opened some other way (dropped, or named on the command line): its folder and name
  // are the ones the dialogs offer next.
  void noteOpened(const QString& path);

  // The folder the dialogs start in next; empty for the current folder.
  QString folder() const { return folder_; }
  void setFolder(const QString& folder) { folder_ = folder; }

 private:
  QString startFolder() const;

  QString folder_;
  QString openedName_;
};

// Lets a test answer each dialog: when set, it gets the dialog fully built instead of it
// being run, and returns the chosen path (empty for cancel).
void setFileDialogHook(std::function<QString(QFileDialog&)> hook);

}  // namespace tarq::gui
