/*
 * Numbers the editor's lines in Scintilla margin 0 and sizes that margin to the count of lines.
 * The width is measured from a string of nines one digit wider than the largest line number needs,
 * with two digits at least. fit measures it again only when the count of digits or the font
 * changes.
 */
#include "gui/editorlinenumbers.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace tarq::gui {
namespace {

constexpr int kLineNumberMargin = 0;
constexpr int kMinimumDigits = 2;

int digitsOf(int n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

}  // namespace

EditorLineNumbers::EditorLineNumbers(QsciScintilla& editor) : editor_(editor) {
  editor_.setMarginType(kLineNumberMargin, QsciScintilla::NumberMargin);
  fit(true);
}

void EditorLineNumbers::fit(bool fontChanged) {
  // At 1,234 lines digitsOf gives 4, and the width is measured on "99999"; a record of up to 99
  // lines keeps the two-digit minimum.
  const int digits = std::max(digitsOf(editor_.lines()), kMinimumDigits);
  if (digits == digits_ && !fontChanged) return;
  digits_ = digits;
  if (fontChanged) editor_.setMarginsFont(editor_.font());
  // A digit's room to spare, so the numbers never touch the marks.
  editor_.setMarginWidth(kLineNumberMargin, QString(digits + 1, u'9'));
}

}  // namespace tarq::gui
