#include "gui/labeltreeview.h"

#include <QEvent>

namespace tarq::gui {

void LabelTreeView::setTopBar(QWidget* bar) {
  bar_ = bar;
  bar_->setParent(this);
  bar_->installEventFilter(this);
  updateGeometries();
}

void LabelTreeView::updateGeometries() {
  QTreeView::updateGeometries();  // sets the margins for the header, which is hidden
  if (!bar_ || bar_->isHidden()) return;
  const int height = bar_->sizeHint().height();
  setViewportMargins(0, height, 0, 0);
  const QRect rows = viewport()->geometry();
  bar_->setGeometry(rows.left(), rows.top() - height, rows.width(), height);
}

bool LabelTreeView::eventFilter(QObject* watched, QEvent* event) {
  // Sent when the bar itself is shown or hidden, not when the whole view is.
  if (watched == bar_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
    updateGeometries();
  return QTreeView::eventFilter(watched, event);
}

}  // namespace tarq::gui
