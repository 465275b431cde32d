#pragma once

#include <QTreeView>

namespace tarq::gui {

// The tree view of the window, with room for a bar across its top (the filter line) while
// that bar is visible. The bar lives inside the view's frame, so the view's own place and
// size in the window never change when the bar comes and goes.
class LabelTreeView : public QTreeView {
  Q_OBJECT

 public:
  using QTreeView::QTreeView;

  // Takes the bar as a child; it is laid out above the rows whenever it is visible.
  void setTopBar(QWidget* bar);

 protected:
  void updateGeometries() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* bar_ = nullptr;
};

}  // namespace tarq::gui
