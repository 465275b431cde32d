#pragma once

#include <memory>
#include <string_view>

#include "core/childplaces.h"
#include "core/xmlcontent.h"
#include "rawtext/detect.h"

namespace tarq {

class ParserContext;
class StreamedText;
class ChildSink;

// What a parse of a text gives: its content and where each child of the document element
// starts in the text (none when the parse could not tell).
struct ParsedXml {
  std::shared_ptr<const XmlContent> content;
  ChildStarts childStarts;
};

// Parses a text as XML, in the encoding its start tells, and never reads anything outside it:
// no external entity, DTD or network access. The parse takes its context from `owner` and
// leaves it there for the next one, or (null) makes one of its own. Throws XmlParseError for a
// text that is not well-formed.
ParsedXml parseXml(std::string_view bytes, const rawtext::TextStart& start, ParserContext* owner);

// The same parse of a UTF-8 text read in pieces, in a context of its own with no limit lifted:
// each child of the document element goes to `sink` once complete, with where it starts, and
// nothing is kept. Throws XmlParseError (its reason and line, without the line's text) for a
// text that is not well-formed, PlacesLost, or what the reading or the sink threw.
void streamXml(StreamedText& text, ChildSink& sink);

}  // namespace tarq
