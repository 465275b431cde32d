#pragma once

#include <QDockWidget>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QModelIndex;
class QSortFilterProxyModel;
class QTreeView;

namespace tarq::gui {

class RecordList;
class RecordStates;

// The "Records" pane beside the window: a list of records with their states, found in the
// background; sorted by a click on a column's header, narrowed to the records with findings
// or failures, and counted. Shown only while there is a list. Choosing a row asks the window
// to open that record; the window tells the pane which record it shows.
class RecordsPane : public QDockWidget {
  Q_OBJECT

 public:
  explicit RecordsPane(QWidget* parent = nullptr);
  ~RecordsPane() override;

  // Shows the pane with these records (a folder gives the *.xml files below it, sorted by
  // path), and starts finding their states.
  void showRecords(const QStringList& filesAndFolders);
  bool hasRecords() const;
  // The first row as the list is sorted and narrowed; empty for none.
  QString firstRecord() const;
  // The row after the record on screen (before it if not `forward`), as the list is sorted and
  // narrowed; empty after the last (before the first). From a record the list does not show
  // (not listed, or narrowed away) the walk starts again: the first row (the last, going back).
  QString nextRecord(bool forward) const;
  // The record now on screen: its row, where it is listed, becomes the list's current one.
  void setCurrentRecord(const QString& path);
  // Selects the row of the record on screen again, as after a choice that did not open.
  void showCurrentRecord();
  // The record was saved: its state is found again.
  void recordSaved(const QString& path);
  // The pane's width: the one it has while shown, else the one it will show with (0: its own).
  int keptWidth() const;
  void setKeptWidth(int width) { keptWidth_ = width; }

 signals:
  void recordChosen(const QString& path);

 private:
  void choose(const QModelIndex& index);
  void narrow(bool problemsOnly);
  void showCount();
  int currentSourceRow() const;

  RecordList* list_;
  QSortFilterProxyModel* shown_;
  RecordStates* states_;
  QTreeView* view_;
  QCheckBox* problemsOnly_;
  QLabel* count_;
  QString current_;
  int keptWidth_ = 0;
};

}  // namespace tarq::gui
