/*
 * Builds the filter bar's widgets and wires them together. Typed words restart one single-shot
 * timer whose timeout emits changed(), while the check box, an emptied line and dismiss() emit it
 * at once. Escape is an action on the bar, reported through escaped(). dismiss() resets both
 * inputs with their signals blocked, so a reset emits changed() at most once.
 */
#include "gui/filterbar.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include "gui/fieldfilter.h"

namespace tarq::gui {

FilterBar::FilterBar(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      findingsOnly_(new QCheckBox("Only fields with findings", this)),
      count_(new QLabel(this)),
      pause_(new QTimer(this)) {
  setObjectName("filterBar");
  edit_->setObjectName("filterEdit");
  edit_->setPlaceholderText("Words to find in the fields");
  edit_->setClearButtonEnabled(true);
  findingsOnly_->setObjectName("filterFindingsOnly");
  count_->setObjectName("filterCount");
  pause_->setObjectName("filterPause");
  // start() restarts a running timer, so only the last key's pause fires: "abc" typed 100 ms apart
  // emits changed() once, 200 ms after "c".
  pause_->setSingleShot(true);
  pause_->setInterval(kTypingPause);
  setAutoFillBackground(true);  // over the tree's frame, in the window's colour
  setBackgroundRole(QPalette::Button);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(edit_, 0, 0);
  layout->addWidget(count_, 0, 1);
  layout->addWidget(findingsOnly_, 1, 0, 1, 2);
  layout->setColumnStretch(0, 1);
  auto* escape = new QAction(this);
  escape->setObjectName("filterEscapeAction");
  escape->setShortcut(Qt::Key_Escape);
  // Escape fires while the focus is in the line or the check box, not elsewhere in the window.
  escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(escape);
  connect(escape, &QAction::triggered, this, &FilterBar::escaped);
  connect(edit_, &QLineEdit::textChanged, this, &FilterBar::wordsEdited);
  connect(pause_, &QTimer::timeout, this, &FilterBar::changed);
  connect(findingsOnly_, &QCheckBox::toggled, this, &FilterBar::askNow);
  // Hidden until open() shows it.
  hide();
}

QString FilterBar::words() const { return edit_->text(); }

bool FilterBar::onlyWithFindings() const { return findingsOnly_->isChecked(); }

void FilterBar::showCount(std::size_t shown, std::size_t total) {
  count_->setText(QString("%1 of %2 fields").arg(groupedCount(shown), groupedCount(total)));
}

void FilterBar::open() {
  show();
  edit_->setFocus();
  edit_->selectAll();
}

void FilterBar::wordsEdited(const QString& words) {
  if (words.isEmpty()) return askNow();  // the whole tree again costs no pass
  pause_->start();
}

void FilterBar::askNow() {
  // Stopped first, so words still pending cannot emit a second changed() after this one.
  pause_->stop();
  emit changed();
}

void FilterBar::dismiss() {
  pause_->stop();
  // Read before clearing: a bar already empty asks for nothing new, so hiding it emits nothing.
  const bool asked = !edit_->text().isEmpty() || findingsOnly_->isChecked();
  {
    // Without the blockers, clear() and setChecked(false) would each reach wordsEdited or askNow
    // and emit changed() on their own.
    const QSignalBlocker blockEdit(edit_);
    const QSignalBlocker blockBox(findingsOnly_);
    edit_->clear();
    findingsOnly_->setChecked(false);
  }
  hide();
  if (asked) emit changed();
}

}  // namespace tarq::gui
