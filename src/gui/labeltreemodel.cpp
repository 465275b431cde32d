/*
 * Presents a parsed LabelTree as a Qt item model with one root row, one row per shown field under
 * it, and one value row under each field. Each index carries an id that names its level and field,
 * so parent() and data() work from the id alone and never walk a tree. setTree loads a parse,
 * showFields and showAllFields narrow or widen the rows a filter leaves, and the editor's text
 * reaches the model through the source_ callback for attributes and markup. Text typed in a row is
 * kept beside the tree, keyed by id, and shown in place of its caption.
 */
#include "gui/labeltreemodel.h"

#include <QApplication>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

#include "core/checks.h"
#include "rawtext/spreadsheet.h"
#include "gui/fieldmarkup.h"

namespace tarq::gui {
namespace {

// Takes the view's size, so the text needs no terminating zero.
QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A value's tool tip shows this many characters at most: a tip the size of the screen tells
// nothing more.
constexpr qsizetype kToolTipLength = 4000;

// The first line of a text that holds more than white space, without the white space around
// it: text directly in the record mostly starts with a line break.
std::string_view firstLineOfWords(std::string_view text) {
  // Example: "\n  ABC def \r\nmore" skips to 'A', stops at '\r', trims the trailing space and
  // gives "ABC def"; an empty or all-blank text gives an empty view.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  std::size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  while (end > start && blank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// A table cell: a tab or line break would start another column or line; a text a
// spreadsheet would run as a formula is shown as text.
void appendCell(QString& out, std::string_view utf8) {
  // The guard character goes before the text, so the cell's content itself stays unchanged after
  // it.
  if (rawtext::runsAsFormula(utf8)) out += QChar(rawtext::kFormulaGuard);
  QString text = fromUtf8(utf8);
  for (QChar& c : text) {
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  }
  out += text;
}

}  // namespace

// A new tree drops the typed captions and any filter, since both are keyed to the old tree's
// fields.
void LabelTreeModel::setTree(LabelTree tree) {
  beginResetModel();
  tree_ = std::move(tree);
  edited_.clear();
  shown_.clear();
  filtered_ = false;
  endResetModel();
}

// `fields` must be ascending field numbers: rowOfField searches them with lower_bound. Typed
// captions survive, since ids follow fields, not rows.
void LabelTreeModel::showFields(std::vector<std::uint32_t> fields) {
  beginResetModel();
  shown_ = std::move(fields);
  filtered_ = true;
  endResetModel();
}

void LabelTreeModel::showAllFields() {
  beginResetModel();
  shown_ = {};  // its memory goes too
  filtered_ = false;
  endResetModel();
}

// Unfiltered, row and field number are the same; filtered, a field the filter hides gives -1.
int LabelTreeModel::rowOfField(std::size_t field) const {
  if (!filtered_) return int(field);
  const auto it = std::lower_bound(shown_.begin(), shown_.end(), field);
  return it != shown_.end() && *it == field ? int(it - shown_.begin()) : -1;
}

// A field row's id is its field number plus one, leaving 0 for the root.
QModelIndex LabelTreeModel::fieldRow(std::size_t row) const {
  return createIndex(int(row), 0, quintptr(fieldAtRow(row)) + 1);
}

// A reset with the same data: views let go of their expansion, selection and current row.
void LabelTreeModel::forgetViewState() {
  beginResetModel();
  endResetModel();
}

// Ids: 0 is the root, 1 to fieldCount a field, and above that a value. With 10 fields, field 3 is
// id 4 and its value id 14.
LabelTreeModel::Level LabelTreeModel::levelOf(quintptr id) const {
  if (id == 0) return Level::Root;
  return id <= tree_.fieldCount() ? Level::Field : Level::Value;
}

// Example with 10 fields: id 4 gives 4 - 1 = 3, and id 14 gives 14 - 1 - 10 = 3.
std::size_t LabelTreeModel::fieldOf(quintptr id) const {
  return levelOf(id) == Level::Field ? id - 1 : id - 1 - tree_.fieldCount();
}

QModelIndex LabelTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0 || tree_.isEmpty()) return {};
  // The single top-level row is the root, and only while a tree is loaded.
  if (!parent.isValid()) return row == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
  const quintptr id = parent.internalId();
  switch (levelOf(id)) {
    case Level::Root:
      return std::size_t(row) < shownFieldCount() ? fieldRow(std::size_t(row)) : QModelIndex();
    case Level::Field:
      // A field's only child is its value, whose id is the field's plus fieldCount.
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
      // The field's row comes from rowOfField, since under a filter it is not the field number.
      return createIndex(rowOfField(field), 0, quintptr(field) + 1);
    }
  }
  return {};
}

