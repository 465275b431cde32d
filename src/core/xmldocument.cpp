/*
 * Loads a document by screening the raw record, parsing it with the document's kept parser
 * context, then screening it again by the parser's encoding; the new content replaces the old only
 * after every step passes.
 */
#include "core/xmldocument.h"

#include <utility>

#include "core/prescreen.h"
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
  const rawtext::TextStart start = rawtext::readTextStart(bytes);
  screenRecord(bytes, start);
  ParsedXml parsed = parseXml(bytes, start, &context_);
  // Runs only once the parse has succeeded; if it throws, content_ stays empty.
  screenDecodedRecord(bytes, start.parser);
  content_ = std::move(parsed.content);
  return std::move(parsed.childStarts);
}

}  // namespace tarq
