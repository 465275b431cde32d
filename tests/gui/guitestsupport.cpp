/*
 * Shared helpers for the window tests. They cover record texts with known findings, an Answerer
 * that hooks every message box and file dialog, walkers that render a QTreeView as lines of text,
 * raw file reads and writes, and the WindowTest fixture. init builds the Answerer, a temporary
 * folder and a shown, active main window, in that order. cleanup destroys the window first, while
 * the hooks still answer. Helpers such as open and saveAs queue a path in the Answerer before
 * triggering the menu action, so the dialog hook can return it.
 */
#include "guitestsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include "gui/filedialogs.h"
#include "gui/frmMain.h"
#include "gui/messageboxes.h"
#include "gui/rawtexteditor.h"
#include "testsettings.h"

std::string findingsRecord(const std::string& comment, const std::string& lastField) {
  return "<?xml version=\"1.0\"?>\r\n"
         "<label>\r\n"
         "  <C103>F1</C103>\r\n"
         "  <c104>2024</c104>\r\n"
         "  <C311><a/></C311>\r\n"
         "  <!-- " +
         comment + " --><C103>F2</C103>\r\n  " + lastField + "\r\n</label>";
}

std::string manyFields(int count) {
  std::string text = "<?xml version=\"1.0\"?>\r\n<label>\r\n";
  for (int i = 0; i < count; ++i) text += "  <C103>" + std::to_string(i) + "</C103>\r\n";
  return text + "</label>";
}

Answerer::Answerer() {
  // Every box is recorded. Only a box with more than one button takes the front reply, so a
  // one-button box never uses one up. If the box lacks the reply's button, the reply is dropped
  // and nothing is clicked.
  tarq::gui::setMessageBoxHook([this](QMessageBox& box) {
    QStringList buttons;
    for (QAbstractButton* b : box.buttons()) buttons << b->text();
    const QString defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
    boxes.push_back({box.icon(), box.windowTitle(), box.text(), buttons, defaultButton});
    if (box.buttons().size() > 1 && !replies.empty()) {
      QAbstractButton* reply = box.button(replies.front());
      replies.erase(replies.begin());
      if (reply) reply->click();
    }
  });
  // Each dialog adds one entry to every list, so entry i of dialogs, modes, filters, options,
  // folders and selected describes the same dialog. Answers are taken from the front, and an empty
  // queue returns an empty string.
  tarq::gui::setFileDialogHook([this](QFileDialog& dialog) {
    dialogs << dialog.objectName();
    modes.push_back(dialog.acceptMode());
    filters.push_back(dialog.nameFilters());
    options.push_back(dialog.options());
    folders << dialog.directory().absolutePath();
    selected.push_back(dialog.selectedFiles());
    return answers.isEmpty() ? QString() : answers.takeFirst();
  });
}

Answerer::~Answerer() {
  // Empty hooks stop later boxes and dialogs from calling lambdas that captured this destroyed
  // Answerer.
  tarq::gui::setMessageBoxHook({});
  tarq::gui::setFileDialogHook({});
}

namespace {

// Depth first, column 0 only. Collapsed children are visited only when onlyVisible is false. For
// an expanded root with one leaf child this gives "+label" and then "   C103": two spaces for
// level 1, then a space for the leaf.
void walk(const QTreeView& tree, const QModelIndex& parent, int level, bool onlyVisible, QStringList& out) {
  const QAbstractItemModel* model = tree.model();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    const bool hasChildren = model->hasChildren(index);
    const bool expanded = tree.isExpanded(index);
    const QString mark = !onlyVisible ? QString() : !hasChildren ? QString(" ") : expanded ? "+" : "-";
    out << QString(level * 2, ' ') + mark + index.data().toString();
    if (hasChildren && (expanded || !onlyVisible)) walk(tree, index, level + 1, onlyVisible, out);
  }
}

}  // namespace

QStringList visibleRows(const QTreeView& tree) {
  QStringList rows;
  walk(tree, QModelIndex(), 0, true, rows);
  return rows;
}

QStringList allCaptions(const QTreeView& tree) {
  QStringList rows;
  walk(tree, QModelIndex(), 0, false, rows);
  // With no marks, trimming leaves the bare caption, indentation removed.
  for (QString& r : rows) r = r.trimmed();
  return rows;
}

