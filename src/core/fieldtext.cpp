#include "core/fieldtext.h"

#include <cstring>

#include "rawtext/syntax.h"

namespace tarq {
namespace {

// Byte offsets of positions that only grow, each found from the one before.
class Offsets {
 public:
  explicit Offsets(std::string_view text) : text_(text) {}

  std::size_t at(TextPosition position) {
    while (line_ < position.line) {
      const void* lf = std::memchr(text_.data() + lineStart_, '\n', text_.size() - lineStart_);
      if (lf == nullptr) return text_.size();
      lineStart_ = static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data()) + 1;
      ++line_;
    }
    // Columns count characters: every byte but a UTF-8 continuation byte starts one.
    std::size_t at = lineStart_;
    for (std::uint32_t column = 1; at < text_.size();) {
      if ((static_cast<unsigned char>(text_[at]) & 0xC0) != 0x80 && column++ == position.column) break;
      ++at;
    }
    return at;
  }

 private:
  std::string_view text_;
  std::size_t lineStart_ = 0;
  std::uint32_t line_ = 1;
};

// What the element whose start tag begins the text holds up to its own end tag; empty when it
// is empty or the text ends first.
std::string_view contentOfElement(std::string_view text) {
  using rawtext::Syntax;
  rawtext::SyntaxScanner scanner(text);
  rawtext::SyntaxRun runs[rawtext::SyntaxScanner::kBatch];
  Syntax state = Syntax::Text;
  enum class Tag : std::uint8_t { None, Start, End } tag = Tag::None;
  std::size_t tagBegin = 0, contentBegin = 0;
  int depth = 0;
  while (const std::size_t n = scanner.read(runs)) {
    for (std::size_t k = 0; k < n; ++k) {
      const rawtext::SyntaxRun& run = runs[k];
      const Syntax before = state;
      state = run.next;
      if (before == Syntax::Text && run.syntax == Syntax::Tag) {
        tag = text.substr(run.begin, 2) == "</" ? Tag::End : Tag::Start;
        tagBegin = run.begin;
      }
      if (tag == Tag::None || run.syntax != Syntax::Tag || state != Syntax::Text) continue;
      // The tag ends here, at its ">".
      if (tag == Tag::End) {
        if (--depth <= 0) return text.substr(contentBegin, tagBegin - contentBegin);
      } else if (text[run.end - 2] != '/') {
        if (depth++ == 0) contentBegin = run.end;
      } else if (depth == 0) {
        return {};
      }
      tag = Tag::None;
    }
  }
  return {};
}

}  // namespace

std::vector<std::string_view> markupTexts(std::string_view text, const LabelTree& tree) {
  std::vector<std::string_view> found(tree.fieldCount());
  Offsets offsets(text);
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    if (tree.valueKind(i) != ValueKind::Markup || tree.fieldKind(i) != NodeKind::Element) continue;
    const TextPosition start = tree.position(i);
    if (start.line == 0) break;  // no positions: none is known
    const std::size_t at = offsets.at(start);
    if (at < text.size() && text[at] == '<') found[i] = contentOfElement(text.substr(at));
  }
  return found;
}

}  // namespace tarq
