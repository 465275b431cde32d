#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace tarq::gui {

// The filter line above the tree: the words typed, the check box "Only fields with findings"
// and how many fields match. Escape closes it. A pass over a million fields takes a tenth of a
// second, so words typed are asked for once typing pauses (kTypingPause); the check box, an
// emptied line and Escape ask at once.
class FilterBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTypingPause = 200;  // milliseconds

  explicit FilterBar(QWidget* parent = nullptr);

  QString words() const;
  bool onlyWithFindings() const;
  // Shows "12 of 1,000,000 fields".
  void showCount(std::size_t shown, std::size_t total);
  // Shows the bar with the focus in its line, the words selected for typing over.
  void open();
  // Empties the line, clears the check box and hides the bar; emits changed() once if that
  // changes what it asks for. Words still waiting for the pause are dropped.
  void dismiss();

 signals:
  // The words (once typing pauses) or the check box changed.
  void changed();
  // Escape was pressed in the bar.
  void escaped();

 private:
  QLineEdit* edit_;
  QCheckBox* findingsOnly_;
  QLabel* count_;
  QTimer* pause_;  // runs from the last key typed until the words are asked for

  void wordsEdited(const QString& words);
  void askNow();
};

}  // namespace tarq::gui
