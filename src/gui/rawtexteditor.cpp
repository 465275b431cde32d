#include "gui/rawtexteditor.h"

#include <QEvent>

#include <algorithm>

#include "gui/filedrops.h"

namespace tarq::gui {

RawTextEditor::RawTextEditor(QWidget* parent)
    : QsciScintilla(parent), document_(*this), colouring_(*this), marks_(*this), drops_(new FileDrops(*this)) {
  setUtf8(true);
  setEolMode(EolWindows);
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
  setWrapMode(WrapWord);
  // A memo: no scroll bars.
  SendScintilla(SCI_SETHSCROLLBAR, 0);
  SendScintilla(SCI_SETVSCROLLBAR, 0);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setCaretLineVisible(false);
  setAcceptDrops(true);
  connect(drops_, &FileDrops::fileDropped, this, &RawTextEditor::fileDropped);
}

RawTextEditor::~RawTextEditor() = default;

void RawTextEditor::changeEvent(QEvent* event) {
  QsciScintilla::changeEvent(event);
  if (event->type() == QEvent::FontChange) colouring_.useFont(font());
}

void RawTextEditor::startColouring() { colouring_.start(document_.isSmall()); }

bool RawTextEditor::focusNextPrevChild(bool next) {
  // QScintilla keeps Tab for itself while editable; here Tab moves the focus.
  return QWidget::focusNextPrevChild(next);
}

void RawTextEditor::setEditorText(const rawtext::EditorText& text) {
  document_.setText(text, [this](bool small) { colouring_.set(small); });
}

void RawTextEditor::clearText() { setEditorText(rawtext::EditorText{}); }

void RawTextEditor::revealLine(int line) {
  const int index = std::max(line, 1) - 1;
  setCursorPosition(index, 0);
  ensureLineVisible(index);
}

void RawTextEditor::showPosition(TextPosition position) {
  if (position.line == 0) return;
  long at = SendScintilla(SCI_GETLENGTH);
  const long line = long(position.line) - 1;
  if (line < SendScintilla(SCI_GETLINECOUNT)) {
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    // Counted in characters; 0 when the count runs past the end of the text.
    at = SendScintilla(SCI_POSITIONRELATIVE, start, long(std::max<std::uint32_t>(position.column, 1)) - 1);
    if (at < start || at > end) at = end;
  }
  SendScintilla(SCI_GOTOPOS, at);
  ensureLineVisible(int(SendScintilla(SCI_LINEFROMPOSITION, at)));
}

void RawTextEditor::markFailedLine(int line) {
  revealLine(line);
  marks_.showFailure(line);
}

}  // namespace tarq::gui
