#include "core/xmldocument.h"

#include <utility>

#include "core/xmlparse.h"
#include "rawtext/detect.h"

namespace tarq {

XmlParseError::XmlParseError(std::string reason, int line, std::string lineText, int column)
    : std::runtime_error(reason),
      reason_(std::move(reason)),
      line_(line),
      column_(column),
      lineText_(std::move(lineText)) {}

XmlDocument::XmlDocument(std::size_t contextBound) : context_(contextBound) {}
XmlDocument::~XmlDocument() = default;

ChildStarts XmlDocument::loadFromBytes(std::string_view bytes) {
  content_.reset();  // a failed load leaves the document empty
  ParsedXml parsed = parseXml(bytes, rawtext::readTextStart(bytes), &context_);
  content_ = std::move(parsed.content);
  return std::move(parsed.childStarts);
}

}  // namespace tarq
