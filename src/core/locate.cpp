#include "core/locate.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "rawtext/encoding.h"
#include "rawtext/syntax.h"

namespace tarq {
namespace {

// A lambda, so that the algorithms that take it inline it.
constexpr auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };

// Line and column of offsets that only grow, each found from the one before.
class Positions {
 public:
  explicit Positions(std::string_view text) : text_(text) {}

  TextPosition at(std::size_t offset) {
    counter_.pass(text_.substr(done_, offset - done_));
    done_ = offset;
    return counter_.here();
  }

 private:
  std::string_view text_;
  std::size_t done_ = 0;
  LineCounter counter_;
};

bool isCharacterReferenceToBlank(std::string_view name) {
  if (name.size() < 2 || name[0] != '#') return false;
  unsigned long value = 0;
  const bool hex = name[1] == 'x';
  for (std::size_t k = hex ? 2 : 1; k < name.size(); ++k) {
    const char c = name[k];
    const int digit = c >= '0' && c <= '9'          ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
    if (digit < 0 || value > 0x10FFFF) return false;
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
  }
  return value == ' ' || value == '\t' || value == '\r' || value == '\n';
}

bool isPredefined(std::string_view name) {
  return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

}  // namespace

std::vector<TextPosition> positionsAt(std::string_view text, const std::vector<std::uint32_t>& offsets) {
  std::vector<TextPosition> found;
  found.reserve(offsets.size());
  Positions positions(text);
  for (const std::uint32_t offset : offsets) found.push_back(positions.at(offset));
  return found;
}

std::size_t startOfText(std::string_view text, std::size_t from) {
  std::size_t at = from;
  while (at < text.size()) {
    if (isBlank(text[at])) {
      ++at;
      continue;
    }
    if (text[at] != '&') break;
    const std::size_t end = text.find(';', at);
    if (end == std::string_view::npos || !isCharacterReferenceToBlank(text.substr(at + 1, end - at - 1))) break;
    at = end + 1;
  }
  return std::min(at, text.size());
}

std::vector<TextPosition> locateChildren(std::string_view text, std::size_t expected) {
  using rawtext::Syntax;
  const auto mark = rawtext::byteOrderMarkOf(text);
  const std::size_t bom = mark && mark->encoding == rawtext::Encoding::Utf8 ? mark->size : 0;
  rawtext::SyntaxScanner scanner(text.substr(bom));

  std::vector<TextPosition> found;
  found.reserve(expected);
  Positions positions(text);
  const auto add = [&](std::size_t offset) {
    if (found.size() < expected + 1) found.push_back(positions.at(offset));
  };
  bool prolog = true;                                                  // before the document element's start tag
  int depth = 0;                                                       // elements open inside the document element
  enum class Tag : std::uint8_t { None, Start, End } tag = Tag::None;  // the tag being read
  std::size_t textStart = std::string_view::npos;  // the first character of a text that is not blank
  const auto endText = [&] {
    if (textStart != std::string_view::npos) add(textStart);
    textStart = std::string_view::npos;
  };
  Syntax state = Syntax::Text;
  const auto finish = [&] { return found.size() == expected ? std::move(found) : std::vector<TextPosition>(); };
  rawtext::SyntaxRun runs[rawtext::SyntaxScanner::kBatch];
  while (const std::size_t n = scanner.read(runs)) {
    for (const rawtext::SyntaxRun& run : std::span(runs, n)) {
      const Syntax before = state;
      state = run.next;
      const std::size_t begin = run.begin + bom, end = run.end + bom;
      if (before == Syntax::Text) {  // a construct starts here, or a text goes on
        if (run.syntax == Syntax::Tag) tag = text.substr(begin, 2) == "</" ? Tag::End : Tag::Start;
        if (prolog) {
          // Only white space, comments, instructions and the document type come before the
          // document element; anything else is not well-formed.
          const bool white =
              run.syntax == Syntax::Text && std::all_of(text.begin() + begin, text.begin() + end, isBlank);
          if (!white && run.syntax != Syntax::Comment && run.syntax != Syntax::Instruction &&
              run.syntax != Syntax::Declaration && tag != Tag::Start)
            return {};
        } else if (depth == 0) {  // a child of the document element, or its end tag
          switch (run.syntax) {
            case Syntax::Text:
              if (textStart == std::string_view::npos) {
                const auto first = std::find_if_not(text.begin() + begin, text.begin() + end, isBlank);
                if (first != text.begin() + end) textStart = static_cast<std::size_t>(first - text.begin());
              }
              break;
            case Syntax::Reference: {
              const std::string_view name = text.substr(begin + 1, end - begin - 2);
              if (name[0] != '#' && !isPredefined(name)) {  // an entity reference is a child of its own
                endText();
                add(begin);
              } else if (textStart == std::string_view::npos && !isCharacterReferenceToBlank(name)) {
                textStart = begin;
              }
              break;
            }
            case Syntax::Tag:
              endText();
              if (tag == Tag::Start) add(begin);
              break;
            case Syntax::Comment:
            case Syntax::CData:
            case Syntax::Instruction:
              endText();
              add(begin);
              break;
            default:  // a declaration, which a well-formed element never holds
              break;
          }
        }
      }
      if (tag == Tag::None || run.syntax != Syntax::Tag || state != Syntax::Text) continue;
      // The tag ends here, at its ">".
      const bool empty = tag == Tag::Start && text[end - 2] == '/';
      if (tag == Tag::End) {
        if (prolog || --depth < 0) return finish();  // the document element ends
      } else if (prolog) {
        if (empty) return {};  // an empty document element
        prolog = false;
      } else if (!empty) {
        ++depth;
      }
      tag = Tag::None;
    }
  }
  return finish();
}

}  // namespace tarq
