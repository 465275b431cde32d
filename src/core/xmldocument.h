#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarq {

// A text that is not well-formed XML: the parser's reason, the line where it found the fault,
// that line's text (UTF-8) as the document's own encoding decodes it, and the column (in
// characters) where the parser names one, else 0.
class XmlParseError : public std::runtime_error {
 public:
  XmlParseError(std::string reason, int line, std::string lineText, int column = 0);
  const std::string& reason() const { return reason_; }
  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& lineText() const { return lineText_; }

 private:
  std::string reason_;
  int line_;
  int column_;
  std::string lineText_;
};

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

// The window's XML document: loads a raw text and keeps what the last successful load
// parsed. A load never fetches anything: no external entity, DTD or network access.
class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Parses the bytes (encoding from the BOM or declaration, UTF-8 otherwise). Replaces
  // what the document held; on failure it holds nothing and XmlParseError is thrown.
  void loadFromBytes(std::string_view bytes);

  bool isEmpty() const { return content_ == nullptr; }
  // Shared with whoever shows it; null when the document is empty.
  std::shared_ptr<const XmlContent> content() const { return content_; }
  // Where each child of the document element starts, in bytes of the text loaded, when the
  // parser read the text as UTF-8 itself; else none. Handed over once.
  std::vector<std::uint32_t> takeChildStarts() { return std::exchange(childStarts_, {}); }

 private:
  std::shared_ptr<const XmlContent> content_;
  std::vector<std::uint32_t> childStarts_;
};

}  // namespace tarq
