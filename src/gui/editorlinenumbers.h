#pragma once

class QsciScintilla;

namespace tarq::gui {

// The editor's line numbers, in the margin left of the marks: as wide as the last line's
// number needs, in the text's font, so the text keeps its room on a short record.
class EditorLineNumbers {
 public:
  explicit EditorLineNumbers(QsciScintilla& editor);
  EditorLineNumbers(const EditorLineNumbers&) = delete;
  EditorLineNumbers& operator=(const EditorLineNumbers&) = delete;

  // Fits the margin to the count of lines; `fontChanged` also takes the editor's font again.
  void fit(bool fontChanged = false);

 private:
  QsciScintilla& editor_;
  int digits_ = 0;
};

}  // namespace tarq::gui
