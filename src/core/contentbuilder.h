#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/textposition.h"

#include "core/childplaces.h"
#include "core/namecache.h"
#include "core/xmlcontent.h"

namespace tarq {

// Takes each child of the document element as soon as it is complete, for a record handed on
// while it is read: the builder then keeps none of them.
class ChildSink {
 public:
  virtual ~ChildSink() = default;
  // The document element's name, before any child.
  virtual void root(std::string_view name) = 0;
  // The content's child `i`, complete, and where it starts (see ChildPlaces::position).
  virtual void child(const XmlContent& content, std::size_t i, TextPosition at) = 0;
  // False for a sink that drops every child: the reading then only proves the text parses,
  // and builds no child (see XmlContentBuilder::handOnTo).
  virtual bool takesChildren() const { return true; }
};

// Its work is done once per parser event, so it is defined here, where the parse's handlers
// can inline it.
// Builds an XmlContent in one pass over the parser's events: only the document element
// and its children are kept; deeper content only decides what an element's value is.
class XmlContentBuilder {
 public:
  XmlContentBuilder(XmlContent& out, ChildPlaces& places) : out_(out), places_(places) {}

  // The names of the context that reads this record.
  void useNames(NameCache& names) {
    names_ = &names;
    names_->startRecord();
  }

  // Each child goes to `sink` once complete, and is not kept. A sink that takes no children
  // gets none built: only what can refuse the text is followed (the depth, whether a text
  // between children is white space, the places' checks), and no name, text or child is kept.
  void handOnTo(ChildSink& sink) {
    sink_ = &sink;
    proving_ = !sink.takesChildren();
  }

  // Room for what a text of this many bytes is likely to hold, so that a large record does not
  // copy its children and texts each time they outgrow their storage (and hold both copies
  // meanwhile). A label record spends 25 to 35 bytes on a child of its document element and
  // less than a third of its bytes on text; the room is more than that, as a page that is never
  // written is never resident, and at most 64 MiB each.
  void reserveFor(std::size_t bytes) {
    constexpr std::size_t kMost = std::size_t(64) << 20;
    out_.children_.reserve(std::min(bytes / 16, kMost / sizeof(Child)));
    places_.reserve(out_.children_.capacity());
    out_.text_.reserve(std::min(bytes / 2, kMost));
    // A record has some tens of names: room for them at once rather than grown step by step.
    constexpr std::size_t kNames = 64;
    out_.names_.reserve(kNames);
  }

  void startElement(NameCache::Chars prefix, NameCache::Chars localName) {
    if (depth_ == 0) {
      out_.rootName_ = names_->text(names_->ofElement(prefix, localName));
      places_.contentStarts();
      if (sink_) sink_->root(out_.rootName_);
    } else if (depth_ == 1) {
      flushText();
      places_.markup();
      if (!proving_) {
        Child& child = addChild(NodeKind::Element, intern(names_->ofElement(prefix, localName)));
        child.content = ElementContent::Nothing;
        contentNodes_ = 0;
      }
    } else if (depth_ == 2 && !proving_) {
      flushText();
      contentNode(NodeKind::Element);
    }
    ++depth_;
  }

  void endElement() {
    if (depth_ == 1 || depth_ == 2) flushText();
    if (depth_ == 2) {
      places_.ended();
      completed();
    }
    --depth_;
  }

  // Elements open at this point of the text.
  int depth() const { return depth_; }

  void characters(NameCache::Chars ch, int len) {
    if (depth_ != 1 && (depth_ != 2 || proving_)) return;
    if (!inText_) {
      inText_ = true;
      textStart_ = out_.text_.size();
      blankSoFar_ = true;
    }
    if (blankSoFar_) blankSoFar_ = isBlank(ch, len);
    if (proving_) return;
    out_.text_.append(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(len));
  }

  void cdata(NameCache::Chars ch, int len) { leafNode(NodeKind::CData, "#cdata-section", ch, len); }
  void comment(NameCache::Chars text) { leafNode(NodeKind::Comment, "#comment", text, -1); }
  void processingInstruction(NameCache::Chars target, NameCache::Chars data) {
    leafNode(NodeKind::ProcessingInstruction, reinterpret_cast<const char*>(target), data, -1);
  }
  void reference(NameCache::Chars name) {
    leafNode(NodeKind::EntityReference, reinterpret_cast<const char*>(name), nullptr, 0);
  }

