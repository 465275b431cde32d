#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QTreeView;
class QWidget;
class TForm1;

// A new main window, shown and active; null if the platform never showed it.
std::unique_ptr<TForm1> showActiveForm();

// A message box as the user would have seen it.
struct ShownBox {
  QMessageBox::Icon icon;
  QString title;
  QString text;
  QStringList buttons;
};

// Answers every message box and file dialog while it lives, recording what was shown.
class Answerer {
 public:
  Answerer();
  ~Answerer();
  std::vector<ShownBox> boxes;
  QStringList dialogs;  // object names of the dialogs shown
  QStringList answers;  // paths to answer the next dialogs with ("" cancels)
  std::vector<QFileDialog::AcceptMode> modes;
  std::vector<QStringList> filters;
  std::vector<QFileDialog::Options> options;
};

// The tree as the user sees it: one line per node, indented two spaces a level, with
// "+" before an expanded node that has children and "-" before a collapsed one.
QStringList visibleRows(const QTreeView& tree);
// Every node's caption, in flat order, whatever is expanded.
QStringList allCaptions(const QTreeView& tree);

// Types text the way an input method does: characters with no key of their own.
void typeText(QWidget* widget, const QString& text);

std::string readBytes(const QString& path);
void writeBytes(const QString& path, const std::string& bytes);
