#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

#include "gui/recordstates.h"

namespace tarq::gui {

// The records of the list: one row each, its name and its state. A folder given gives the
// *.xml files below it (named by their path inside it), a file gives itself (named by its
// file name). The sort role orders the names by path and the states from clean to failed.
class RecordList : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { NameColumn, StateColumn };
  static constexpr int kSortRole = Qt::UserRole;
  static constexpr int kPathRole = Qt::UserRole + 1;
  static constexpr int kProblemRole = Qt::UserRole + 2;  // "problem" for findings or a failure, else empty

  using QAbstractTableModel::QAbstractTableModel;

  // Replaces the list; every state is unknown until found.
  void setRecords(const QStringList& filesAndFolders);
  // The paths, by row (the records' ids for RecordStates).
  const std::vector<QString>& paths() const { return paths_; }
  // The row of a path (as given or any equal form of it), or -1.
  int rowOf(const QString& path) const;
  const RecordState& state(int row) const { return states_[std::size_t(row)]; }
  void setStates(const FoundStates& found);
  bool hasProblem(int row) const;

  // "12 of 200 records have findings", then how many do not parse and are still to check.
  QString countText() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  static QString key(const QString& path);

  std::vector<QString> paths_;
  QStringList names_;
  std::vector<RecordState> states_;
  QHash<QString, int> rows_;
  std::size_t withFindings_ = 0, failed_ = 0, unknown_ = 0;
};

}  // namespace tarq::gui
