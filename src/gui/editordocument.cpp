#include "gui/editordocument.h"

#include <Qsci/qsciscintilla.h>

namespace tarq::gui {

EditorDocument::~EditorDocument() { useStyledDocument(true); }

std::string_view EditorDocument::bytes() const {
  const auto length = static_cast<std::size_t>(editor_.SendScintilla(QsciScintilla::SCI_GETLENGTH));
  if (length == 0) return {};
  // The editor's own contiguous buffer: no copy, NUL bytes included.
  const auto* data = static_cast<const char*>(editor_.SendScintillaPtrResult(QsciScintilla::SCI_GETCHARACTERPOINTER));
  return std::string_view(data, length);
}

bool EditorDocument::isEmpty() const { return editor_.SendScintilla(QsciScintilla::SCI_GETLENGTH) == 0; }

bool EditorDocument::isSmall() const { return editor_.SendScintilla(QsciScintilla::SCI_GETLENGTH) <= kMarkedTextLimit; }

EditorDocument::RawBytes EditorDocument::rawBytes() const {
  RawBytes raw;
  if (encoding_ == rawtext::Encoding::Utf8) {
    raw.view_ = bytes();
  } else {
    raw.owned_ = rawtext::toRawBytes(bytes(), encoding_);
  }
  return raw;
}

void EditorDocument::setText(const rawtext::EditorText& text, const std::function<void(bool small)>& emptied) {
  using Sci = QsciScintilla;
  // Wrapping a long text while it is set is slow; undo would keep a copy of all of it.
  // The mode the editor asked for, unless it is off only for the text shown now.
  if (!unwrapped_) wrap_ = editor_.wrapMode();
  const auto wrap = static_cast<Sci::WrapMode>(wrap_);
  editor_.setWrapMode(Sci::WrapNone);
  editor_.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0);
  editor_.SendScintilla(Sci::SCI_CLEARALL);  // the marks of the old text go with it
  const bool small = long(text.utf8.size()) <= kMarkedTextLimit;
  useStyledDocument(small);
  emptied(small);
  if (!text.utf8.empty())
    editor_.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.utf8.size()), text.utf8.data());
  editor_.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1);
  editor_.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
  editor_.SendScintilla(Sci::SCI_SETSAVEPOINT);  // edits are counted from a text set whole
  encoding_ = text.encoding;
  editor_.SendScintilla(Sci::SCI_GOTOPOS, 0);
  // Scintilla wraps in the background, a line at a time: on a text too large to colour it
  // would keep a core busy for minutes. Such a text is shown unwrapped.
  unwrapped_ = !small && wrap != Sci::WrapNone;
  if (unwrapped_) return;
  if (wrap != Sci::WrapNone) keepLineHeights();
  editor_.setWrapMode(wrap);
}

void EditorDocument::useStyledDocument(bool styled) {
  using Sci = QsciScintilla;
  // Scintilla keeps a style byte for every character of a document, coloured or not, unless
  // the document is made without: a text too large to colour is held in such a one, 25 MB
  // less on a record of a million fields. The editor's own document, which QScintilla holds
  // on to, is kept alive meanwhile and is back before the editor goes. The document is
  // made through a message whose result is a pointer in a long: where a long cannot hold a
  // pointer (64-bit Windows) every text stays in the editor's own document.
  if constexpr (sizeof(long) >= sizeof(void*)) {
    if (styled == (ownDocument_ == nullptr)) return;
    if (styled) {
      editor_.SendScintilla(Sci::SCI_SETDOCPOINTER, 0UL, ownDocument_);  // the plain document goes with this
      editor_.SendScintilla(Sci::SCI_RELEASEDOCUMENT, 0UL, ownDocument_);
      ownDocument_ = nullptr;
    } else {
      ownDocument_ = editor_.SendScintillaPtrResult(Sci::SCI_GETDOCPOINTER);
      editor_.SendScintilla(Sci::SCI_ADDREFDOCUMENT, 0UL, ownDocument_);
      auto* plain = reinterpret_cast<void*>(
          editor_.SendScintilla(Sci::SCI_CREATEDOCUMENT, 0UL, long(Sci::SC_DOCUMENTOPTION_STYLES_NONE)));
      editor_.SendScintilla(Sci::SCI_SETDOCPOINTER, 0UL, plain);
      editor_.SendScintilla(Sci::SCI_RELEASEDOCUMENT, 0UL, plain);  // the editor's reference is the only one
    }
    // What belongs to a document rather than to the editor.
    editor_.SendScintilla(Sci::SCI_SETCODEPAGE, long(Sci::SC_CP_UTF8));
    editor_.SendScintilla(Sci::SCI_SETEOLMODE, long(Sci::SC_EOL_CRLF));
  }
}

void EditorDocument::keepLineHeights() {
  // Once one line of a text wraps, Scintilla keeps a height for every line and builds all
  // of them at once: some 100 ms on a million lines. Left to itself it does so while
  // wrapping in the background, after the open, stalling the first scroll or keystroke.
  // Folding line 0 and unfolding it again makes it build them now, while the text is set.
  // Nothing is folded: the editor has no fold levels and no fold margin.
  editor_.SendScintilla(QsciScintilla::SCI_SETFOLDEXPANDED, 0UL, 0L);
  editor_.SendScintilla(QsciScintilla::SCI_SETFOLDEXPANDED, 0UL, 1L);
}

}  // namespace tarq::gui
