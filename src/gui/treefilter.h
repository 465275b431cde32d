#pragma once

#include <QObject>

namespace tarq::gui {

class FilterBar;
class LabelTreeModel;
class LabelTreeView;

// The tree's filter: the bar above the tree and the fields it lets the model show. As the
// words change the tree shows the fields that match, expanded; the bar counts them. Closing
// the bar shows every field again, with the field that was current still current.
class TreeFilter : public QObject {
  Q_OBJECT

 public:
  TreeFilter(LabelTreeView& view, LabelTreeModel& model, QObject* parent = nullptr);

  // Shows the bar and puts the focus in its line.
  void open();
  // Filters a new tree as the bar asks, leaving it for the caller to expand.
  void reapply();

 private:
  void filter();
  void close();
  void showCount();

  LabelTreeView& view_;
  LabelTreeModel& model_;
  FilterBar* bar_;
};

}  // namespace tarq::gui