std::string readBytes(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as "<cannot read>", so a failing comparison shows why.
  if (!f.open(QIODevice::ReadOnly)) return "<cannot read>";
  const QByteArray data = f.readAll();
  return std::string(data.constData(), std::size_t(data.size()));
}

void writeBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  // The file is created or truncated. If it cannot be opened, nothing is written and nothing is
  // reported.
  if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), qint64(bytes.size()));
}

std::unique_ptr<TForm1> showActiveForm() {
  auto form = std::make_unique<TForm1>();
  form->show();
  // Either wait timing out returns null, which init's QVERIFY turns into a failed test.
  if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
  return form;
}

void typeText(QWidget* widget, const QString& text) {
  // Key_unknown carrying text sends a key event with no key, only the characters.
  QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

QObject* namedPart(const QObject& window, const char* name, const QMetaObject& type) {
  for (QObject* child : window.findChildren<QObject*>(name)) {
    // cast is non-null when the child is of the type or derives from it, so the first such child
    // with the name wins. qFatal otherwise ends the whole run.
    if (type.cast(child) != nullptr) return child;
  }
  qFatal("The window has no %s named %s", type.className(), name);
}

WindowTest::WindowTest() = default;

WindowTest::~WindowTest() = default;

void WindowTest::initTestCase() {
  tarq::gui::setUpApplication();
  useTestSettings();
}

void WindowTest::init() {
  clearTestSettings();
  // The Answerer exists before the window is built, so anything the new window shows is already
  // answered.
  answer = std::make_unique<Answerer>();
  dir = std::make_unique<QTemporaryDir>();
  form = showActiveForm();
  QVERIFY(form);
}

void WindowTest::cleanup() {
  // The window goes first, so boxes it raises while being destroyed still reach the Answerer's
  // hooks.
  form.reset();
  answer.reset();
  dir.reset();
}

const QObject& WindowTest::window() const { return *form; }

tarq::gui::RawTextEditor* WindowTest::memo() const { return part<tarq::gui::RawTextEditor>("Memo1"); }

QTreeView* WindowTest::treeView() const { return part<QTreeView>("TreeView"); }

QPushButton* WindowTest::button(const char* name) const { return part<QPushButton>(name); }

QAction* WindowTest::action(const char* name) const { return part<QAction>(name); }

void WindowTest::clickButton(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

void WindowTest::setEditorBytes(const std::string& utf8) {
  memo()->setEditorText(tarq::rawtext::EditorText{utf8, tarq::rawtext::Encoding::Utf8});
}

void WindowTest::parse(const std::string& utf8) {
  setEditorBytes(utf8);
  clickButton("buttonParse");
}

void WindowTest::open(const QString& file) {
  // The path is queued before the trigger, because the dialog hook runs during it.
  answer->answers << file;
  action("MenuOpen")->trigger();
}

void WindowTest::saveAs(const QString& file) {
  answer->answers << file;
  action("menuSaveAs")->trigger();
}

bool WindowTest::sendDrop(QWidget* target, const QString& file) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(file)});
  // The drop is sent even when the enter event was refused. Only the enter's acceptance is
  // returned.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return enter.isAccepted();
}

bool WindowTest::dropFile(QWidget* target, const QString& file) {
  const bool taken = sendDrop(target, file);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);  // the open the drop left queued
  return taken;
}

bool WindowTest::dropFile(const QString& file) { return dropFile(form.get(), file); }

QString WindowTest::shownTitle() const { return form->windowHandle()->title(); }

std::string WindowTest::editorBytes() const { return std::string(memo()->rawBytes().bytes()); }

QString WindowTest::count() const { return part<QLabel>("StatusCount")->text(); }

QString WindowTest::lastBox() const { return answer->boxes.empty() ? QString() : answer->boxes.back().text; }

QString WindowTest::path(const QString& name) const { return dir->filePath(name); }

QString WindowTest::fixture(const QString& name, const std::string& bytes) {
  writeBytes(path(name), bytes);
  // The path is returned whether or not the write succeeded.
  return path(name);
}
