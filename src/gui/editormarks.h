#pragma once

#include <QString>

#include <vector>

#include "core/labeltree.h"

class QsciScintilla;

namespace tarq::gui {

// The marks of a parse in the editor's marks margin: the line where it failed, or each line
// where a field with findings starts, or none. A narrow strip, always there so the text
// never moves when marks come and go, in the text's own background colour. Each mark tells
// what it marks as a tool tip: the failure's reason, or the findings of the fields there.
class EditorMarks {
 public:
  // Makes the margin; the icons are made when the first mark is needed.
  explicit EditorMarks(QsciScintilla& editor);
  EditorMarks(const EditorMarks&) = delete;
  EditorMarks& operator=(const EditorMarks&) = delete;

  // Each replaces the marks of the one before. A 1-based line; `markEach` false marks none of
  // the findings (a text too large to mark).
  void showFailure(int line, const QString& reason = QString());
  void showFindings(const LabelTree& tree, bool markEach);
  void clear();
  // The marks on a 0-based line.
  bool hasFailure(int line) const;
  bool hasFindings(int line) const;
  // What the marks on a 0-based line stand for, one a line; empty when it has none. The marks
  // move with their lines as the text is edited, and so do their tips.
  QString toolTip(int line) const;

 private:
  // The lines a mark was given (0-based, ascending) and its Scintilla handle on each, which
  // follows the line through edits.
  struct Marked {
    std::vector<int> lines;
    std::vector<int> handles;
  };
  void define();
  // Gives exactly these 0-based lines the mark, in ascending order.
  void show(int mark, const std::vector<int>& lines);
  // The lines given the mark that now stand on `line`.
  std::vector<int> markedLinesNowAt(int mark, int line) const;

  QsciScintilla& editor_;
  bool defined_ = false;
  Marked marked_[2];
  QString failure_;
  LabelTree findingsTree_;  // the tree the findings marks were made for, or an empty one
};

}  // namespace tarq::gui
