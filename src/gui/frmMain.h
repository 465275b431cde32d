#pragma once

#include <QMainWindow>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>

#include "core/labeltree.h"
#include "core/parsercontext.h"
#include "core/record.h"
#include "gui/filedialogs.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QSplitter;
class QTreeView;

namespace tarq::gui {
class CompareWindow;
class LabelTreeModel;
class RawTextEditor;
class RecordsPane;
class TreeFilter;

// Sets the application title, "TARQ Label Parser" (the task bar name and every message
// box's caption), and the fonts that stand in for "MS Sans Serif" where it is missing.
// The entry point calls it before it creates the window.
void setUpApplication();
}  // namespace tarq::gui

// The main window: the raw-text editor on the left, the parsed tree on the right, and
// the commands that open, parse, save, clear, expand and collapse. Selecting a field in
// the tree shows where it starts in the editor; the tree's context menu copies. The Find menu
// filters the tree, walks the findings and goes to a line.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `parserContextBound`: how many bytes of text the window's parser context reads before a
  // new one starts (see tarq::ParserContext).
  explicit TForm1(QWidget* parent = nullptr, std::size_t parserContextBound = tarq::ParserContext::kDefaultBound);
  ~TForm1() override;

  // Opens a file into the editor and parses it, as File, Open does after its dialog (with no
  // question about an edited text).
  void openFile(const QString& path);
  // A file named on the command line: opened as File, Open would (an error box if it cannot
  // be), once the window is on the screen.
  void openFileWhenShown(const QString& path);
  // The files and folders named on the command line: one file opens as above; a folder or
  // several give the records list, its first record opened.
  void openWhenShown(const QStringList& paths);
  // Shows the records list of these files and folders and opens its first record.
  void openRecords(const QStringList& filesAndFolders);
  // The window's document, for a look from outside: empty until a parse succeeds, gone once
  // the window has closed.
  std::weak_ptr<const tarq::XmlDocument> document() const { return LabelDocument; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void finishStartUp();
  void buildPanel();
  void buildPanes();
  void buildStatusBar();
  void buildMenu();
  void buildTreeMenu();
  void showParsedText();
  void buildFindMenu();
  void buildCompareMenu();
  void buildRecordsMenu();
  // What the window keeps between runs: taken back when it is made, kept when it closes.
  void restoreKeptState();
  void keepState();
  void noteRecentRecord(const QString& path);
  void showRecentRecords();
  void setFocusOrder();
  void connectCommands();

  // The one funnel every command passes once: it runs under the busy cursor, then a failure
  // that left it, or the parse failure it ended with, is shown in the error box, and the
  // title shows the record as the command left it.
  template <typename Command>
  void runCommand(Command command);
  // The same for a command the user gives; none runs once FormClose has released the document.
  template <typename Command>
  void runWindowCommand(Command command);
  // A parse that came to nothing: a notice for an empty text; else the failed line marked in
  // the editor (the cursor on it) and the failure left for the funnel's error box.
  void showParseFailure(const tarq::Failure& failure);
  // The record on screen: the file last opened or saved in this window, none after Clear.
  // Save as offers its name, and the title shows it.
  void setRecordFile(const QString& path);
  // "NAME[*] - TARQ 2D Label Parser", the mark showing while the text holds unsaved changes.
  void showRecordInTitle();

  void FormCreate();
  void FormClose();
  void buttonParseClick();
  // Shows a parse's tree, or its failure.
  void showRecord(tarq::DecodedRecord record);
  void buttonClearClick();
  void buttonExpandTreeClick();
  void buttonCollapseClick();
  void MenuOpenClick();
  void menuSaveAsClick();
  void mnuExitClick();
  void About1Click();
  // Whether the editor's text may be thrown away: an edited one is asked about first.
  bool mayDiscardText();
  // Save as; whether the text was saved (a failure throws).
  bool saveText();
  // A file given from outside the dialog (dropped, or named on the command line): asked about
  // as File, Open asks, then opened.
  void openGivenFile(const QString& path);
  // Opens a file into the editor and parses it: the body of every open command.
  void loadFile(const QString& path);
  void copyRow();
  void copyValue();
  void copyTable();
  void menuFilterClick();
  void menuNextFindingClick();
  void menuPreviousFindingClick();
  void menuGoToLineClick();
  // Compares a file, as OLD, with the record on screen, in a window of its own.
  void menuCompareWithClick();
  void menuOpenFolderClick();
  // Opens the next (or previous) record of the records list, or says there is none.
  void openNextRecord(bool forward);
  // Selects the next field shown with findings (the previous one if not `forward`), going
  // round at the end; the editor's cursor goes to it.
  void selectFinding(bool forward);
  // Puts the editor's cursor where the selected row's field starts.
  void showFieldInEditor(const QModelIndex& index);
  // Offers each copy only where it has something to copy.
  void updateCopyActions();
  // Shows the road's tree in the tree view, its count in the status bar and its findings in
  // the editor's margin.
  void BuildTree(QTreeView* tree, tarq::LabelTree labels);

  std::size_t parserContextBound_;
  // The window's XML document: created by FormCreate, released by FormClose.
  std::shared_ptr<tarq::XmlDocument> LabelDocument;

  // Each part's objectName is its name here: tests find them by it.
  QFrame* Panel1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* buttonParse = nullptr;
  QPushButton* buttonClear = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* buttonExpandTree = nullptr;
  QPushButton* buttonCollapse = nullptr;
  tarq::gui::RawTextEditor* Memo1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QTreeView* TreeView = nullptr;
  QLabel* StatusNotice = nullptr;
  QLabel* StatusVersion = nullptr;
  QLabel* StatusCount = nullptr;
  QMenu* Op = nullptr;
  QAction* MenuOpen = nullptr;
  QAction* menuSaveAs = nullptr;
  QAction* mnuExit = nullptr;
  QAction* About1 = nullptr;
  QMenu* menuFind = nullptr;
  QAction* menuFilter = nullptr;
  QAction* menuNextFinding = nullptr;
  QAction* menuPreviousFinding = nullptr;
  QAction* menuGoToLine = nullptr;
  QMenu* menuCompare = nullptr;
  QAction* menuCompareWith = nullptr;
  QAction* parseKey = nullptr;  // F5
  QMenu* menuRecords = nullptr;
  QAction* menuOpenFolder = nullptr;
  QAction* menuNextRecord = nullptr;
  QAction* menuPreviousRecord = nullptr;
  QMenu* menuRecentRecords = nullptr;
  // The tree's context menu; Copy is also Ctrl+C while the tree has the focus.
  QAction* copyAction = nullptr;
  QAction* copyValueAction = nullptr;
  QAction* copyTableAction = nullptr;

  tarq::gui::LabelTreeModel* treeModel_ = nullptr;
  tarq::gui::FileDialogs fileDialogs_;
  QString fileToOpen_;  // named on the command line, opened once the window shows
  QString recordFile_;  // see setRecordFile
  // A parse failure a command ended with, shown by the funnel once the busy cursor is gone.
  std::optional<tarq::Failure> failureToShow_;
  tarq::gui::TreeFilter* treeFilter_ = nullptr;
  tarq::gui::CompareWindow* compareWindow_ = nullptr;  // made when first asked for
  tarq::gui::RecordsPane* recordsPane_ = nullptr;
  QStringList recordsToOpen_;  // named on the command line, listed once the window shows
  QStringList recentRecords_;  // the latest first
  bool startUpFinished_ = false;
  bool parsedTextChanged_ = true;  // the editor's text is no longer the one the tree shows
};
