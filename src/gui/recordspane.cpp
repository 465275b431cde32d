/*
 * Builds a dock pane around the record list: a RecordList model seen through a sorting and
 * filtering proxy in a tree view, a check box that narrows the rows to problems, and a count line.
 * RecordStates checks the files and reports the states it finds, which go into the list and
 * refresh the count. The pane remembers the current record by path, not by row, so after a new
 * list, a sort or a filter change it finds the row again through the list and the proxy. Picking
 * another row emits recordChosen, and nextRecord steps through rows in the proxy's order.
 */
#include "gui/recordspane.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QMainWindow>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/recordlist.h"
#include "gui/recordstates.h"

namespace tarq::gui {
RecordsPane::RecordsPane(QWidget* parent)
    : QDockWidget("Records", parent),
      list_(new RecordList(this)),
      shown_(new QSortFilterProxyModel(this)),
      states_(new RecordStates(this)),
      view_(new QTreeView),
      problemsOnly_(new QCheckBox("&Only records with findings or failures")),
      count_(new QLabel) {
  setObjectName("recordsPane");
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  shown_->setSourceModel(list_);
  shown_->setSortRole(RecordList::kSortRole);
  // Rows are sorted and filtered again as states arrive through dataChanged, with no reset.
  shown_->setDynamicSortFilter(true);
  shown_->setFilterRole(RecordList::kProblemRole);
  view_->setObjectName("recordsList");
  view_->setModel(shown_);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setAllColumnsShowFocus(true);
  view_->setSortingEnabled(true);
  // Column -1 sorts by no column, so the proxy keeps the list's own row order.
  view_->sortByColumn(-1, Qt::AscendingOrder);  // path order until a header is clicked
  view_->header()->setSectionResizeMode(QHeaderView::Interactive);
  view_->header()->setStretchLastSection(true);
  problemsOnly_->setObjectName("recordsProblemsOnly");
  count_->setObjectName("recordsCount");
  count_->setWordWrap(true);

  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(view_, 1);
  layout->addWidget(problemsOnly_);
  layout->addWidget(count_);
  setWidget(body);
  // The pane stays hidden until the first list is shown.
  hide();

  connect(states_, &RecordStates::statesFound, this, [this](const FoundStates& found) {
    list_->setStates(found);
    showCount();
  });
  connect(view_, &QTreeView::clicked, this, &RecordsPane::choose);
  connect(view_, &QTreeView::activated, this, &RecordsPane::choose);
  connect(problemsOnly_, &QCheckBox::toggled, this, &RecordsPane::narrow);
}

RecordsPane::~RecordsPane() = default;

void RecordsPane::showRecords(const QStringList& filesAndFolders) {
  list_->setRecords(filesAndFolders);
  states_->checkAll(list_->paths());
  view_->resizeColumnToContents(RecordList::NameColumn);
  showCount();
  if (isHidden()) {
    show();
    // A width is restored only when a positive one is kept.
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget()); window && keptWidth_ > 0)
      window->resizeDocks({this}, {keptWidth_}, Qt::Horizontal);
  }
  // The rows were replaced, so the selection is found again from the remembered path; it clears
  // when that path is not in the new list.
  setCurrentRecord(current_);
}

// While hidden, the kept width is given in place of the pane's own width.
int RecordsPane::keptWidth() const { return isVisible() ? width() : keptWidth_; }

bool RecordsPane::hasRecords() const { return list_->rowCount() > 0; }

QString RecordsPane::firstRecord() const {
  return shown_->rowCount() > 0 ? shown_->index(0, 0).data(RecordList::kPathRole).toString() : QString();
}

int RecordsPane::currentSourceRow() const { return current_.isEmpty() ? -1 : list_->rowOf(current_); }

QString RecordsPane::nextRecord(bool forward) const {
  const int rows = shown_->rowCount();
  int at = -1;
  const int source = currentSourceRow();
  // A row in the proxy's order, so stepping follows the sort and the filter; a current record
  // hidden by the filter maps to -1 and then counts as none, so stepping starts at the first or
  // last row.
  if (source >= 0) at = shown_->mapFromSource(list_->index(source, 0)).row();
  int next = -1;
  if (at >= 0) {
    next = forward ? at + 1 : at - 1;
  } else if (rows > 0) {
    next = forward ? 0 : rows - 1;
  }
  // No wrap at either end: forward from the last of 10 rows gives row 10, which is out of range,
  // so the answer is empty.
  if (next < 0 || next >= rows) return QString();
  return shown_->index(next, 0).data(RecordList::kPathRole).toString();
}

void RecordsPane::setCurrentRecord(const QString& path) {
  current_ = path;
  showCurrentRecord();
}

void RecordsPane::showCurrentRecord() {
  const int source = currentSourceRow();
  const QModelIndex row = source >= 0 ? shown_->mapFromSource(list_->index(source, 0)) : QModelIndex();
  if (!row.isValid()) {
    // A record not in the list, or hidden by the filter, leaves nothing selected.
    view_->selectionModel()->clear();
    return;
  }
  view_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(row);
}

void RecordsPane::recordSaved(const QString& path) {
  const int row = list_->rowOf(path);
  if (row < 0) return;
  // Only this one file is checked again; its new state arrives later through statesFound.
  states_->checkOne(std::size_t(row), list_->paths()[std::size_t(row)]);
}

void RecordsPane::choose(const QModelIndex& index) {
  const QString path = index.data(RecordList::kPathRole).toString();
  // A click after a double click, or Return on the record shown, opens nothing again.
  if (path.isEmpty() || list_->rowOf(path) == currentSourceRow()) return;
  emit recordChosen(path);
}

void RecordsPane::narrow(bool problemsOnly) {
  // The proxy's own filter, on a role that names the rows with problems: a state found later
  // shows or hides its row as it comes.
  shown_->setFilterRegularExpression(problemsOnly ? QRegularExpression("^problem$") : QRegularExpression());
  // The filter may have hidden or brought back the current row, so its selection is set again.
  showCurrentRecord();
}

void RecordsPane::showCount() { count_->setText(list_->countText()); }

}  // namespace tarq::gui
