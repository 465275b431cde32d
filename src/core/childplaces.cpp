/*
 * Takes each child's start of the document element from the parser's byte offset at each event,
 * checking that the byte there is what such a child starts or ends with. For a whole text a failed
 * check drops every start, and childPositions then scans the text instead; for a window it marks
 * the places lost, and each placed start advances a line counter and lets the window release
 * earlier bytes.
 */
#include "core/childplaces.h"

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <algorithm>

#include "core/locate.h"

namespace tarq {

void ChildPlaces::contentStarts() {
  if (!taken_) return;
  sync();
  from_ = here();
  // If the parser stands on the start tag's '>' rather than after it, this steps past it so from_
  // is the byte after '>'.
  if (from_ > 0 && has(from_ - 1) && has(from_) && at(from_ - 1) != '>' && at(from_) == '>') ++from_;
  check(from_ > 0 && from_ <= end() && has(from_ - 1) && at(from_ - 1) == '>');
  release();
}

void ChildPlaces::markup() {
  if (!taken_) return;
  sync();
  check(from_ >= base_);
  const std::size_t found = text_.find('<', from_ - base_);
  const std::size_t start = found == std::string_view::npos ? found : found + base_;
  check(start < here());
  add(start);
}

void ChildPlaces::text() {
  if (!taken_) return;
  sync();
  check(from_ >= base_);
  const std::size_t start = startOfText(text_, from_ - base_) + base_;
  check(has(start) && at(start) != '<');
  add(start);
}

void ChildPlaces::reference(std::size_t nameLength) {
  if (!taken_) return;
  sync();
  const std::size_t last = here();
  // A reference spans its name plus '&' and ';'; the min keeps start at zero rather than wrapping
  // when the offset is smaller.
  const std::size_t start = last - std::min(last, nameLength + 2);
  check(last <= end() && start >= from_ && has(start) && at(start) == '&' && has(last - 1) && at(last - 1) == ';');
  add(start);
}

void ChildPlaces::ended() {
  if (!taken_) return;
  sync();
  from_ = here();
  check(from_ > 0 && from_ <= end() && has(from_ - 1) && (at(from_ - 1) == '>' || at(from_ - 1) == ';'));
  release();
}

void ChildPlaces::placeInWindow(std::size_t start) {
  placed_ = true;
  if (lost_) throw PlacesLost();
  if (counting_) {
    // Only the bytes between the previous start and this one are counted, so no text is passed
    // twice.
    counter_.pass(text_.substr(counted_ - base_, start - counted_));
    position_ = counter_.here();
  }
  counted_ = start;
  release();
}

std::size_t ChildPlaces::here() const {
#if LIBXML_VERSION >= 21500
  const char* file = nullptr;
  int line = 0, column = 0;
  unsigned long at = 0;
  if (xmlCtxtGetInputPosition(ctxt_, 0, &file, &line, &column, &at) < 0) return std::string_view::npos;
  return static_cast<std::size_t>(at);
#else
  const long at = xmlByteConsumed(ctxt_);
  return at < 0 ? std::string_view::npos : static_cast<std::size_t>(at);
#endif
}

std::vector<TextPosition> childPositions(std::string_view text, const ChildStarts& starts, bool startsInText,
                                         std::size_t count) {
  // Parser starts are used only when they came from the editor's own bytes and there is one for
  // each child.
  if (startsInText && starts.size() == count) return positionsAt(text, starts);
  return locateChildren(text, count);
}

}  // namespace tarq
