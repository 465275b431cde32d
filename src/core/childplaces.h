#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/textposition.h"

struct _xmlParserCtxt;

namespace tarq {

// Where each child of the document element starts, in bytes of the text the parser read; none
// when the parse could not tell.
using ChildStarts = std::vector<std::uint32_t>;

// Takes each child's start from the parser's place in the text as it reads the child: the text
// is not read a second time for them. Only for a text the parser reads as UTF-8 itself, whose
// offsets in the parser's input are the text's own. A place that does not hold what its child
// starts with or ends with (as a parser release reporting its events at other places would
// give) drops them all, and the text is read again for them (see childPositions).
class ChildPlaces {
 public:
  ChildPlaces(std::string_view text, bool taken) : text_(text), taken_(taken) {}
  void readBy(_xmlParserCtxt* ctxt) { ctxt_ = ctxt; }

  // The document element's start tag is read; the parser stands on its ">".
  void contentStarts();
  // A child that is markup (an element, a comment, an instruction, a CDATA section) starts at
  // the first "<" since the last child ended: a text between them holds none.
  void markup();
  // A text starts where its first character that is not white space is.
  void text();
  // An entity reference has just been read, "&" name ";".
  void reference(std::size_t nameLength);
  // The child just read ends where the parser stands.
  void ended();

  // Room for as many starts as the builder makes room for children: no copy as they grow.
  void reserve(std::size_t children) {
    if (taken_) starts_.reserve(children);
  }

  // The children's starts, or none if they could not be taken.
  ChildStarts take() { return taken_ ? std::move(starts_) : ChildStarts(); }

 private:
  // The parser's offset in the document's own input (not an entity's), in bytes.
  std::size_t here() const;
  void check(bool good) {
    if (good) return;
    taken_ = false;
    starts_ = {};
  }
  void add(std::size_t at) {
    if (taken_) starts_.push_back(static_cast<std::uint32_t>(at));
  }

  std::string_view text_;
  bool taken_;
  _xmlParserCtxt* ctxt_ = nullptr;
  std::size_t from_ = 0;  // where the last child ended
  ChildStarts starts_;
};

// Where each of the `count` children of the document element starts in the editor's text
// (UTF-8): from the parser's starts where the parser read the editor's own bytes
// (`startsInText`) and took one a child; else from a scan of the text.
std::vector<TextPosition> childPositions(std::string_view text, const ChildStarts& starts, bool startsInText,
                                         std::size_t count);

}  // namespace tarq
