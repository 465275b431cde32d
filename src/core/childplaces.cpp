#include "core/childplaces.h"

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <algorithm>

#include "core/locate.h"

namespace tarq {

void ChildPlaces::contentStarts() {
  if (!taken_) return;
  from_ = here();
  if (from_ > 0 && from_ < text_.size() && text_[from_ - 1] != '>' && text_[from_] == '>') ++from_;
  check(from_ > 0 && from_ <= text_.size() && text_[from_ - 1] == '>');
}

void ChildPlaces::markup() {
  if (!taken_) return;
  const std::size_t at = text_.find('<', from_);
  check(at < here());
  add(at);
}

void ChildPlaces::text() {
  if (!taken_) return;
  const std::size_t at = startOfText(text_, from_);
  check(at < text_.size() && text_[at] != '<');
  add(at);
}

void ChildPlaces::reference(std::size_t nameLength) {
  if (!taken_) return;
  const std::size_t end = here();
  const std::size_t at = end - std::min(end, nameLength + 2);
  check(end <= text_.size() && at >= from_ && text_[at] == '&' && text_[end - 1] == ';');
  add(at);
}

void ChildPlaces::ended() {
  if (!taken_) return;
  from_ = here();
  check(from_ > 0 && from_ <= text_.size() && (text_[from_ - 1] == '>' || text_[from_ - 1] == ';'));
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
  if (startsInText && starts.size() == count) return positionsAt(text, starts);
  return locateChildren(text, count);
}

}  // namespace tarq
