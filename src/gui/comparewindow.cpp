/*
 * Compares a record file, chosen or dropped, with the record on screen and lists the fields in a
 * table. readFile loads and decodes the file into fileRecord_ and fileText_, and compareEditor
 * decodes a copy of the editor's text. showComparison then builds comparison_ from both and hands
 * the trees and comparison to CompareTableModel by pointer, so those members must outlive the
 * model's use of them. Swap only exchanges which side is old, without reading again. Choosing a
 * row moves the editor to that field.
 */
#include "gui/comparewindow.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "core/checks.h"
#include "files/fileio.h"
#include "gui/busycursor.h"
#include "gui/filedrops.h"
#include "gui/messageboxes.h"
#include "gui/rawtexteditor.h"

namespace tarq::gui {
namespace {

// The field index for a side where the field is absent; every side test below compares oldField or
// newField with it.
constexpr std::uint32_t kNone = FieldChange::kNone;

// The length is passed explicitly, so the view need not end in a null character.
QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A table cell on one line: a tab or line break would start another column or row.
QString oneLine(QString text) {
  for (QChar& c : text) {
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  }
  return text;
}

}  // namespace

// The rows of a comparison: every field of either record, or only those that changed or
// brought or mended a finding.
class CompareTableModel : public QAbstractTableModel {
 public:
  // kColumns stays last: its value is the column count, and headerData's caption table has one
  // entry for each column before it.
  enum Column { Code, Description, OldValue, NewValue, ChangeColumn, Findings, kColumns };

  using QAbstractTableModel::QAbstractTableModel;

  // The trees and the comparison stay the window's; none while nothing is compared.
  void setComparison(const LabelTree* oldTree, const LabelTree* newTree, const RecordComparison* comparison,
                     bool editorIsOld, const QString& fileName) {
    // A full reset rather than row signals: the pointers and the rows read through them are
    // replaced together, so views must drop every index into the old comparison.
    beginResetModel();
    old_ = oldTree;
    new_ = newTree;
    comparison_ = comparison;
    editorIsOld_ = editorIsOld;
    fileName_ = fileName;
    // pickRows reads comparison_ and showAll_, so it runs only after both are set and before the
    // reset ends.
    pickRows();
    endResetModel();
  }

  void setShowAll(bool all) {
    beginResetModel();
    showAll_ = all;
    pickRows();
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kHeaders[] = {"Code", "Description", "Old value", "New value", "Change", "Findings"};
    // A section outside the columns gets an empty QVariant rather than a read past kHeaders.
    return section >= 0 && section < kColumns ? QString(kHeaders[section]) : QVariant();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // The view only asks with this model's own indexes, so the row is below rowCount and maps
    // directly into rows_.
    const FieldChange& f = field(index.row());
    if (role == Qt::DisplayRole) return cell(f, index.column());
    if (role == Qt::ToolTipRole) return toolTip(f);
    // A field that both brings and mends findings shows the warning icon, because introduced
    // findings are checked first.
    if (role == Qt::DecorationRole && index.column() == Findings) {
      if (!introduced(f).empty()) return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
      if (!resolved(f).empty()) return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    }
    return {};
  }

  // Where the row's field starts in the editor's record; none when it is only in the file.
  TextPosition positionInEditor(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const FieldChange& f = field(row);
    // After Swap the editor's record is the old side, otherwise the new side; the index is then
    // looked up in that side's tree.
    const std::uint32_t at = editorIsOld_ ? f.oldField : f.newField;
    return at == kNone ? TextPosition{} : (editorIsOld_ ? old_ : new_)->position(at);
  }

