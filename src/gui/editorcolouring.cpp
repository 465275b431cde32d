#include "gui/editorcolouring.h"

#include <Qsci/qsciscintilla.h>

#include "gui/xmllexer.h"

namespace tarq::gui {

EditorColouring::EditorColouring(QsciScintilla& editor) : editor_(editor), lexer_(new XmlLexer(&editor)) {
  useFont(editor.font());
}

bool EditorColouring::isOn() const { return editor_.lexer() != nullptr; }

void EditorColouring::start(bool on) {
  if (!started_) set(on);
}

void EditorColouring::set(bool on) {
  started_ = true;
  if (on == isOn()) return;
  if (on) {
    // The text's own background and colour around the coloured parts.
    lexer_->setDefaultPaper(editor_.paper());
    lexer_->setPaper(editor_.paper());
  }
  editor_.setLexer(on ? lexer_ : nullptr);
  if (!on) editor_.setFont(editor_.font());  // the lexer's styles, fonts included, leave with it
}

void EditorColouring::useFont(const QFont& font) {
  // QsciScintilla::setFont sets the widget's font again, which may come back here.
  if (usingFont_) return;
  usingFont_ = true;
  lexer_->setDefaultFont(font);
  lexer_->setFont(font);
  // Scintilla's default style too: its font counts in the height of every line.
  lexer_->setFont(font, QsciScintillaBase::STYLE_DEFAULT);
  editor_.setFont(font);  // QsciScintilla's: the plain text's styles; nothing while the text is coloured
  usingFont_ = false;
}

}  // namespace tarq::gui
