#pragma once

#include <vector>

class QsciScintilla;

namespace tarq {
class LabelTree;
}

namespace tarq::gui {

// The marks of a parse in the editor's one margin: the line where it failed, or each line
// where a field with findings starts, or none. A narrow strip, always there so the text
// never moves when marks come and go, in the text's own background colour.
class EditorMarks {
 public:
  // Makes the margin; the icons are made when the first mark is needed.
  explicit EditorMarks(QsciScintilla& editor);
  EditorMarks(const EditorMarks&) = delete;
  EditorMarks& operator=(const EditorMarks&) = delete;

  // Each replaces the marks of the one before. A 1-based line; `markEach` false marks none of
  // the findings (a text too large to mark).
  void showFailure(int line);
  void showFindings(const LabelTree& tree, bool markEach);
  void clear();
  // The marks on a 0-based line.
  bool hasFailure(int line) const;
  bool hasFindings(int line) const;

 private:
  void define();
  // Gives exactly these 0-based lines the mark, in ascending order.
  void show(int mark, const std::vector<int>& lines);

  QsciScintilla& editor_;
  bool defined_ = false;
};

}  // namespace tarq::gui
