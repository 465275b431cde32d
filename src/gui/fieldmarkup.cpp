/*
 * Finds an XML text's document element, reads a start tag's quoted attributes, and cuts out an
 * element's content, all by byte offsets into the text. documentElementStart and elementContent
 * read the runs of rawtext::SyntaxScanner in batches, while startTagAttributes steps through the
 * bytes itself. An offset returned by documentElementStart can be passed to the other two, and
 * each of them returns nothing unless a start tag begins at the offset it is given.
 */
#include "gui/fieldmarkup.h"

#include <array>

#include "rawtext/syntax.h"

namespace tarq::gui {
namespace {

using rawtext::Syntax;
using rawtext::SyntaxRun;
using rawtext::SyntaxScanner;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "<!", "<?" and "</" are not start tags, and neither is a '<' in the last byte.
bool isStartTagAt(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && text[at] == '<' && text[at + 1] != '/' && text[at + 1] != '!' && text[at + 1] != '?';
}

bool inTag(Syntax s) { return s == Syntax::Tag || s == Syntax::DoubleQuoted || s == Syntax::SingleQuoted; }

}  // namespace

std::size_t documentElementStart(std::string_view text) {
  SyntaxScanner scanner(text);
  std::array<SyntaxRun, SyntaxScanner::kBatch> runs;
  while (const std::size_t n = scanner.read(runs)) {
    for (std::size_t i = 0; i < n; ++i) {
      // The first Tag run that opens a start tag, so a leading "<?xml", "<!DOCTYPE" or comment is
      // passed over.
      if (runs[i].syntax == Syntax::Tag && isStartTagAt(text, runs[i].begin)) return runs[i].begin;
    }
  }
  return std::string_view::npos;
}

Attributes startTagAttributes(std::string_view text, std::size_t at) {
  Attributes out;
  if (!isStartTagAt(text, at)) return out;
  std::size_t i = at + 1;
  while (i < text.size() && !isSpace(text[i]) && text[i] != '>' && text[i] != '/') ++i;  // the name
  for (;;) {
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i >= text.size() || text[i] == '>' || text[i] == '/') return out;
    const std::size_t nameStart = i;
    while (i < text.size() && !isSpace(text[i]) && text[i] != '=' && text[i] != '>') ++i;
    const std::string_view name = text.substr(nameStart, i - nameStart);
    while (i < text.size() && isSpace(text[i])) ++i;
    // A name without '=' or a value without quotes ends the scan, and the pairs read before it are
    // kept.
    if (i >= text.size() || text[i] != '=') return out;
    ++i;
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return out;
    const char quote = text[i++];
    // The value runs to the next byte equal to its opening quote; with no such byte the pairs read
    // so far are returned.
    const std::size_t close = text.find(quote, i);
    if (close == std::string_view::npos) return out;
    out.emplace_back(name, text.substr(i, close - i));
    i = close + 1;
  }
}

std::string_view elementContent(std::string_view text, std::size_t at) {
  if (!isStartTagAt(text, at)) return {};
  // Tags are counted from the start tag on: a start tag opens one level unless it ends in
  // "/>", an end tag closes one; the content ends where the level of the start tag closes.
  SyntaxScanner scanner(text.substr(at));
  std::array<SyntaxRun, SyntaxScanner::kBatch> runs;
  std::size_t depth = 0, contentStart = 0, tagStart = 0;
  bool endTag = false;
  while (const std::size_t n = scanner.read(runs)) {
    for (std::size_t r = 0; r < n; ++r) {
      const SyntaxRun& run = runs[r];
      // A Tag run beginning with '<' starts a tag; tagStart is relative to `at`.
      if (run.syntax == Syntax::Tag && text[at + run.begin] == '<') {
        tagStart = run.begin;
        endTag = text[at + run.begin + 1] == '/';
      }
      // A quoted value is a run of its own, so one tag spans several runs; only a run not followed
      // by another tag run ends it.
      if (!inTag(run.syntax) || inTag(run.next)) continue;
      // The tag ends with this run.
      const bool empty = !endTag && run.end >= 2 && text[at + run.end - 2] == '/';
      if (endTag) {
        if (depth == 0) return {};
        // "<a><b/>x</a>": "<a>" sets depth 1 and contentStart 3, "<b/>" leaves depth as it is, and
        // "</a>" at 8 brings it to 0, giving "<b/>x".
        if (--depth == 0) return text.substr(at + contentStart, tagStart - contentStart);
      } else if (!empty) {
        if (depth++ == 0) contentStart = run.end;
      } else if (depth == 0) {
        // A self-closing element has no content.
        return {};
      }
    }
  }
  // The element never closes.
  return {};
}

}  // namespace tarq::gui
