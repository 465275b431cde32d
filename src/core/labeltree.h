#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/xmldocument.h"

namespace tarq {


// The tree a parse shows, as plain data: the root, one field per child of the document
// element and one value under each. It shares the parsed text, read-only, so it stays
// whole when the document is later replaced or emptied.
class LabelTree {
 public:
  bool isEmpty() const { return content_ == nullptr; }
  std::string_view rootCaption() const;
  std::size_t fieldCount() const { return fields_.size(); }
  // "<name> - <description>"
  std::string fieldCaption(std::size_t i) const;
  std::string_view fieldName(std::size_t i) const;
  std::string_view fieldDescription(std::size_t i) const {
    return std::string_view(fields_[i].description, fields_[i].descriptionLength);
  }
  ValueKind valueKind(std::size_t i) const { return fields_[i].kind; }
  // The value as text, "BLANK" or "ERROR".
  std::string_view valueCaption(std::size_t i) const;
  // The children whose handling the walk completed: the status bar's count.
  std::size_t count() const { return count_; }

 private:
  friend LabelTree buildLabelTree(const XmlDocument&, const std::function<void(const std::string&)>&);
  struct Field {  // 16 bytes a field
    const char* description;
    std::uint32_t child;
    std::uint8_t descriptionLength;
    ValueKind kind;
  };
  std::shared_ptr<const XmlContent> content_;
  std::vector<Field> fields_;
  std::size_t count_ = 0;
};

// Walks the document element's children into a LabelTree. A child's value that cannot
// be read shows "ERROR"; any other failure while handling a child is passed to
// `reportFailure` and that child is left uncounted. An empty document gives an empty tree.
LabelTree buildLabelTree(const XmlDocument& document, const std::function<void(const std::string&)>& reportFailure);

}  // namespace tarq
