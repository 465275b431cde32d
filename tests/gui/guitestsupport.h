#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QPushButton;
class QTreeView;
class QWidget;
class TForm1;

namespace tarq::gui {
class RawTextEditor;
}

// The record the field and find tests read: C103 (line 3, no finding), c104 (4, one finding),
// C311 (5, two), a comment holding `comment` then a second C103 on line 6 (a duplicate, one
// finding), and `lastField` alone on line 7.
std::string findingsRecord(const std::string& comment, const std::string& lastField);
// Its findings, as a tool tip or a copy shows them.
inline const QString kC104Finding = "c104 is not a known code; did you mean C104?";
inline const QString kC311Findings = "C311 must be blank but holds markup\nC311 holds markup, not one value";
inline const QString kC103Finding = "C103 is given again; the first one is on line 3";
// A record of `count` fields, one a line from line 3 on; every one after the first is a duplicate.
std::string manyFields(int count);

// A new main window, shown and active; null if the platform never showed it.
std::unique_ptr<TForm1> showActiveForm();

// A message box as the user would have seen it.
struct ShownBox {
  QMessageBox::Icon icon;
  QString title;
  QString text;
  QStringList buttons;
  QString defaultButton;  // empty when it has none
};

// Answers every message box and file dialog while it lives, recording what was shown.
class Answerer {
 public:
  Answerer();
  ~Answerer();
  std::vector<ShownBox> boxes;
  // Buttons to press on the next questions (boxes of more than one button), in order; a
  // question with none left is closed unanswered, as its close box would.
  std::vector<QMessageBox::StandardButton> replies;
  QStringList dialogs;  // object names of the dialogs shown
  QStringList answers;  // paths to answer the next dialogs with ("" cancels)
  std::vector<QFileDialog::AcceptMode> modes;
  std::vector<QStringList> filters;
  std::vector<QFileDialog::Options> options;
  QStringList folders;                // the folder each dialog started in
  std::vector<QStringList> selected;  // the files each dialog offered
};

// The part of a window with that objectName and type, found as a test would find it; the
// test run stops with the name if there is none.
QObject* namedPart(const QObject& window, const char* name, const QMetaObject& type);
template <typename T>
T* namedPart(const QObject& window, const char* name) {
  return static_cast<T*>(namedPart(window, name, T::staticMetaObject));
}

// The tree as the user sees it: one line per node, indented two spaces a level, with
// "+" before an expanded node that has children and "-" before a collapsed one.
QStringList visibleRows(const QTreeView& tree);
// Every node's caption, in flat order, whatever is expanded.
QStringList allCaptions(const QTreeView& tree);

// Types text the way an input method does: characters with no key of their own.
void typeText(QWidget* widget, const QString& text);

std::string readBytes(const QString& path);
void writeBytes(const QString& path, const std::string& bytes);

// The fixture of the window's tests: for each test a new window, shown and active, every
// message box and file dialog answered, and a folder of its own for files. A test class
// derives from it; one that needs more before each test declares its own init() slot and
// calls this one's first.
class WindowTest : public QObject {
  Q_OBJECT

 public:
  WindowTest();
  ~WindowTest() override;

 protected:
  std::unique_ptr<Answerer> answer;
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<TForm1> form;

  // The window's parts by their objectNames.
  template <typename T>
  T* part(const char* name) const {
    return namedPart<T>(window(), name);
  }
  tarq::gui::RawTextEditor* memo() const;
  QTreeView* treeView() const;
  QPushButton* button(const char* name) const;
  QAction* action(const char* name) const;

  // Clicks a button with the mouse: the focus moves to it, as a real click does.
  void clickButton(const char* name);
  // Replaces the editor's text with UTF-8 bytes, as an open of a UTF-8 file does.
  void setEditorBytes(const std::string& utf8);
  // That text, then a click on Parse XML.
  void parse(const std::string& utf8);
  // File, Open and File, Save as, their dialog answered with `file`.
  void open(const QString& file);
  void saveAs(const QString& file);
  // Drags a local file over the target (the window itself when none is given) and drops it
  // there; whether the drag was taken. The window opens the file once the drop event is
  // over: dropFile waits for that, sendDrop does not.
  bool dropFile(QWidget* target, const QString& file);
  bool dropFile(const QString& file);
  bool sendDrop(QWidget* target, const QString& file);
  // The window's title as the user reads it (its "[*]" made a mark or nothing).
  QString shownTitle() const;

  // What the parser and Save as get from the editor.
  std::string editorBytes() const;
  // The status bar's count of elements.
  QString count() const;
  // The text of the last message box, or an empty string.
  QString lastBox() const;
  // A file in the test's folder, and one written there with these bytes.
  QString path(const QString& name) const;
  QString fixture(const QString& name, const std::string& bytes);

 protected slots:
  void initTestCase();
  void init();
  void cleanup();

 private:
  const QObject& window() const;
};
