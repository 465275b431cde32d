#include "gui/rawtexteditor.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tarq::gui {

RawTextEditor::RawTextEditor(QWidget* parent) : QsciScintilla(parent) {
  setUtf8(true);
  setEolMode(EolWindows);
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
  setWrapMode(WrapWord);
  // A memo: no margins, no scroll bars, no folding or styling of its own.
  for (int margin = 0; margin < 5; ++margin) setMarginWidth(margin, 0);
  SendScintilla(SCI_SETHSCROLLBAR, 0);
  SendScintilla(SCI_SETVSCROLLBAR, 0);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setCaretLineVisible(false);
  setAcceptDrops(true);
}

bool RawTextEditor::focusNextPrevChild(bool next) {
  // QScintilla keeps Tab for itself while editable; here Tab moves the focus.
  return QWidget::focusNextPrevChild(next);
}

std::string_view RawTextEditor::documentBytes() const {
  const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
  if (length == 0) return {};
  // The editor's own contiguous buffer: no copy, NUL bytes included.
  const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  return std::string_view(data, length);
}

RawTextEditor::RawBytes RawTextEditor::rawBytes() const {
  RawBytes raw;
  if (encoding_ == rawtext::Encoding::Utf8) {
    raw.view_ = documentBytes();
  } else {
    raw.owned_ = rawtext::toRawBytes(documentBytes(), encoding_);
  }
  return raw;
}

void RawTextEditor::setEditorText(rawtext::EditorText text) {
  // Wrapping a long text while it is set is slow; undo would keep a copy of all of it.
  const WrapMode wrap = wrapMode();
  setWrapMode(WrapNone);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0);
  SendScintilla(SCI_CLEARALL);
  if (!text.utf8.empty()) SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.utf8.size()), text.utf8.data());
  SendScintilla(SCI_SETUNDOCOLLECTION, 1);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  encoding_ = text.encoding;
  SendScintilla(SCI_GOTOPOS, 0);
  setWrapMode(wrap);
}

void RawTextEditor::clearText() { setEditorText(rawtext::EditorText{}); }

bool RawTextEditor::isEmptyText() const { return SendScintilla(SCI_GETLENGTH) == 0; }

void RawTextEditor::revealLine(int line) {
  const int index = std::max(line, 1) - 1;
  setCursorPosition(index, 0);
  ensureLineVisible(index);
}

QString droppedLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return QString();
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return QString();
}

void RawTextEditor::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedLocalFile(event->mimeData()).isEmpty()) return event->acceptProposedAction();
  QsciScintilla::dragEnterEvent(event);
}

void RawTextEditor::dragMoveEvent(QDragMoveEvent* event) {
  if (!droppedLocalFile(event->mimeData()).isEmpty()) return event->acceptProposedAction();
  QsciScintilla::dragMoveEvent(event);
}

void RawTextEditor::dropEvent(QDropEvent* event) {
  const QString path = droppedLocalFile(event->mimeData());
  if (path.isEmpty()) return QsciScintilla::dropEvent(event);
  event->acceptProposedAction();
  emit fileDropped(path);
}

}  // namespace tarq::gui
