#include "gui/rawtexteditor.h"

#include <QEvent>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

#include "gui/altkeyfilter.h"
#include "gui/filedrops.h"

namespace tarq::gui {

RawTextEditor::RawTextEditor(QWidget* parent)
    : QsciScintilla(parent),
      document_(*this),
      colouring_(*this),
      marks_(*this),
      lineNumbers_(*this),
      drops_(new FileDrops(*this)) {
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
  installEventFilter(new AltKeyFilter(this));
  connect(this, &QsciScintilla::linesChanged, this, [this] { lineNumbers_.fit(); });
}

RawTextEditor::~RawTextEditor() = default;

void RawTextEditor::changeEvent(QEvent* event) {
  QsciScintilla::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  colouring_.useFont(font());
  lineNumbers_.fit(true);
}

bool RawTextEditor::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && showMarkToolTip(static_cast<QHelpEvent&>(*event))) return true;
  return QsciScintilla::viewportEvent(event);
}

int RawTextEditor::lineAtHeight(int y) const {
  const long height = SendScintilla(SCI_TEXTHEIGHT, 0L);
  if (height <= 0 || y < 0) return -1;
  const long shown = SendScintilla(SCI_GETFIRSTVISIBLELINE) + y / height;
  const long last = SendScintilla(SCI_GETLINECOUNT) - 1;
  if (shown >= SendScintilla(SCI_VISIBLEFROMDOCLINE, last) + SendScintilla(SCI_WRAPCOUNT, last)) return -1;
  return int(SendScintilla(SCI_DOCLINEFROMVISIBLE, shown));
}

bool RawTextEditor::showMarkToolTip(QHelpEvent& event) {
  int margins = 0;
  for (int margin = 0; margin < 5; ++margin) margins += marginWidth(margin);
  if (event.pos().x() >= margins) return false;  // the text's own
  const QString text = marks_.toolTip(lineAtHeight(event.pos().y()));
  if (text.isEmpty()) {
    QToolTip::hideText();
    event.ignore();
    return true;
  }
  // Rich text made from the plain text: a reason may quote markup.
  QToolTip::showText(event.globalPos(), Qt::convertFromPlainText(text), viewport());
  return true;
}

void RawTextEditor::startColouring() { colouring_.start(document_.isSmall()); }

bool RawTextEditor::focusNextPrevChild(bool next) {
  // QScintilla keeps Tab for itself while editable; here Tab moves the focus.
  return QWidget::focusNextPrevChild(next);
}

void RawTextEditor::setEditorText(const rawtext::EditorText& text) {
  document_.setText(text, [this](bool small) { colouring_.set(small); });
  lineNumbers_.fit(true);  // a new document, and the colouring may have set the fonts again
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
    // Counted in characters. Scintilla answers 0 for a count that runs past the end of the
    // text, which on the first line is its start too: a column past the end is the line's end.
    const long offset = long(std::max<std::uint32_t>(position.column, 1)) - 1;
    at = offset == 0 ? start : SendScintilla(SCI_POSITIONRELATIVE, start, offset);
    if (at <= start && offset > 0) at = end;
    if (at > end) at = end;
  }
  SendScintilla(SCI_GOTOPOS, at);
  ensureLineVisible(int(SendScintilla(SCI_LINEFROMPOSITION, at)));
}

void RawTextEditor::markFailedLine(int line, const QString& reason) {
  revealLine(line);
  marks_.showFailure(line, reason);
}

}  // namespace tarq::gui
