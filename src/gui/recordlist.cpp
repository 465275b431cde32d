/*
 * Keeps the records as a flat table: setRecords expands folders into their record files and keeps,
 * for each row, a cleaned absolute path, a display name and a state, plus a hash from path to row.
 * setStates takes batches of found states by row id and keeps three running counts (findings,
 * failures, unknown) by taking out each old state and adding the new one, so countText never walks
 * the rows. data() serves names and states for display and, through its own roles, the path, a
 * problem word for filtering and a numeric sort key.
 */
#include "gui/recordlist.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "files/recordfolder.h"
#include "gui/fieldfilter.h"

namespace tarq::gui {

// Both setRecords and rowOf go through this, so a relative path, or one with ".." or doubled
// separators, finds the same row.
QString RecordList::key(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

void RecordList::setRecords(const QStringList& filesAndFolders) {
  beginResetModel();
  paths_.clear();
  names_.clear();
  rows_.clear();
  for (const QString& given : filesAndFolders) {
    const QFileInfo info(given);
    if (info.isDir()) {
      const QDir folder(info.absoluteFilePath());
      for (const QString& path : files::recordFilesBelow(info.absoluteFilePath())) {
        paths_.push_back(key(path));
        names_ << QDir::toNativeSeparators(folder.relativeFilePath(path));
      }
    } else {
      paths_.push_back(key(given));
      names_ << info.fileName();
    }
  }
  // A file given twice, for example directly and again inside a folder, keeps two rows, but the
  // hash holds only the later row for its path.
  for (std::size_t i = 0; i < paths_.size(); ++i) rows_.insert(paths_[i], int(i));
  states_.assign(paths_.size(), RecordState());
  withFindings_ = failed_ = 0;
  // The counts start as if each row were unknown: 200 rows give 0, 0 and 200.
  unknown_ = paths_.size();
  endResetModel();
}

int RecordList::rowOf(const QString& path) const { return rows_.value(key(path), -1); }

bool RecordList::hasProblem(int row) const {
  const RecordState::Kind kind = states_[std::size_t(row)].kind;
  return kind == RecordState::Kind::Findings || kind == RecordState::Kind::Failure;
}

void RecordList::setStates(const FoundStates& found) {
  // Clean states have no counter, so taking one out or putting one in leaves the counts alone;
  // Unknown to Findings lowers unknown_ by one and raises withFindings_ by one. A sign of -1
  // becomes the largest size_t, and adding it takes one off by wraparound.
  auto tally = [this](const RecordState& state, int sign) {
    std::size_t* counter = state.kind == RecordState::Kind::Findings  ? &withFindings_
                           : state.kind == RecordState::Kind::Failure ? &failed_
                           : state.kind == RecordState::Kind::Unknown ? &unknown_
                                                                      : nullptr;
    if (counter != nullptr) *counter += std::size_t(sign);
  };
  // The lowest and highest row touched make one span for the signal: ids 5, 2 and 9 give rows 2 to
  // 9.
  std::size_t first = states_.size(), last = 0;
  for (const FoundState& f : found) {
    // An id past the rows is skipped without touching the counts.
    if (f.id >= states_.size()) continue;
    RecordState& state = states_[f.id];
    tally(state, -1);
    state = f.state;
    tally(state, +1);
    first = std::min(first, f.id);
    last = std::max(last, f.id);
  }
  // One signal for the whole batch: a sorted view moves the rows that changed in one pass.
  if (first <= last) emit dataChanged(index(int(first), 0), index(int(last), StateColumn));
}

QString RecordList::countText() const {
  QString text =
      QString("%1 of %2 records %3 findings")
          .arg(groupedCount(withFindings_), groupedCount(paths_.size()), withFindings_ == 1 ? "has" : "have");
  // The verb follows the count: 1 gives "1 does not parse", 3 gives "3 do not parse".
  if (failed_ > 0) text += QString("; %1 %2 not parse").arg(groupedCount(failed_), failed_ == 1 ? "does" : "do");
  if (unknown_ > 0) text += QString("; %1 still to check").arg(groupedCount(unknown_));
  return text;
}

int RecordList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(paths_.size()); }

int RecordList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant RecordList::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = std::size_t(index.row());
  const RecordState& state = states_[row];
  switch (role) {
    case Qt::DisplayRole:
      return index.column() == NameColumn ? names_[int(row)] : stateText(state);
    case Qt::ToolTipRole:
      return index.column() == NameColumn ? QDir::toNativeSeparators(paths_[row]) : stateText(state);
    case kPathRole:
      return paths_[row];
    case kProblemRole:
      // A fixed word rather than a flag, so the proxy's regular-expression filter can match it.
      return hasProblem(int(row)) ? QStringLiteral("problem") : QString();
    case kSortRole: {
      if (index.column() == NameColumn) return names_[int(row)];
      // Clean first, then by the number of findings, then failures; unknown ones last.
      const qulonglong rank = state.kind == RecordState::Kind::Clean      ? 0
                              : state.kind == RecordState::Kind::Findings ? 1
                              : state.kind == RecordState::Kind::Failure  ? 2
                                                                          : 3;
      // The kind sits above bit 48 and the findings count below it, so one number sorts by kind
      // and then by count: 3 findings give (1 << 48) + 3, before any failure at 2 << 48 or more.
      return (rank << 48) + qulonglong(state.findings);
    }
    default:
      return {};
  }
}

QVariant RecordList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == NameColumn ? QStringLiteral("Name") : QStringLiteral("State");
}

}  // namespace tarq::gui
