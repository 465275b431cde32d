/*
 * Joins the filter bar to the label tree: the bar sits above the view, its changes run filter, its
 * escape runs close, and each model reset recounts. reapply turns the bar's words and its
 * findings-only choice into a query and has the model show the matching fields, or all of them;
 * filter wraps that and keeps the current field, or the root, current.
 */
#include "gui/treefilter.h"

#include <optional>

#include "gui/busycursor.h"
#include "gui/fieldfilter.h"
#include "gui/filterbar.h"
#include "gui/labeltreemodel.h"
#include "gui/labeltreeview.h"

namespace tarq::gui {

TreeFilter::TreeFilter(LabelTreeView& view, LabelTreeModel& model, QObject* parent)
    : QObject(parent), view_(view), model_(model), bar_(new FilterBar) {
  view_.setTopBar(bar_);
  connect(bar_, &FilterBar::changed, this, &TreeFilter::filter);
  connect(bar_, &FilterBar::escaped, this, &TreeFilter::close);
  connect(&model_, &QAbstractItemModel::modelReset, this, &TreeFilter::showCount);
}

void TreeFilter::open() {
  bar_->open();
  showCount();
}

void TreeFilter::reapply() {
  const FieldQuery query = fieldQuery(bar_->words(), bar_->onlyWithFindings());
  if (query.isEmpty()) {
    // An empty query shows all fields only when the model is filtered, sparing a needless reset.
    if (model_.isFiltered()) model_.showAllFields();
  } else {
    model_.showFields(matchingFields(model_.tree(), query));
  }
}

void TreeFilter::filter() {
  const BusyCursor busy;
  // The field that was current stays current where it is still shown.
  const QModelIndex current = view_.currentIndex();
  const std::optional<std::size_t> field = model_.fieldAt(current);
  // A valid index with no field is taken as the root.
  const bool wasRoot = current.isValid() && !field;
  reapply();
  view_.expandAll();
  // The field is looked up anew, since its index changes once the model shows other fields.
  const QModelIndex again = field ? model_.fieldIndex(*field) : wasRoot ? model_.rootIndex() : QModelIndex();
  if (again.isValid()) {
    view_.setCurrentIndex(again);
    view_.scrollTo(again);
  }
}

void TreeFilter::close() {
  bar_->dismiss();
  view_.setFocus();
}

void TreeFilter::showCount() {
  // Counted only while the bar shows: a Parse XML click on a small record takes a millisecond.
  if (!bar_->isHidden()) bar_->showCount(model_.shownFieldCount(), model_.tree().fieldCount());
}

}  // namespace tarq::gui
