#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <string>

#include "core/compare.h"
#include "core/record.h"
#include "gui/filedialogs.h"
#include "rawtext/editortext.h"

class QAction;
class QCheckBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

namespace tarq::gui {

class CompareTableModel;
class RawTextEditor;

// The comparison of a record file, as OLD, with the record on screen, as NEW (or the other
// way round after Swap): a table of code, description, old value, new value, change and the
// findings introduced or resolved, changes only unless "Show every field" is checked. Selecting
// a row puts the editor's cursor on the field. It compares the two texts as they were when it
// was made; Compare again (F5) makes it anew.
class CompareWindow : public QWidget {
  Q_OBJECT

 public:
  // `dialogs`: the main window's, whose folder the file dialog starts in; they are not changed.
  CompareWindow(RawTextEditor& editor, const FileDialogs& dialogs, QWidget* parent);
  ~CompareWindow() override;

  // Asks for a file and compares it with the record on screen; a cancel changes nothing.
  void compareWithChosenFile();
  // Compares the file with the record on screen, and shows the window. A file that cannot be
  // read gets the error box, and the comparison shown stays.
  void compareWithFile(const QString& path);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildParts();
  // Reads and decodes the file and the editor's text again, and shows what changed.
  void compareAgain();
  // Reads and decodes the file; a file that cannot be read gets the error box, and false.
  bool readFile();
  // Decodes the editor's text as it is now and compares it with the file's.
  void compareEditor();
  // Compares the records held, the editor's on the side Swap puts it.
  void showComparison();
  void swapSides();
  void selectChange(bool forward);
  void showFieldInEditor(const QModelIndex& index);
  void copyTable();
  void updateTitle();

  RawTextEditor& editor_;
  const FileDialogs& dialogs_;
  QString path_;  // the file compared with the record on screen
  bool editorIsOld_ = false;

  // The two texts as they were when the comparison was made, and their records.
  std::string editorText_;
  rawtext::EditorText fileText_;
  DecodedRecord editorRecord_;
  DecodedRecord fileRecord_;
  std::optional<RecordComparison> comparison_;

  QCheckBox* showAll_ = nullptr;
  QPushButton* swap_ = nullptr;
  QPushButton* again_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QAction* next_ = nullptr;
  QAction* previous_ = nullptr;
  QAction* copy_ = nullptr;
  CompareTableModel* model_ = nullptr;
};

}  // namespace tarq::gui
