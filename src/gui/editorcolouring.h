#pragma once

class QFont;
class QsciScintilla;

namespace tarq::gui {

class XmlLexer;

// Colours the editor's text as XML, in the editor's font. Giving every style its font and
// colours is start-up time, so the colouring starts with the first text set or when the
// window asks, once it is on the screen; from then on each text is coloured or not.
class EditorColouring {
 public:
  // Makes the lexer (a child of the editor) and gives it the editor's font.
  explicit EditorColouring(QsciScintilla& editor);
  EditorColouring(const EditorColouring&) = delete;
  EditorColouring& operator=(const EditorColouring&) = delete;

  bool isOn() const;
  // Starts the colouring, on or off, unless a text has started it already.
  void start(bool on);
  // Colours the text from now on, or shows it plain.
  void set(bool on);
  // Every style, coloured or plain, takes this font, so the text keeps its size.
  void useFont(const QFont& font);

 private:
  QsciScintilla& editor_;
  XmlLexer* lexer_;
  bool started_ = false;
  bool usingFont_ = false;
};

}  // namespace tarq::gui
