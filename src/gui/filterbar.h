#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarq::gui {

// The filter line above the tree: the words typed, the check box "Only fields with findings"
// and how many fields match. Escape closes it.
class FilterBar : public QWidget {
  Q_OBJECT

 public:
  explicit FilterBar(QWidget* parent = nullptr);

  QString words() const;
  bool onlyWithFindings() const;
  // Shows "12 of 1,000,000 fields".
  void showCount(std::size_t shown, std::size_t total);
  // Shows the bar with the focus in its line, the words selected for typing over.
  void open();
  // Empties the line, clears the check box and hides the bar; emits changed() once if that
  // changes what it asks for.
  void dismiss();

 signals:
  // The words or the check box changed.
  void changed();
  // Escape was pressed in the bar.
  void escaped();

 private:
  QLineEdit* edit_;
  QCheckBox* findingsOnly_;
  QLabel* count_;
};

}  // namespace tarq::gui
