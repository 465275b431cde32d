#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/labeltree.h"

namespace tarq::gui {

// The tree view's model over a LabelTree: the root, its fields and one value under each.
// Captions are made from the plain data when a row is shown, so a million fields cost no
// objects per row. A caption edited in place is kept here and read by nothing else but a
// copy of that row. A field with findings shows the style's warning icon, and its findings'
// texts as its tool tip and accessible description; a value row shows the whole value as its
// tool tip. The root may show only some of the fields (a filter): their indices alone are
// kept, so the rows stay as cheap as the whole tree's.
class LabelTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  using QAbstractItemModel::QAbstractItemModel;

  // The record's text as parsed, and the byte in it where a position is: what the tree does
  // not keep (a field's markup, attributes) is read from there. None once the text is no
  // longer the one parsed.
  struct Source {
    std::string_view text;
    std::size_t at;
  };
  using SourceLookup = std::function<std::optional<Source>(TextPosition)>;
  void setSourceLookup(SourceLookup lookup) { source_ = std::move(lookup); }

  void setTree(LabelTree tree);
  void clear() { setTree(LabelTree()); }
  // Shows only these fields under the root, in ascending order; showAllFields() every one
  // again. A new tree shows every field.
  void showFields(std::vector<std::uint32_t> fields);
  void showAllFields();
  bool isFiltered() const { return filtered_; }
  std::size_t shownFieldCount() const { return filtered_ ? shown_.size() : tree_.fieldCount(); }
  // Tells the views to forget every node's state (expanded, selected) while the data
  // stays: the cheap way to fold a huge tree.
  void forgetViewState();
  const LabelTree& tree() const { return tree_; }
  // Nodes shown at every level: 0, or the root, its fields and their values.
  std::size_t nodeCount() const { return tree_.isEmpty() ? 0 : 1 + 2 * shownFieldCount(); }
  QModelIndex rootIndex() const { return index(0, 0); }
  // The value row of a field row, or a value row itself; invalid for the root.
  QModelIndex valueIndex(const QModelIndex& index) const;
  // Where the field of a field or value row starts in the text it was parsed from; unknown
  // ({0, 0}) for the root.
  TextPosition positionOf(const QModelIndex& index) const;
  // The field of a field or value row; none for the root.
  std::optional<std::size_t> fieldAt(const QModelIndex& index) const;
  // The row of a field, invalid while the field is not shown.
  QModelIndex fieldIndex(std::size_t field) const;
  // The next field row shown after the field of `from` (before it if not `forward`) that has
  // findings, going round past the last; from the root or no row, the first (or last). Invalid
  // when no field shown has any.
  QModelIndex findingRow(const QModelIndex& from, bool forward) const;
  // The fields shown as a table under a header row, one line a field ending in "\n": code,
  // description, value and the findings' texts joined by "; ", separated by tabs. A tab or
  // line break inside a cell becomes a space, so the columns stay when it is pasted into a
  // spreadsheet.
  QString tableText() const;
  // What Copy value gives for a field or value row: the value, or for a field that holds
  // markup that markup as text; empty for the root.
  QString valueToCopy(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // Internal ids: 0 the root, 1..n field i-1, n+1..2n the value of field i-n-1.
  enum class Level { Root, Field, Value };
  Level levelOf(quintptr id) const;
  std::size_t fieldOf(quintptr id) const;
  QString caption(quintptr id) const;
  QVariant findingsData(quintptr id, int role) const;
  QVariant valueToolTip(quintptr id) const;
  QVariant rootToolTip() const;
  // The markup an ERROR field holds, from the text; empty when the text is not at hand.
  std::string_view markupOf(std::size_t field) const;
  // "name="value"" a line, of the start tag at a position; empty when the text is not at hand.
  QString attributesAt(std::optional<Source> source) const;
  std::size_t fieldAtRow(std::size_t row) const { return filtered_ ? shown_[row] : row; }
  int rowOfField(std::size_t field) const;
  QModelIndex fieldRow(std::size_t row) const;
  bool hasFindings(std::size_t field) const;

  LabelTree tree_;
  QHash<quintptr, QString> edited_;
  std::vector<std::uint32_t> shown_;  // while filtered
  bool filtered_ = false;
  mutable QIcon warningIcon_;
  SourceLookup source_;  // loaded when the first field with findings is shown
};

}  // namespace tarq::gui
