#include "core/labeltree.h"

#include <exception>

#include "core/fielddictionary.h"
#include "core/xmldocument.h"

namespace tarq {

std::string_view LabelTree::rootCaption() const { return content_ ? content_->rootName() : std::string_view(); }

std::string_view LabelTree::fieldName(std::size_t i) const { return content_->name(fields_[i].child); }

std::string LabelTree::fieldCaption(std::size_t i) const {
  const std::string_view name = fieldName(i);
  const std::string_view description = fieldDescription(i);
  std::string caption;
  caption.reserve(name.size() + 3 + description.size());
  caption.append(name).append(" - ").append(description);
  return caption;
}

NodeKind LabelTree::fieldKind(std::size_t i) const { return content_->kind(fields_[i].child); }

std::string_view LabelTree::valueText(std::size_t i) const {
  return fields_[i].kind == ValueKind::Text ? content_->value(fields_[i].child).text : std::string_view();
}

std::string_view LabelTree::valueCaption(std::size_t i) const {
  switch (fields_[i].kind) {
    case ValueKind::Blank:
      return "BLANK";
    case ValueKind::Markup:
      return "ERROR";
    case ValueKind::Text:
      break;
  }
  return content_->value(fields_[i].child).text;
}

LabelTree buildLabelTree(const XmlDocument& document, const std::function<void(const std::string&)>& reportFailure) {
  LabelTree tree;
  tree.content_ = document.content();
  if (!tree.content_) return tree;
  const XmlContent& content = *tree.content_;
  const std::size_t children = content.childCount();
  tree.fields_.reserve(children);
  tree.descriptions_.resize(content.nameCount());  // a null view: not looked up yet
  for (std::size_t i = 0; i < children; ++i) {
    try {
      std::string_view& description = tree.descriptions_[content.nameId(i)];
      if (description.data() == nullptr) description = DescribeField(content.name(i));
      LabelTree::Field& field =
          tree.fields_.emplace_back(LabelTree::Field{static_cast<std::uint32_t>(i), ValueKind::Markup});
      try {  // the value step is guarded on its own: a value that cannot be read is "ERROR"
        field.kind = content.value(i).kind;
      } catch (...) {
        field.kind = ValueKind::Markup;
      }
      ++tree.count_;
    } catch (const std::exception& e) {
      if (reportFailure) reportFailure(e.what());
    }
  }
  return tree;
}

}  // namespace tarq
