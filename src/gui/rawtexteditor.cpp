#include "gui/rawtexteditor.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

#include <algorithm>

#include "gui/xmllexer.h"

namespace tarq::gui {
namespace {

// Texts up to this size are coloured and have the lines with findings marked. A larger one
// is shown plain, without the style byte a coloured text keeps for every character, and has
// only a failure marked: once one line is marked Scintilla keeps a pointer for every line
// and about 64 bytes for each marked one. On a record of a million fields, where nearly
// every line has a finding, colouring and marks would cost some 100 MB and a second more to
// open, where the window is to take no more memory than xmllint does. 4 MB is about 150,000
// fields.
constexpr long kMarkedTextLimit = 4L << 20;

// The one margin: a narrow strip, always there so the text never moves when marks come
// and go, in the text's own background colour.
constexpr int kMarkMargin = 1;
constexpr int kMarkMarginWidth = 14;
constexpr int kMarkSize = 12;
constexpr int kFailureMark = 0;
constexpr int kFindingsMark = 1;

}  // namespace

RawTextEditor::RawTextEditor(QWidget* parent) : QsciScintilla(parent) {
  setUtf8(true);
  setEolMode(EolWindows);
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
  setWrapMode(WrapWord);
  xmlLexer_ = new XmlLexer(this);
  setFont(font());
  // A memo: no scroll bars, no folding, no margin but the marks'.
  for (int margin = 0; margin < 5; ++margin) setMarginWidth(margin, 0);
  setMarginType(kMarkMargin, SymbolMarginDefaultBackgroundColor);
  setMarginMarkerMask(kMarkMargin, (1 << kFailureMark) | (1 << kFindingsMark));
  setMarginWidth(kMarkMargin, kMarkMarginWidth);
  SendScintilla(SCI_SETHSCROLLBAR, 0);
  SendScintilla(SCI_SETVSCROLLBAR, 0);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setCaretLineVisible(false);
  setAcceptDrops(true);
}

void RawTextEditor::setFont(const QFont& font) {
  // Every style of the colouring takes the editor's font, so the text keeps its size.
  xmlLexer_->setDefaultFont(font);
  xmlLexer_->setFont(font);
  QsciScintilla::setFont(font);  // the plain text's font: no effect while the text is coloured
  QWidget::setFont(font);
}

void RawTextEditor::setColouring(bool on) {
  if (on == isColoured()) return;
  if (on) {
    // The text's own background and colour around the coloured parts.
    xmlLexer_->setDefaultPaper(paper());
    xmlLexer_->setPaper(paper());
  }
  setLexer(on ? xmlLexer_ : nullptr);
  if (!on) QsciScintilla::setFont(font());  // the lexer's styles, fonts included, leave with it
}

bool RawTextEditor::isColoured() const { return lexer() != nullptr; }

void RawTextEditor::startColouring() {
  if (colouringStarted_) return;
  colouringStarted_ = true;
  setColouring(SendScintilla(SCI_GETLENGTH) <= kMarkedTextLimit);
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
  SendScintilla(SCI_CLEARALL);  // the marks of the old text go with it
  const bool small = long(text.utf8.size()) <= kMarkedTextLimit;
  useStyledDocument(small);
  colouringStarted_ = true;
  setColouring(small);
  if (!text.utf8.empty()) SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.utf8.size()), text.utf8.data());
  SendScintilla(SCI_SETUNDOCOLLECTION, 1);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  encoding_ = text.encoding;
  SendScintilla(SCI_GOTOPOS, 0);
  if (wrap != WrapNone) keepLineHeights();
  setWrapMode(wrap);
}

