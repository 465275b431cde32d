#include "gui/editormarks.h"

#include <Qsci/qsciscintilla.h>

#include <QStyle>

#include <algorithm>
#include <string>

#include "core/checks.h"

namespace tarq::gui {
namespace {

constexpr int kMarkMargin = 1;
constexpr int kMarkMarginWidth = 14;
constexpr int kMarkSize = 12;
constexpr int kFailureMark = 0;
constexpr int kFindingsMark = 1;

}  // namespace

EditorMarks::EditorMarks(QsciScintilla& editor) : editor_(editor) {
  // A memo: no folding, no margin but the marks' and the line numbers'.
  for (int margin = 0; margin < 5; ++margin) editor_.setMarginWidth(margin, 0);
  editor_.setMarginType(kMarkMargin, QsciScintilla::SymbolMarginDefaultBackgroundColor);
  editor_.setMarginMarkerMask(kMarkMargin, (1 << kFailureMark) | (1 << kFindingsMark));
  editor_.setMarginWidth(kMarkMargin, kMarkMarginWidth);
}

void EditorMarks::define() {
  if (defined_) return;
  // The style's own icons, made when the first mark is needed: loading them costs start-up time.
  const auto image = [this](QStyle::StandardPixmap icon) {
    return editor_.style()->standardIcon(icon).pixmap(kMarkSize, kMarkSize).toImage();
  };
  editor_.markerDefine(image(QStyle::SP_MessageBoxCritical), kFailureMark);
  editor_.markerDefine(image(QStyle::SP_MessageBoxWarning), kFindingsMark);
  defined_ = true;
}

void EditorMarks::show(int mark, const std::vector<int>& lines) {
  // Marks that stay as they are cost nothing: changing one repaints the editor, which is
  // half the time of a Parse XML click on a small record.
  std::vector<int> marked;
  const int mask = 1 << mark;
  for (long line = editor_.SendScintilla(QsciScintilla::SCI_MARKERNEXT, 0L, mask); line >= 0;
       line = editor_.SendScintilla(QsciScintilla::SCI_MARKERNEXT, line + 1, mask))
    marked.push_back(int(line));
  Marked& kept = marked_[mark];
  if (marked == lines && kept.handles.size() == lines.size()) {
    kept.lines = lines;  // the same marks, maybe moved here by edits: their handles stay
    return;
  }
  if (!lines.empty()) define();
  editor_.markerDeleteAll(mark);
  kept.lines = lines;
  kept.handles.clear();
  for (int line : lines) kept.handles.push_back(editor_.markerAdd(line, mark));
}

void EditorMarks::showFailure(int line, const QString& reason) {
  show(kFindingsMark, {});
  findingsTree_ = LabelTree();
  show(kFailureMark, {std::max(line, 1) - 1});
  failure_ = reason;
}

void EditorMarks::showFindings(const LabelTree& tree, bool markEach) {
  std::vector<int> lines;
  if (markEach) {
    for (const Finding& finding : tree.findings()) {
      if (const int line = int(tree.position(finding.field).line) - 1; line >= 0) lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  }
  show(kFailureMark, {});
  show(kFindingsMark, lines);
  // A copy of the plain data, not of the texts: they are made when a tip is asked for.
  findingsTree_ = lines.empty() ? LabelTree() : tree;
}

void EditorMarks::clear() {
  show(kFailureMark, {});
  show(kFindingsMark, {});
  findingsTree_ = LabelTree();
}

std::vector<int> EditorMarks::markedLinesNowAt(int mark, int line) const {
  std::vector<int> lines;
  const Marked& marked = marked_[mark];
  for (std::size_t k = 0; k < marked.handles.size(); ++k) {
    if (editor_.SendScintilla(QsciScintilla::SCI_MARKERLINEFROMHANDLE, marked.handles[k]) == line)
      lines.push_back(marked.lines[k]);
  }
  return lines;
}

QString EditorMarks::toolTip(int line) const {
  if (!markedLinesNowAt(kFailureMark, line).empty()) return failure_;
  const std::vector<int> lines = markedLinesNowAt(kFindingsMark, line);
  if (lines.empty() || findingsTree_.isEmpty()) return QString();
  std::string text;
  for (const Finding& finding : findingsTree_.findings()) {
    const int at = int(findingsTree_.position(finding.field).line) - 1;
    if (std::find(lines.begin(), lines.end(), at) == lines.end()) continue;
    if (!text.empty()) text += '\n';
    appendFindingText(text, findingsTree_, finding);
  }
  return QString::fromStdString(text);
}

bool EditorMarks::hasFailure(int line) const { return editor_.markersAtLine(line) & (1u << kFailureMark); }

bool EditorMarks::hasFindings(int line) const { return editor_.markersAtLine(line) & (1u << kFindingsMark); }

}  // namespace tarq::gui
