#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/locate.h"
#include "core/textposition.h"

struct _xmlParserCtxt;

namespace tarq {

// Where each child of the document element starts, in bytes of the text the parser read; none
// when the parse could not tell.
using ChildStarts = std::vector<std::uint32_t>;

// What a text read in pieces still holds of itself: its bytes from offset `base` on, up to what
// has been read. Its reader says from where it still needs them (`neededFrom`); the bytes
// before may go.
struct TextWindow {
  std::string bytes;
  std::size_t base = 0;
  std::size_t neededFrom = 0;
  std::size_t end() const { return base + bytes.size(); }
};

// A place a text read in pieces cannot give its child: its record cannot be placed as it is read.
class PlacesLost : public std::runtime_error {
 public:
  PlacesLost() : std::runtime_error("The places of the record's fields could not be taken as it was read") {}
};

// Takes each child's start from the parser's place in the text as it reads the child: the text
// is not read a second time for them. Only for a text the parser reads as UTF-8 itself, whose
// offsets in the parser's input are the text's own. A place that does not hold what its child
// starts with or ends with (as a parser release reporting its events at other places would
// give) drops them all, and the text is read again for them (see childPositions).
class ChildPlaces {
 public:
  ChildPlaces(std::string_view text, bool taken) : text_(text), taken_(taken) {}
  // For a text read in pieces: each child's position (line and column) is found as the child
  // is read, and nothing is kept. Once a place cannot be taken, placing a child throws
  // PlacesLost, and so does confirm() where any child was placed.
  explicit ChildPlaces(TextWindow& window) : taken_(true), window_(&window) {}
  void readBy(_xmlParserCtxt* ctxt) { ctxt_ = ctxt; }
  // Read in pieces only to prove the text parses: each place is still checked, as a place
  // lost refuses the text, but no line or column is counted.
  void checkOnly() { counting_ = false; }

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
  // Read in pieces: where the last child placed starts.
  TextPosition position() const { return position_; }
  // Read in pieces, after the parse: throws PlacesLost where a child was placed and a place
  // could not be taken (a document element without children needs none).
  void confirm() const {
    if (lost_ && placed_) throw PlacesLost();
  }

 private:
  // The text as far as it is at hand: the whole, or the window's bytes from base_ on.
  void sync() {
    if (window_ == nullptr) return;
    text_ = window_->bytes;
    base_ = window_->base;
  }
  std::size_t end() const { return base_ + text_.size(); }
  bool has(std::size_t at) const { return at >= base_ && at < end(); }
  char at(std::size_t offset) const { return text_[offset - base_]; }
  // The bytes before the last child's start and before the last child's end are no longer needed.
  void release() {
    if (window_ != nullptr) window_->neededFrom = std::min(counted_, from_ > 0 ? from_ - 1 : 0);
  }
  // The parser's offset in the document's own input (not an entity's), in bytes.
  std::size_t here() const;
  void check(bool good) {
    if (good) return;
    if (window_ != nullptr) {
      lost_ = true;
      return;
    }
    taken_ = false;
    starts_ = {};
  }
  void add(std::size_t at) {
    if (window_ == nullptr) {
      if (taken_) starts_.push_back(static_cast<std::uint32_t>(at));
      return;
    }
    placeInWindow(at);
  }
  void placeInWindow(std::size_t at);

  std::string_view text_;
  std::size_t base_ = 0;  // the offset of text_'s first byte in the whole text
  bool taken_;
  TextWindow* window_ = nullptr;
  _xmlParserCtxt* ctxt_ = nullptr;
  std::size_t from_ = 0;  // where the last child ended
  ChildStarts starts_;
  LineCounter counter_;      // read in pieces: at counted_, the last child's start
  std::size_t counted_ = 0;  // (the window keeps the bytes from there)
  TextPosition position_;
  bool lost_ = false;
  bool placed_ = false;
  bool counting_ = true;  // see checkOnly
};

// Where each of the `count` children of the document element starts in the editor's text
// (UTF-8): from the parser's starts where the parser read the editor's own bytes
// (`startsInText`) and took one a child; else from a scan of the text.
std::vector<TextPosition> childPositions(std::string_view text, const ChildStarts& starts, bool startsInText,
                                         std::size_t count);

}  // namespace tarq
