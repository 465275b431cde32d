#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "core/childplaces.h"
#include "core/parsercontext.h"
#include "core/xmlcontent.h"
#include "core/xmlparseerror.h"

namespace tarq {

// An XML document: loads a raw text and keeps what the last successful load parsed. It owns
// the parser context its loads share (see ParserContext), so one document is for one thread
// at a time. A load never fetches anything: no external entity, DTD or network access.
class XmlDocument {
 public:
  // `contextBound`: how many bytes of text one parser context reads before a new one starts.
  explicit XmlDocument(std::size_t contextBound = ParserContext::kDefaultBound);
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Parses the bytes (encoding from the BOM or declaration, UTF-8 otherwise). Replaces what
  // the document held and gives where each child of the document element starts, in bytes
  // of `bytes`, where the parser read the text as UTF-8 itself (else none). On failure the
  // document holds nothing and XmlParseError is thrown.
  ChildStarts loadFromBytes(std::string_view bytes);

  bool isEmpty() const { return content_ == nullptr; }
  // Shared with whoever shows it; null when the document is empty.
  std::shared_ptr<const XmlContent> content() const { return content_; }
  const ParserContext& parserContext() const { return context_; }

 private:
  std::shared_ptr<const XmlContent> content_;
  ParserContext context_;
};

}  // namespace tarq
