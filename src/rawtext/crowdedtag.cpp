/*
 * Finds a start tag with too many attributes: firstCrowdedTag lexes a whole text with
 * SyntaxScanner, while CrowdedTagWatch, fed pieces in text order, carries a count of quotes since
 * the last "<" across feed calls and can only rule such a tag out.
 */
#include "rawtext/crowdedtag.h"

#include <algorithm>
#include <cstring>

#include "rawtext/syntax.h"

namespace tarq::rawtext {
namespace {

std::size_t quotesIn(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '"') +
                                  std::count(text.begin(), text.end(), '\''));
}

bool endsName(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>' || c == '='; }

}  // namespace

std::optional<CrowdedTag> firstCrowdedTag(std::string_view text, std::size_t limit) {
  // An attribute takes five bytes at least (` a=""`), and every value is quoted: a short text,
  // or one of few quotes, has no such tag.
  if (text.size() / 5 <= limit) return std::nullopt;
  const auto quotes =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '"') + std::count(text.begin(), text.end(), '\''));
  // Each attribute needs two quotes: with limit 3 a crowded tag needs 8, so a text of 6 quotes or
  // fewer is skipped.
  if (quotes <= 2 * limit) return std::nullopt;

  SyntaxScanner scanner(text);
  SyntaxRun runs[SyntaxScanner::kBatch];
  std::size_t tagStart = 0;
  std::size_t attributes = 0;
  bool inStartTag = false;
  const auto crowded = [&]() -> std::optional<CrowdedTag> {
    if (!inStartTag || attributes <= limit) return std::nullopt;
    // The name ends at the first space, line break, "/", ">" or "="; the line is one plus the LFs
    // before the "<".
    std::size_t end = tagStart + 1;
    while (end < text.size() && !endsName(text[end])) ++end;
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(tagStart), '\n');
    return CrowdedTag{std::string(text.substr(tagStart + 1, end - tagStart - 1)), attributes, static_cast<int>(line)};
  };
  while (const std::size_t n = scanner.read(runs)) {
    for (std::size_t i = 0; i < n; ++i) {
      const SyntaxRun& run = runs[i];
      if (run.syntax == Syntax::Tag && text[run.begin] == '<') {
        inStartTag = run.begin + 1 < text.size() && text[run.begin + 1] != '/';
        tagStart = run.begin;
        attributes = 0;
      } else if (inStartTag && (run.syntax == Syntax::DoubleQuoted || run.syntax == Syntax::SingleQuoted)) {
        ++attributes;
      }
      // A tag ends when the next run is neither a tag nor a quoted value; only then is its
      // attribute count final.
      if (run.next != Syntax::Tag && run.next != Syntax::DoubleQuoted && run.next != Syntax::SingleQuoted) {
        if (auto found = crowded()) return found;
        inStartTag = false;
      }
    }
  }
  return crowded();
}

void CrowdedTagWatch::feed(std::string_view piece) {
  if (!clear_) return;
  // With most_ 6, a sinceTag_ of 4 plus 2 quotes in the piece gives 6, so no stretch can pass
  // most_, and only the quotes after the piece's last "<" carry over.
  if (const std::size_t quotes = quotesIn(piece); sinceTag_ + quotes <= most_) {
    // No stretch between two "<" can hold more.
    const std::size_t lastTag = piece.rfind('<');
    sinceTag_ = lastTag == std::string_view::npos ? sinceTag_ + quotes : quotesIn(piece.substr(lastTag));
    return;
  }
  // Byte by byte recount; once a stretch exceeds most_, clear_ stays false and every later piece
  // is ignored.
  for (const char c : piece) {
    if (c == '<') {
      sinceTag_ = 0;
    } else if ((c == '"' || c == '\'') && ++sinceTag_ > most_) {
      clear_ = false;
      return;
    }
  }
}

}  // namespace tarq::rawtext