  // The next row (the previous one if not `forward`) after `row` that is not unchanged, going
  // round at the end; -1 when there is none.
  int changeRow(int row, bool forward) const {
    const int n = rowCount();
    // With no current row the search starts just outside the table: forward finds the first
    // change, backward the last.
    if (row < 0) row = forward ? -1 : n;
    // Steps 1 to n visit every row once and end on `row` itself, so a lone change is found again.
    // With n = 0 nothing runs and no modulo by zero is reached.
    for (int step = 1; step <= n; ++step) {
      // The double modulo keeps negative indexes in range. With n = 5, going backward from row 0
      // at step 1 gives ((-1 % 5) + 5) % 5 = 4, the last row.
      const int candidate = ((forward ? row + step : row - step) % n + n) % n;
      if (isChange(field(candidate))) return candidate;
    }
    return -1;
  }

  // The rows shown, a tab-separated line each, as the tree's Copy all gives its fields.
  QString tableText() const {
    // Each cell is the same text the table shows, and value and finding cells are already on one
    // line, so a tab or line break in a value cannot split a row.
    QString out;
    for (int row = 0; row < rowCount(); ++row) {
      for (int column = 0; column < kColumns; ++column) {
        if (column != 0) out += u'\t';
        out += cell(field(row), column);
      }
      out += u'\n';
    }
    return out;
  }

 private:
  // rows_ holds positions in comparison_->fields, so a row maps to its FieldChange only while
  // comparison_ is set.
  const FieldChange& field(int row) const { return comparison_->fields[rows_[static_cast<std::size_t>(row)]]; }

  bool isChange(const FieldChange& f) const {
    // A field whose value is unchanged still counts as a change when a finding appeared or
    // disappeared on it.
    return f.change != Change::Unchanged || !introduced(f).empty() || !resolved(f).empty();
  }

  void pickRows() {
    rows_.clear();
    // With no comparison the table has no rows.
    if (!comparison_) return;
    for (std::size_t i = 0; i < comparison_->fields.size(); ++i) {
      if (showAll_ || isChange(comparison_->fields[i])) rows_.push_back(i);
    }
  }

  // The findings of a list that are on a field of that tree: the lists are in field order.
  static std::vector<std::uint32_t> findingsOn(const LabelTree* tree, const std::vector<std::uint32_t>& list,
                                               std::uint32_t fieldIndex) {
    std::vector<std::uint32_t> found;
    // A side where the field is absent has no findings on it.
    if (fieldIndex == kNone) return found;
    // lower_bound needs the list ordered by each finding's field, which a list in field order is.
    // It finds the first finding on fieldIndex or later, and the loop takes the run on that field.
    // For example, findings on fields 2, 5, 5, 9 with fieldIndex 5 give the two middle ones.
    const auto first = std::lower_bound(list.begin(), list.end(), fieldIndex, [&](std::uint32_t k, std::uint32_t i) {
      return tree->findings()[k].field < i;
    });
    for (auto it = first; it != list.end() && tree->findings()[*it].field == fieldIndex; ++it) found.push_back(*it);
    return found;
  }
  std::vector<std::uint32_t> introduced(const FieldChange& f) const {
    // Introduced findings belong to the new tree and resolved ones to the old, so each list is
    // searched with its own tree and that side's field index.
    return findingsOn(new_, comparison_->introduced, f.newField);
  }
  std::vector<std::uint32_t> resolved(const FieldChange& f) const {
    return findingsOn(old_, comparison_->resolved, f.oldField);
  }

  QString cell(const FieldChange& f, int column) const {
    const bool inNew = f.newField != kNone;
    switch (column) {
      case Code:
        // Code and description come from the new side when the field is there, otherwise from the
        // old side.
        return fromUtf8(inNew ? new_->fieldName(f.newField) : old_->fieldName(f.oldField));
      case Description:
        return fromUtf8(inNew ? new_->fieldDescription(f.newField) : old_->fieldDescription(f.oldField));
      case OldValue:
        // A side where the field is absent shows an empty cell, not a caption.
        return f.oldField == kNone ? QString() : oneLine(fromUtf8(old_->valueCaption(f.oldField)));
      case NewValue:
        return inNew ? oneLine(fromUtf8(new_->valueCaption(f.newField))) : QString();
      case ChangeColumn:
        return fromUtf8(changeName(f.change));
      case Findings: {
        QStringList texts;
        for (const std::uint32_t k : introduced(f))
          texts << "introduced: " + QString::fromStdString(findingText(*new_, new_->findings()[k]));
        for (const std::uint32_t k : resolved(f))
          texts << "resolved: " + QString::fromStdString(findingText(*old_, old_->findings()[k]));
        // Introduced findings come before resolved ones, joined by "; ".
        return oneLine(texts.join("; "));
      }
      default:
        return {};
    }
  }