 private:
  using Child = XmlContent::Child;

  // The last child is complete.
  void completed() {
    if (!sink_ || proving_) return;
    sink_->child(out_, out_.children_.size() - 1, places_.position());
    out_.children_.clear();
    out_.text_.clear();
  }

  static bool isBlank(NameCache::Chars ch, int len) {
    for (int i = 0; i < len; ++i) {
      const unsigned char c = ch[i];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
  }

  // The record's own number for a name of the context's, its text kept the first time.
  std::uint32_t intern(std::uint32_t name) {
    const auto [id, first] = names_->local(name);
    if (first) out_.names_.push_back(names_->text(name));
    return id;
  }

  Child& addChild(NodeKind kind, std::uint32_t name) {
    return out_.children_.emplace_back(
        Child{static_cast<std::uint32_t>(out_.text_.size()), 0, name, kind, ElementContent::Nothing});
  }

  void setText(Child& child, std::size_t start) {
    child.textOffset = static_cast<std::uint32_t>(start);
    child.textLength = static_cast<std::uint32_t>(out_.text_.size() - start);
  }

  // A node directly inside the element being read (depth 2): only the first one, if it
  // is text, can become the element's value.
  void contentNode(NodeKind kind, std::size_t textStart = 0) {
    Child& child = out_.children_.back();
    ++contentNodes_;
    const bool text = kind == NodeKind::Text || kind == NodeKind::CData;
    if (contentNodes_ == 1 && text) {
      child.content = ElementContent::SingleText;
      setText(child, textStart);
    } else {
      if (contentNodes_ == 2 && child.content == ElementContent::SingleText) {
        out_.text_.resize(child.textOffset);
      } else if (text) {
        out_.text_.resize(textStart);
      }
      child.content = ElementContent::Other;
      child.textLength = 0;
    }
  }

  void flushText() {
    if (!inText_) return;
    inText_ = false;
    if (blankSoFar_) {  // white space alone is not kept as a node
      out_.text_.resize(textStart_);
      return;
    }
    if (depth_ == 1) {
      places_.text();
      if (proving_) return;
      Child& child = addChild(NodeKind::Text, intern(NameCache::kText));
      setText(child, textStart_);
      completed();
    } else if (!proving_) {
      contentNode(NodeKind::Text, textStart_);
    }
  }

  void leafNode(NodeKind kind, std::string_view name, NameCache::Chars text, int len) {
    if (depth_ != 1 && (depth_ != 2 || proving_)) return;
    flushText();
    const auto n = [&]() -> std::size_t {
      if (text == nullptr) return 0;
      return len < 0 ? std::strlen(reinterpret_cast<const char*>(text)) : static_cast<std::size_t>(len);
    };
    if (depth_ == 1) {
      if (kind == NodeKind::EntityReference) {
        places_.reference(name.size());
      } else {
        places_.markup();
      }
      places_.ended();
      if (proving_) return;
      const std::uint32_t id = intern(kind == NodeKind::Comment ? NameCache::kComment
                                      : kind == NodeKind::CData ? NameCache::kCData
                                                                : names_->ofText(name));
      Child& child = addChild(kind, id);
      out_.text_.append(reinterpret_cast<const char*>(text), n());
      setText(child, child.textOffset);
      completed();
    } else {
      const std::size_t start = out_.text_.size();
      if (kind == NodeKind::CData) out_.text_.append(reinterpret_cast<const char*>(text), n());
      contentNode(kind, start);
    }
  }

  XmlContent& out_;
  ChildPlaces& places_;
  int depth_ = 0;
  std::size_t contentNodes_ = 0;
  bool inText_ = false;
  bool blankSoFar_ = true;
  std::size_t textStart_ = 0;
  NameCache* names_ = nullptr;
  ChildSink* sink_ = nullptr;
  bool proving_ = false;  // see handOnTo
};

}  // namespace tarq
