#include "gui/labeltreemodel.h"

#include <QApplication>
#include <QStyle>
#include <QTextDocument>

#include "core/checks.h"

namespace tarq::gui {
namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A table cell: a tab or line break would start another column or line.
void appendCell(QString& out, QString text) {
  for (QChar& c : text) {
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  }
  out += text;
}

}  // namespace

void LabelTreeModel::setTree(LabelTree tree) {
  beginResetModel();
  tree_ = std::move(tree);
  edited_.clear();
  endResetModel();
}

void LabelTreeModel::forgetViewState() {
  beginResetModel();
  endResetModel();
}

LabelTreeModel::Level LabelTreeModel::levelOf(quintptr id) const {
  if (id == 0) return Level::Root;
  return id <= tree_.fieldCount() ? Level::Field : Level::Value;
}

std::size_t LabelTreeModel::fieldOf(quintptr id) const {
  return levelOf(id) == Level::Field ? id - 1 : id - 1 - tree_.fieldCount();
}

QModelIndex LabelTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0 || tree_.isEmpty()) return {};
  if (!parent.isValid()) return row == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
  const quintptr id = parent.internalId();
  switch (levelOf(id)) {
    case Level::Root:
      return std::size_t(row) < tree_.fieldCount() ? createIndex(row, 0, quintptr(row) + 1) : QModelIndex();
    case Level::Field:
      return row == 0 ? createIndex(0, 0, id + tree_.fieldCount()) : QModelIndex();
    case Level::Value:
      break;
  }
  return {};
}

QModelIndex LabelTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const quintptr id = child.internalId();
  switch (levelOf(id)) {
    case Level::Root:
      return {};
    case Level::Field:
      return createIndex(0, 0, quintptr(0));
    case Level::Value: {
      const std::size_t field = fieldOf(id);
      return createIndex(int(field), 0, quintptr(field) + 1);
    }
  }
  return {};
}

int LabelTreeModel::rowCount(const QModelIndex& parent) const {
  if (tree_.isEmpty() || parent.column() > 0) return 0;
  if (!parent.isValid()) return 1;
  switch (levelOf(parent.internalId())) {
    case Level::Root:
      return int(tree_.fieldCount());
    case Level::Field:
      return 1;
    case Level::Value:
      return 0;
  }
  return 0;
}

int LabelTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool LabelTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QString LabelTreeModel::caption(quintptr id) const {
  switch (levelOf(id)) {
    case Level::Root:
      return fromUtf8(tree_.rootCaption());
    case Level::Field:
      return fromUtf8(tree_.fieldCaption(fieldOf(id)));
    case Level::Value:
      return fromUtf8(tree_.valueCaption(fieldOf(id)));
  }
  return {};
}

QVariant LabelTreeModel::findingsData(quintptr id, int role) const {
  if (levelOf(id) != Level::Field) return {};
  const std::size_t field = fieldOf(id);
  const auto [first, last] = tree_.findingsOf(field);
  if (first == last) return {};
  if (role == Qt::DecorationRole) {
    if (warningIcon_.isNull()) warningIcon_ = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return warningIcon_;
  }
  const QString text = QString::fromStdString(fieldFindingsText(tree_, field, "\n"));
  // The tool tip is rich text made from the plain text, so a value quoted in a finding is
  // never taken for markup.
  return role == Qt::ToolTipRole ? Qt::convertFromPlainText(text) : text;
}

QVariant LabelTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const quintptr id = index.internalId();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
      if (auto it = edited_.constFind(id); it != edited_.constEnd()) return *it;
      return caption(id);
    case Qt::DecorationRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      return findingsData(id, role);
    default:
      return {};
  }
}

bool LabelTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  edited_.insert(index.internalId(), value.toString());
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

QModelIndex LabelTreeModel::valueIndex(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  switch (levelOf(index.internalId())) {
    case Level::Root:
      return {};
    case Level::Field:
      return this->index(0, 0, index);
    case Level::Value:
      return index;
  }
  return {};
}

TextPosition LabelTreeModel::positionOf(const QModelIndex& index) const {
  if (!index.isValid() || levelOf(index.internalId()) == Level::Root) return {};
  return tree_.position(fieldOf(index.internalId()));
}

QString LabelTreeModel::tableText() const {
  QString out;
  for (std::size_t i = 0; i < tree_.fieldCount(); ++i) {
    appendCell(out, fromUtf8(tree_.fieldName(i)));
    out += u'\t';
    appendCell(out, fromUtf8(tree_.fieldDescription(i)));
    out += u'\t';
    appendCell(out, fromUtf8(tree_.valueCaption(i)));
    out += u'\t';
    appendCell(out, QString::fromStdString(fieldFindingsText(tree_, i, "; ")));
    out += u'\n';
  }
  return out;
}

Qt::ItemFlags LabelTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  if (levelOf(index.internalId()) == Level::Value) f |= Qt::ItemNeverHasChildren;
  return f;
}

}  // namespace tarq::gui
