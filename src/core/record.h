#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/labeltree.h"
#include "core/messages.h"
#include "rawtext/encoding.h"

namespace tarq {

// The text a record is decoded from: the editor's UTF-8 text (every line break CR LF) and
// the encoding its bytes are in for the parser.
struct RecordText {
  std::string_view utf8;
  rawtext::Encoding encoding = rawtext::Encoding::Utf8;
};

// An empty text: there is nothing to parse.
class NothingToParse : public std::runtime_error {
 public:
  NothingToParse() : std::runtime_error(kNothingToParse) {}
};

using FieldFailureReport = std::function<void(const std::string&)>;

// The one road from a record's text to its tree, for every front end: the text is encoded
// back to the parser's bytes, loaded into the document, the document walked into the tree
// (`report` gets the failures of single fields, which do not stop the walk), and the record
// checked, each field placed in the text.
// Throws NothingToParse for an empty text, rawtext::UnencodableText for a character the
// text's encoding cannot hold (the document is then left as it was), XmlParseError when the
// text is not well-formed (the document is then empty).
LabelTree decodeRecord(XmlDocument& document, RecordText text, const FieldFailureReport& report);

// The message of a failure that leaves the road or a command, before the error box's full
// stop: the reason, line and line text of a parse failure, otherwise what() itself.
std::string failureMessage(const std::exception& failure);

}  // namespace tarq