int LabelTreeModel::rowCount(const QModelIndex& parent) const {
  if (tree_.isEmpty() || parent.column() > 0) return 0;
  if (!parent.isValid()) return 1;
  switch (levelOf(parent.internalId())) {
    case Level::Root:
      return int(shownFieldCount());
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
    case Level::Value: {
      const std::size_t field = fieldOf(id);
      const NodeKind kind = tree_.fieldKind(field);
      const std::string_view value = tree_.valueCaption(field);
      // Text and CData values show only their first line of words; the tool tip and a copy keep
      // the whole value.
      return fromUtf8(kind == NodeKind::Text || kind == NodeKind::CData ? firstLineOfWords(value) : value);
    }
  }
  return {};
}

std::string_view LabelTreeModel::markupOf(std::size_t field) const {
  // Only a Markup value, with the editor's text reachable, is read back from the source: the tree
  // holds a caption for it, not its markup.
  if (tree_.valueKind(field) != ValueKind::Markup || !source_) return {};
  const std::optional<Source> source = source_(tree_.position(field));
  return source ? elementContent(source->text, source->at) : std::string_view();
}

QString LabelTreeModel::attributesAt(std::optional<Source> source) const {
  if (!source) return {};
  QString out;
  // One name="value" line per start-tag attribute, in the order startTagAttributes gives them.
  for (const auto& [name, value] : startTagAttributes(source->text, source->at)) {
    if (!out.isEmpty()) out += u'\n';
    out += fromUtf8(name) + "=\"" + fromUtf8(value) + u'"';
  }
  return out;
}

QVariant LabelTreeModel::rootToolTip() const {
  const std::size_t findings = tree_.findings().size();
  QString text = findings == 0   ? QStringLiteral("No findings")
                 : findings == 1 ? QStringLiteral("1 finding")
                                 : QString("%1 findings").arg(findings);
  if (source_) {
    // The record's document element's attributes follow the count, when the text has such an
    // element and it has any.
    if (const std::optional<Source> whole = source_({1, 1})) {  // the whole text, from its start
      const std::size_t at = documentElementStart(whole->text);
      if (at != std::string_view::npos) {
        const QString attributes = attributesAt(Source{whole->text, at});
        if (!attributes.isEmpty()) text += "\n" + attributes;
      }
    }
  }
  return Qt::convertFromPlainText(text);
}

QVariant LabelTreeModel::valueToolTip(quintptr id) const {
  const std::string_view markup = markupOf(fieldOf(id));
  const std::string_view value = markup.empty() ? tree_.valueCaption(fieldOf(id)) : markup;
  // Decoded no further than the tip shows: a value may be megabytes long.
  const std::size_t bytes = std::min<std::size_t>(value.size(), 4 * kToolTipLength);
  QString text = fromUtf8(value.substr(0, bytes));
  if (text.size() > kToolTipLength || bytes < value.size()) {
    qsizetype cut = std::min(text.size(), kToolTipLength);
    // Cutting between a surrogate pair would leave half a character before the ellipsis.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
    text = text.left(cut) + QChar(0x2026);
  }
  // Rich text made from the plain text, as the findings' tips are: its white space kept, but
  // its lines wrapped, so a long one never runs off the screen.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QVariant LabelTreeModel::findingsData(quintptr id, int role) const {
  if (levelOf(id) != Level::Field) return {};
  const std::size_t field = fieldOf(id);
  const auto [first, last] = tree_.findingsOf(field);
  // With the source reachable, a field's tip shows its attributes even when it has no findings.
  if (role == Qt::ToolTipRole && source_) {
    // Its attributes first, then its findings.
    QString text = attributesAt(source_(tree_.position(field)));
    if (first != last) {
      if (!text.isEmpty()) text += u'\n';
      text += QString::fromStdString(fieldFindingsText(tree_, field, "\n"));
    }
    return text.isEmpty() ? QVariant() : QVariant(Qt::convertFromPlainText(text));
  }
  if (first == last) return {};
  if (role == Qt::DecorationRole) {
    // The icon is fetched once, on first need, and kept.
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
      // A caption typed into a row takes the place of the tree's caption in every text role.
      if (auto it = edited_.constFind(id); it != edited_.constEnd()) return *it;
      return caption(id);
    case Qt::ToolTipRole:
      if (levelOf(id) == Level::Value) return valueToolTip(id);
      if (levelOf(id) == Level::Root) return rootToolTip();
      return findingsData(id, role);
    case Qt::DecorationRole:
    case Qt::AccessibleDescriptionRole:
      return findingsData(id, role);
    default:
      return {};
  }
}

