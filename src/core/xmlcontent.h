#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarq {

enum class NodeKind : std::uint8_t {
  Element,
  Text,
  CData,
  Comment,
  ProcessingInstruction,
  EntityReference,
};

// What a node's value is by the document's rule: a non-empty text, none (the tree's
// "BLANK"), or none that can be read because the element holds markup: two or more nodes,
// or one that is not text (the tree's "ERROR").
enum class ValueKind : std::uint8_t { Text, Blank, Markup };

struct NodeValue {
  ValueKind kind;
  std::string_view text;  // empty unless kind is Text
};

// What an element holds, as far as its value is concerned.
enum class ElementContent : std::uint8_t {
  Nothing,     // no child nodes
  SingleText,  // exactly one child, a text node or a CDATA section
  Other,       // two or more child nodes, or one that is not text
};

// The parsed content the program reads: the document element's name and its child
// nodes with their names and values. Immutable once built, so the tree may share it.
class XmlContent {
 public:
  // 16 bytes a child. The texts of one document stay under 4 GiB: the parser takes at
  // most 2 GiB, and no encoding grows by more than half on its way to UTF-8.
  struct Child {
    std::uint32_t textOffset;  // in text_: the node's own text, or an element's single text
    std::uint32_t textLength;
    std::uint32_t name;  // index into names_
    NodeKind kind;
    ElementContent content;  // elements only
  };

  std::string_view rootName() const { return rootName_; }
  std::size_t childCount() const { return children_.size(); }
  NodeKind kind(std::size_t i) const { return children_[i].kind; }
  std::string_view name(std::size_t i) const { return names_[children_[i].name]; }
  // Children of the same name have the same id, below nameCount().
  std::uint32_t nameId(std::size_t i) const { return children_[i].name; }
  std::size_t nameCount() const { return names_.size(); }
  std::string_view nameOfId(std::uint32_t id) const { return names_[id]; }
  // The node value by the document's rule.
  NodeValue value(std::size_t i) const;

 private:
  friend class XmlContentBuilder;
  std::string rootName_;
  std::vector<std::string> names_;
  std::vector<Child> children_;
  std::string text_;
};

}  // namespace tarq
