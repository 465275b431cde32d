/*
 * Builds a LabelTree's dictionary entries by name and value kinds by child from a parsed
 * document's shared content, and gives the captions and finding ranges the tree shows.
 */
#include "core/labeltree.h"

#include <algorithm>

namespace tarq {

LabelTree::LabelTree(const XmlDocument& document) : content_(document.content()) {
  if (!content_) return;
  const XmlContent& content = *content_;
  entries_.resize(content.nameCount());
  // Looking each code up once per name id, not once per field, lets fields of one name share one
  // entry.
  for (std::uint32_t id = 0; id < entries_.size(); ++id) entries_[id] = lookupField(content.nameOfId(id));
  const std::size_t children = content.childCount();
  kinds_.reserve(children);
  for (std::size_t i = 0; i < children; ++i) kinds_.push_back(content.value(i).kind);
}

// A field with no entry falls back to DescribeField's answer for an unknown code.
std::string_view descriptionOf(const FieldEntry* entry) { return entry ? entry->description : DescribeField({}); }

std::string_view valueCaptionOf(ValueKind kind, std::string_view text) {
  switch (kind) {
    case ValueKind::Blank:
      return "BLANK";
    case ValueKind::Markup:
      return "ERROR";
    case ValueKind::Text:
      break;
  }
  return text;
}

std::string LabelTree::fieldCaption(std::size_t i) const {
  const std::string_view name = fieldName(i);
  const std::string_view description = fieldDescription(i);
  std::string caption;
  caption.reserve(name.size() + 3 + description.size());
  caption.append(name).append(" - ").append(description);
  return caption;
}

// The binary search relies on findings being sorted by field; the scan after it covers only that
// field's own findings, and a field with none gets an empty range at the point where its findings
// would be.
std::pair<std::size_t, std::size_t> LabelTree::findingsOf(std::size_t field) const {
  const std::vector<Finding>& list = findings_.list;
  const auto byField = [](const Finding& f, std::size_t i) { return f.field < i; };
  const auto first = std::lower_bound(list.begin(), list.end(), field, byField);
  auto last = first;
  while (last != list.end() && last->field == field) ++last;
  return {static_cast<std::size_t>(first - list.begin()), static_cast<std::size_t>(last - list.begin())};
}

}  // namespace tarq