bool LabelTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // Stored for any valid row, the root's too; the tree itself is not changed.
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
      // A field's value is its only child, row 0.
      return this->index(0, 0, index);
    case Level::Value:
      return index;
  }
  return {};
}

TextPosition LabelTreeModel::positionOf(const QModelIndex& index) const {
  // The root has no place in the text: a default position.
  if (!index.isValid() || levelOf(index.internalId()) == Level::Root) return {};
  return tree_.position(fieldOf(index.internalId()));
}

std::optional<std::size_t> LabelTreeModel::fieldAt(const QModelIndex& index) const {
  if (!index.isValid() || levelOf(index.internalId()) == Level::Root) return std::nullopt;
  return fieldOf(index.internalId());
}

QModelIndex LabelTreeModel::fieldIndex(std::size_t field) const {
  // Out-of-range fields and those the filter hides give an invalid index.
  const int row = field < tree_.fieldCount() ? rowOfField(field) : -1;
  return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(field) + 1);
}

bool LabelTreeModel::hasFindings(std::size_t field) const {
  const auto [first, last] = tree_.findingsOf(field);
  return first != last;
}

QModelIndex LabelTreeModel::findingRow(const QModelIndex& from, bool forward) const {
  const std::size_t rows = shownFieldCount();
  if (rows == 0) return {};
  // The row to start from, as if one before the first (or after the last) when none is given.
  std::size_t row = forward ? rows - 1 : 0;
  if (from.isValid() && levelOf(from.internalId()) != Level::Root) {
    const int at = rowOfField(fieldOf(from.internalId()));
    if (at >= 0) row = std::size_t(at);
  }
  // Unfiltered, row equals field number, so row serves as a field number in the searches below.
  if (!filtered_) {
    // The findings are in field order: the next field with one is a search away.
    const std::vector<Finding>& list = tree_.findings();
    if (list.empty()) return {};
    const auto byField = [](const Finding& f, std::size_t i) { return f.field < i; };
    if (forward) {
      // The first finding on a field after the current one; none means going round to the first
      // finding's field.
      auto it = std::lower_bound(list.begin(), list.end(), row + 1, byField);
      return fieldRow(it == list.end() ? list.front().field : it->field);
    }
    // The last finding on a field before the current one; none means going round to the last
    // finding's field.
    auto it = std::lower_bound(list.begin(), list.end(), row, byField);
    return fieldRow(it == list.begin() ? list.back().field : std::prev(it)->field);
  }
  for (std::size_t step = 1; step <= rows; ++step) {
    // Backward, e.g. 5 rows from row 0: step 1 gives row 4. The last step comes back to the start
    // row, so a lone row with findings is found.
    const std::size_t at = forward ? (row + step) % rows : (row + rows - step % rows) % rows;
    if (hasFindings(fieldAtRow(at))) return fieldRow(at);
  }
  return {};
}

QString LabelTreeModel::valueToCopy(const QModelIndex& index) const {
  const QModelIndex value = valueIndex(index);
  if (!value.isValid()) return {};
  const std::string_view markup = markupOf(fieldOf(value.internalId()));
  // Markup values copy their source text; the rest copy what the row shows, typed caption
  // included.
  return markup.empty() ? value.data().toString() : fromUtf8(markup);
}

QString LabelTreeModel::tableText() const {
  // Tab-separated, one line per shown row, so a filter narrows the table too.
  QString out = QStringLiteral("Code\tDescription\tValue\tFindings\n");
  for (std::size_t row = 0; row < shownFieldCount(); ++row) {
    const std::size_t i = fieldAtRow(row);
    appendCell(out, tree_.fieldName(i));
    out += u'\t';
    appendCell(out, tree_.fieldDescription(i));
    out += u'\t';
    appendCell(out, tree_.valueCaption(i));
    out += u'\t';
    appendCell(out, fieldFindingsText(tree_, i, "; "));
    out += u'\n';
  }
  return out;
}

Qt::ItemFlags LabelTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Every row may be edited, which changes only its shown caption (see setData).
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  // Value rows tell the view outright that they never expand.
  if (levelOf(index.internalId()) == Level::Value) f |= Qt::ItemNeverHasChildren;
  return f;
}

}  // namespace tarq::gui
