#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/labeltree.h"
#include "rawtext/encoding.h"

namespace tarq {

// The text a record is decoded from: the editor's UTF-8 text (every line break CR LF) and
// the encoding its bytes are in for the parser; or a UTF-8 file's own bytes where they hold no
// CR (fromFileBytesForDecoding), which decode as their editor's text does.
struct RecordText {
  std::string_view utf8;
  rawtext::Encoding encoding = rawtext::Encoding::Utf8;
};

// Why a record, or a command on one, came to nothing: what every front end shows.
struct Failure {
  enum class Kind {
    NothingToParse,  // an empty text: a notice, not an error
    NotWellFormed,   // the parser's reason, with its line and the start of that line
    Other,           // a character the encoding cannot hold, a file that cannot be read...
  };
  Kind kind = Kind::Other;
  std::string reason;   // in plain words, without the line
  int line = 0;         // 1-based, where the failure names one
  int column = 0;       // 1-based, in characters, where the parser names one
  std::string message;  // the error box's text, its closing full stop included
};

// Turns whatever a command threw into what the user is shown; the one place that does so.
// Takes any exception, not only a std::exception; a Failure thrown is itself.
Failure failureOf(std::exception_ptr thrown);

// A record's tree, or its failure.
struct DecodedRecord {
  LabelTree tree;
  std::optional<Failure> failure;
  bool parsed() const { return !failure; }
};

// The one road from a record's text to its tree, for every front end: the text is encoded
// back to the parser's bytes, loaded into the document, the document walked into the tree,
// each field placed in the text and the record checked. Never throws. After a character the
// text's encoding cannot hold the document is left as it was; after a text that is not
// well-formed it is empty.
DecodedRecord decodeRecord(XmlDocument& document, RecordText text);

}  // namespace tarq