  // A field that is not in the editor's record: where it is in the file.
  QVariant toolTip(const FieldChange& f) const {
    // The tip appears only for a field that is missing from the editor's record but present in the
    // file, which is the other side.
    const std::uint32_t inFile = editorIsOld_ ? f.newField : f.oldField;
    const std::uint32_t inEditor = editorIsOld_ ? f.oldField : f.newField;
    if (inEditor != kNone || inFile == kNone) return {};
    const TextPosition at = (editorIsOld_ ? new_ : old_)->position(inFile);
    // Where the position's line is 0, only the file's name is given.
    if (at.line == 0) return QString("Only in %1").arg(fileName_);
    return QString("In %1 at line %2, column %3").arg(fileName_).arg(at.line).arg(at.column);
  }

  const LabelTree* old_ = nullptr;
  const LabelTree* new_ = nullptr;
  const RecordComparison* comparison_ = nullptr;
  bool editorIsOld_ = false;
  bool showAll_ = false;
  QString fileName_;
  std::vector<std::size_t> rows_;  // into the comparison's fields
};

// Qt::Window makes this a separate top-level window even though it has a parent; the parent is
// still used for its title and for error boxes.
CompareWindow::CompareWindow(RawTextEditor& editor, const FileDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(editor), dialogs_(dialogs) {
  setObjectName("CompareWindow");
  // Lets dragEnterEvent and dropEvent receive a file to compare.
  setAcceptDrops(true);
  buildParts();
  resize(720, 420);
  // The title stays "Compare" until a file is compared.
  updateTitle();
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::buildParts() {
  showAll_ = new QCheckBox("&Show every field");
  showAll_->setObjectName("compareShowAll");
  swap_ = new QPushButton("S&wap");
  swap_->setObjectName("compareSwap");
  swap_->setToolTip("Compare the other way round: the record on screen as OLD");
  again_ = new QPushButton("Compare &again");
  again_->setObjectName("compareAgain");
  again_->setToolTip("Compare the record on screen, as it is now, with the file again (F5)");
  // The model is parented to the window, so it lives exactly as long as the window does.
  model_ = new CompareTableModel(this);
  table_ = new QTableView;
  table_->setObjectName("compareTable");
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows stay one line high, matching cell text that has been made one line.
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  summary_ = new QLabel;
  summary_->setObjectName("compareSummary");
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Each action is added to this window with a window-wide context, so F8, Shift+F8, Copy and F5
  // work anywhere in this window but not in the main editor.
  auto action = [this](const char* name, const QString& text, const QKeySequence& key) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    return a;
  };
  next_ = action("compareNext", "&Next change", QKeySequence(Qt::Key_F8));
  previous_ = action("comparePrevious", "&Previous change", QKeySequence(Qt::SHIFT | Qt::Key_F8));
  copy_ = action("compareCopy", "&Copy all as table", QKeySequence::Copy);
  // F5 is an action's, not the button's: a button's shortcut clicks it only after a moment.
  connect(action("compareAgainKey", "Compare again", QKeySequence(Qt::Key_F5)), &QAction::triggered, this,
          &CompareWindow::compareAgain);
  // Adding the action to the table as well puts Copy in the table's context menu, which shows its
  // actions.
  table_->addAction(copy_);
  table_->setContextMenuPolicy(Qt::ActionsContextMenu);

  auto* bar = new QHBoxLayout;
  bar->addWidget(showAll_);
  bar->addStretch(1);
  bar->addWidget(swap_);
  bar->addWidget(again_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(table_, 1);
  layout->addWidget(summary_);

  // A toggle rebuilds the rows from the same comparison; the reset drops the current selection.
  connect(showAll_, &QCheckBox::toggled, this, [this](bool all) { model_->setShowAll(all); });
  connect(swap_, &QPushButton::clicked, this, &CompareWindow::swapSides);
  connect(again_, &QPushButton::clicked, this, &CompareWindow::compareAgain);
  connect(next_, &QAction::triggered, this, [this] { selectChange(true); });
  connect(previous_, &QAction::triggered, this, [this] { selectChange(false); });
  connect(copy_, &QAction::triggered, this, &CompareWindow::copyTable);
  // Both signals are needed: keyboard moves change the current row, but a click on the row that is
  // already current changes nothing, so `clicked` shows that field again.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &CompareWindow::showFieldInEditor);
  connect(table_, &QTableView::clicked, this, &CompareWindow::showFieldInEditor);
}

void CompareWindow::compareWithChosenFile() {
  FileDialogs dialogs = dialogs_;  // a copy: the file compared is not the one Save as offers
  const QString path = dialogs.chooseFileToOpen(parentWidget());
  if (!path.isEmpty()) compareWithFile(path);
}

void CompareWindow::compareWithFile(const QString& path) {
  // path_ is set first because readFile reads it. On failure the previous file is put back, so
  // Compare again and Swap keep working on it.
  const QString before = std::exchange(path_, path);
  if (!readFile()) {
    path_ = before;
    return;
  }
  // A newly compared file always starts as OLD, with the record on screen as NEW.
  editorIsOld_ = false;
  compareEditor();
  // The window is shown and brought forward, since it may be hidden or behind the main window.
  show();
  raise();
  activateWindow();
}

void CompareWindow::compareAgain() {
  // Nothing happens before a file has been compared. A failed read keeps the last comparison on
  // show.
  if (path_.isEmpty() || !readFile()) return;
  compareEditor();
}

bool CompareWindow::readFile() {
  std::exception_ptr failure;
  {
    const BusyCursor busy;
    try {
      rawtext::EditorText text = files::loadEditorText(path_);
      XmlDocument document;
      // Both members are assigned only after decoding returns, so an exception from loading or
      // decoding leaves fileRecord_ and fileText_ as they were.
      fileRecord_ = decodeRecord(document, {text.utf8, text.encoding});
      fileText_ = std::move(text);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // Before the window is first shown, the error box is placed over the main window instead.
  if (failure) showErrorBox(isVisible() ? this : parentWidget(), failureOf(failure).message);
  return !failure;
}

void CompareWindow::compareEditor() {
  const BusyCursor busy;
  const RecordText shown = editor_.recordText();
  editorText_.assign(shown.utf8);  // the text as it is now: the editor's may change
  XmlDocument document;
  // Decoding uses the copy, so later edits on screen do not change the text this record and the
  // comparison read.
  editorRecord_ = decodeRecord(document, {editorText_, shown.encoding});
  showComparison();
}

void CompareWindow::showComparison() {
  // The model is emptied before comparison_ is reset, since it holds pointers into the comparison
  // and the decoded records, which are about to change.
  model_->setComparison(nullptr, nullptr, nullptr, editorIsOld_, QString());
  comparison_.reset();
  const DecodedRecord& oldRecord = editorIsOld_ ? editorRecord_ : fileRecord_;
  const DecodedRecord& newRecord = editorIsOld_ ? fileRecord_ : editorRecord_;
  const QString fileName = QFileInfo(path_).fileName();
  const auto failed = [&](const DecodedRecord& record, bool isEditor) {
    const Failure& failure = *record.failure;
    QString text = (isEditor ? QString("The record on screen") : fileName) +
                   " does not parse: " + QString::fromStdString(failure.reason);
    if (failure.line > 0) text += QString(" (line %1)").arg(failure.line);
    return text;
  };
  QStringList failures;
  // A side that does not parse is named in the summary and the table stays empty; which side is
  // the editor's follows editorIsOld_.
  if (!oldRecord.parsed()) failures << failed(oldRecord, editorIsOld_);
  if (!newRecord.parsed()) failures << failed(newRecord, !editorIsOld_);
  // The title is updated before the early return, so it names the current sides even when nothing
  // is compared.
  updateTitle();
  if (!failures.isEmpty()) {
    summary_->setText(failures.join("\n") + "\nNothing is compared.");
    return;
  }
  // Each tree is compared with the text it was decoded from; the editor's side is the copy taken
  // in compareEditor.
  const std::string_view oldText = editorIsOld_ ? std::string_view(editorText_) : fileText_.utf8;
  const std::string_view newText = editorIsOld_ ? fileText_.utf8 : std::string_view(editorText_);
  comparison_ = compareRecords({oldRecord.tree, oldText}, {newRecord.tree, newText}, WhiteSpaceRule::Trim);
  model_->setComparison(&oldRecord.tree, &newRecord.tree, &*comparison_, editorIsOld_, fileName);
  QString summary = QString::fromStdString(comparisonSummary(*comparison_));
  if (comparison_->orderChanged) summary += "; the order of the fields changed";
  summary_->setText(summary);
  // Columns are fitted only after the new rows are in.
  table_->resizeColumnsToContents();
}

void CompareWindow::swapSides() {
  // There is nothing to swap before a file has been compared.
  if (path_.isEmpty()) return;
  editorIsOld_ = !editorIsOld_;
  // Only the sides change: both decoded records are reused without reading or decoding again.
  showComparison();
}

void CompareWindow::updateTitle() {
  const QString file = path_.isEmpty() ? QString() : QFileInfo(path_).fileName();
  // The record on screen is the window's file, none after Clear.
  QString shown = parentWidget() ? QFileInfo(parentWidget()->windowFilePath()).fileName() : QString();
  shown = shown.isEmpty() ? QString("the record on screen") : shown + " (on screen)";
  // No file yet, so the title is plain "Compare".
  if (file.isEmpty()) return setWindowTitle("Compare");
  // The title reads OLD -> NEW, so Swap turns it around.
  setWindowTitle(editorIsOld_ ? QString("Compare: %1 -> %2").arg(shown, file)
                              : QString("Compare: %1 -> %2").arg(file, shown));
}

void CompareWindow::selectChange(bool forward) {
  // With no current row -1 is passed, so the search begins at the table's edge.
  const int row = model_->changeRow(table_->currentIndex().isValid() ? table_->currentIndex().row() : -1, forward);
  if (row < 0) return;
  const QModelIndex index = model_->index(row, 0);
  // Setting the current index to the row that is already current emits no currentRowChanged, so
  // the field is shown here instead.
  if (index.row() == table_->currentIndex().row()) showFieldInEditor(index);  // the only one: shown again
  table_->setCurrentIndex(index);
  table_->scrollTo(index);
}

void CompareWindow::showFieldInEditor(const QModelIndex& index) {
  if (index.isValid()) editor_.showPosition(model_->positionInEditor(index.row()));
}

// Copies only the rows shown, which is every field only while Show every field is on.
void CompareWindow::copyTable() { QGuiApplication::clipboard()->setText(model_->tableText()); }

void CompareWindow::dragEnterEvent(QDragEnterEvent* event) {
  // The drag is accepted only when it carries a local file.
  if (!droppedLocalFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CompareWindow::dropEvent(QDropEvent* event) {
  const QString path = droppedLocalFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // A drop starts a fresh comparison, just as a chosen file does.
  compareWithFile(path);
}

}  // namespace tarq::gui