void RawTextEditor::useStyledDocument(bool styled) {
  // Scintilla keeps a style byte for every character of a document, coloured or not, unless
  // the document is made without: a text too large to colour is held in such a one, 25 MB
  // less on a record of a million fields. The editor's own document, which QScintilla holds
  // on to, is kept alive meanwhile and is back before the editor goes. The document is
  // made through a message whose result is a pointer in a long: where a long cannot hold a
  // pointer (64-bit Windows) every text stays in the editor's own document.
  if constexpr (sizeof(long) >= sizeof(void*)) {
    if (styled == (ownDocument_ == nullptr)) return;
    if (styled) {
      SendScintilla(SCI_SETDOCPOINTER, 0UL, ownDocument_);  // the plain document goes with this
      SendScintilla(SCI_RELEASEDOCUMENT, 0UL, ownDocument_);
      ownDocument_ = nullptr;
    } else {
      ownDocument_ = SendScintillaPtrResult(SCI_GETDOCPOINTER);
      SendScintilla(SCI_ADDREFDOCUMENT, 0UL, ownDocument_);
      auto* plain =
          reinterpret_cast<void*>(SendScintilla(SCI_CREATEDOCUMENT, 0UL, long(SC_DOCUMENTOPTION_STYLES_NONE)));
      SendScintilla(SCI_SETDOCPOINTER, 0UL, plain);
      SendScintilla(SCI_RELEASEDOCUMENT, 0UL, plain);  // the editor's reference is the only one
    }
    // What belongs to a document rather than to the editor.
    SendScintilla(SCI_SETCODEPAGE, long(SC_CP_UTF8));
    SendScintilla(SCI_SETEOLMODE, long(SC_EOL_CRLF));
  }
}

RawTextEditor::~RawTextEditor() { useStyledDocument(true); }

void RawTextEditor::keepLineHeights() {
  // Once one line of a text wraps, Scintilla keeps a height for every line and builds all
  // of them at once: some 100 ms on a million lines. Left to itself it does so while
  // wrapping in the background, after the open, stalling the first scroll or keystroke.
  // Folding line 0 and unfolding it again makes it build them now, while the text is set.
  // Nothing is folded: the editor has no fold levels and no fold margin.
  SendScintilla(SCI_SETFOLDEXPANDED, 0UL, 0L);
  SendScintilla(SCI_SETFOLDEXPANDED, 0UL, 1L);
}

void RawTextEditor::clearText() { setEditorText(rawtext::EditorText{}); }

bool RawTextEditor::isEmptyText() const { return SendScintilla(SCI_GETLENGTH) == 0; }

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

void RawTextEditor::defineMarks() {
  if (marksDefined_) return;
  // The style's own icons, made when the first mark is needed: loading them costs start-up time.
  const auto image = [this](QStyle::StandardPixmap icon) {
    return style()->standardIcon(icon).pixmap(kMarkSize, kMarkSize).toImage();
  };
  markerDefine(image(QStyle::SP_MessageBoxCritical), kFailureMark);
  markerDefine(image(QStyle::SP_MessageBoxWarning), kFindingsMark);
  marksDefined_ = true;
}

void RawTextEditor::showMarks(int mark, const std::vector<int>& lines) {
  // Marks that stay as they are cost nothing: changing one repaints the editor, which is
  // half the time of a Parse XML click on a small record.
  std::vector<int> marked;
  const int mask = 1 << mark;
  for (long line = SendScintilla(SCI_MARKERNEXT, 0L, mask); line >= 0;
       line = SendScintilla(SCI_MARKERNEXT, line + 1, mask))
    marked.push_back(int(line));
  if (marked == lines) return;
  if (!lines.empty()) defineMarks();
  markerDeleteAll(mark);
  for (int line : lines) markerAdd(line, mark);
}

void RawTextEditor::markFailedLine(int line) {
  revealLine(line);
  showMarks(kFindingsMark, {});
  showMarks(kFailureMark, {std::max(line, 1) - 1});
}

void RawTextEditor::markFindings(const LabelTree& tree) {
  std::vector<int> lines;
  if (SendScintilla(SCI_GETLENGTH) <= kMarkedTextLimit) {
    for (const Finding& finding : tree.findings()) {
      if (const int line = int(tree.position(finding.field).line) - 1; line >= 0) lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  }
  showMarks(kFailureMark, {});
  showMarks(kFindingsMark, lines);
}

void RawTextEditor::clearMarks() {
  showMarks(kFailureMark, {});
  showMarks(kFindingsMark, {});
}

bool RawTextEditor::hasFailureMark(int line) const { return markersAtLine(line) & (1u << kFailureMark); }

bool RawTextEditor::hasFindingsMark(int line) const { return markersAtLine(line) & (1u << kFindingsMark); }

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
