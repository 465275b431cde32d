#pragma once

#include <Qsci/qsciscintilla.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "rawtext/editortext.h"


namespace tarq::gui {

class XmlLexer;

// The raw-text editor. Its document is bytes: the file's text after the line-break rule,
// shown as UTF-8 (other encodings are decoded for display and encoded back on the way
// out). Every line break is CR LF; Return breaks the line and Tab moves the focus. A narrow
// margin marks the lines the last parse pointed at.
class RawTextEditor : public QsciScintilla {
  Q_OBJECT

 public:
  explicit RawTextEditor(QWidget* parent = nullptr);
  ~RawTextEditor() override;

  // The font of the whole text.
  void setFont(const QFont& font);
  // Whether the text is coloured as XML: any text of a few megabytes at most, from the
  // first text set or startColouring() on. Giving every style its font and colours is
  // start-up time, so the window starts the colouring once it is on the screen.
  bool isColoured() const;
  void startColouring();

  // The bytes the parser and Save as get: a view of the document itself for UTF-8,
  // else the text encoded back. Throws rawtext::UnencodableText rather than lose a character.
  class RawBytes {
   public:
    std::string_view bytes() const { return owned_.empty() ? view_ : std::string_view(owned_); }

   private:
    friend class RawTextEditor;
    std::string owned_;
    std::string_view view_;
  };
  RawBytes rawBytes() const;
  // The text as the road to the tree takes it: a view of the document and its encoding.
  RecordText recordText() const { return {documentBytes(), encoding_}; }

  // Replaces the whole text (NUL bytes included) with no undo history.
  void setEditorText(rawtext::EditorText text);
  // Empties the text; typed text is UTF-8 again.
  void clearText();
  bool isEmptyText() const;
  // Puts the cursor at the start of a 1-based line and scrolls it into view.
  void revealLine(int line);
  // Puts the cursor on a 1-based line and column (in characters) and scrolls it into view,
  // leaving the keyboard focus where it is. A line or column past the end of the text stops
  // at that end; an unknown position ({0, 0}) does nothing.
  void showPosition(TextPosition position);

  // The marks of a parse, until the next one: the line where it failed (which is also
  // revealed), or each line where a field with findings starts (in a text of a few megabytes
  // at most), or none. Each call replaces the marks of the one before.
  void markFailedLine(int line);
  void markFindings(const LabelTree& tree);
  void clearMarks();
  // The marks on a 0-based line: failure and findings.
  bool hasFailureMark(int line) const;
  bool hasFindingsMark(int line) const;

 signals:
  // A local file was dropped on the editor: the window opens it.
  void fileDropped(const QString& path);

 protected:
  bool focusNextPrevChild(bool next) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  std::string_view documentBytes() const;
  void defineMarks();
  void keepLineHeights();
  // Gives exactly these 0-based lines the mark, in ascending order.
  void showMarks(int mark, const std::vector<int>& lines);
  void setColouring(bool on);
  void useStyledDocument(bool styled);
  rawtext::Encoding encoding_ = rawtext::Encoding::Utf8;
  bool marksDefined_ = false;
  bool colouringStarted_ = false;
  XmlLexer* xmlLexer_ = nullptr;  // a child of the editor
  void* ownDocument_ = nullptr;    // while a document without styles is shown
};

// The first local file among dropped data, or an empty string.
QString droppedLocalFile(const QMimeData* data);

}  // namespace tarq::gui
