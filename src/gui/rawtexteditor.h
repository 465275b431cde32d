#pragma once

#include <Qsci/qsciscintilla.h>

#include <string_view>

class QHelpEvent;

#include "core/record.h"
#include "gui/editorcolouring.h"
#include "gui/editordocument.h"
#include "gui/editorlinenumbers.h"
#include "gui/editormarks.h"
#include "rawtext/editortext.h"

namespace tarq::gui {

class FileDrops;

// The raw-text editor. Its document is bytes: the file's text after the line-break rule,
// shown as UTF-8 (other encodings are decoded for display and encoded back on the way
// out). Every line break is CR LF; Return breaks the line, Tab moves the focus, and a key
// with Alt (and no Ctrl) types nothing. The lines are numbered, and a narrow margin marks the
// lines the last parse pointed at, each mark with its tool tip. Each of its jobs is a part of
// its own: the document, the colouring, the line numbers, the marks and the file drops.
class RawTextEditor : public QsciScintilla {
  Q_OBJECT

 public:
  explicit RawTextEditor(QWidget* parent = nullptr);
  ~RawTextEditor() override;

  // The font of the whole text is the widget's own: a change reaches every style of the
  // colouring through changeEvent. (QsciScintilla::setFont does nothing while coloured.)
  using QWidget::setFont;
  // Whether the text is coloured as XML: any text of kMarkedTextLimit at most, from the first
  // text set or startColouring() on. The window starts the colouring once it is on the screen.
  bool isColoured() const { return colouring_.isOn(); }
  void startColouring();

  using RawBytes = EditorDocument::RawBytes;
  RawBytes rawBytes() const { return document_.rawBytes(); }
  // The text as the road to the tree takes it: a view of the document and its encoding.
  RecordText recordText() const { return {document_.bytes(), document_.encoding()}; }

  // Replaces the whole text (NUL bytes included) with no undo history.
  void setEditorText(const rawtext::EditorText& text);
  // Empties the text; typed text is UTF-8 again.
  void clearText();
  bool isEmptyText() const { return document_.isEmpty(); }
  // Puts the cursor at the start of a 1-based line and scrolls it into view.
  void revealLine(int line);
  // Puts the cursor on a 1-based line and column (in characters) and scrolls it into view,
  // leaving the keyboard focus where it is. A line or column past the end of the text stops
  // at that end; an unknown position ({0, 0}) does nothing.
  void showPosition(TextPosition position);

  // The marks of a parse, until the next one: the line where it failed (which is also
  // revealed), its reason the mark's tool tip, or each line where a field with findings starts
  // (in a text of kMarkedTextLimit at most), or none. Each call replaces the marks of the one
  // before.
  void markFailedLine(int line, const QString& reason = QString());
  void markFindings(const LabelTree& tree) { marks_.showFindings(tree, document_.isSmall()); }
  void clearMarks() { marks_.clear(); }
  // The marks on a 0-based line: failure and findings.
  bool hasFailureMark(int line) const { return marks_.hasFailure(line); }
  bool hasFindingsMark(int line) const { return marks_.hasFindings(line); }
  // The tool tip of the marks on a 0-based line: empty for none.
  QString markToolTip(int line) const { return marks_.toolTip(line); }

 signals:
  // A local file was dropped on the editor: the window opens it.
  void fileDropped(const QString& path);

 protected:
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // Declared first, destroyed last: the editor's own document is back before it goes.
  EditorDocument document_;
  EditorColouring colouring_;
  EditorMarks marks_;
  EditorLineNumbers lineNumbers_;
  FileDrops* drops_;  // a child of the editor

  // The document line shown at a height in the viewport; -1 below the last.
  int lineAtHeight(int y) const;
  bool showMarkToolTip(QHelpEvent& event);
};

}  // namespace tarq::gui
