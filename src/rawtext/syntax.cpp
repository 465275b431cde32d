#include "rawtext/syntax.h"

#include <algorithm>
#include <array>

namespace tarq::rawtext {
namespace {

bool isNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '-' || c == '.' || c >= 0x80;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The end of the reference that starts with the '&' or '%' at `at`, or `at` when there is
// none. Only '&' takes a character number.
std::size_t referenceEnd(std::string_view s, std::size_t at) {
  std::size_t i = at + 1;
  const auto run = [&](auto accepts) {
    const std::size_t first = i;
    while (i < s.size() && accepts(static_cast<unsigned char>(s[i]))) ++i;
    return i > first;
  };
  bool body = false;
  if (i < s.size() && s[i] == '#' && s[at] == '&') {
    ++i;
    if (i < s.size() && s[i] == 'x') {
      ++i;
      body = run(isHexDigit);
    } else {
      body = run(isDigit);
    }
  } else if (i < s.size() && !isDigit(static_cast<unsigned char>(s[i])) && s[i] != '-' && s[i] != '.') {
    body = run(isNameByte);
  }
  return body && i < s.size() && s[i] == ';' ? i + 1 : at;
}

bool startsAt(std::string_view s, std::size_t at, std::string_view opener) {
  return s.compare(at, opener.size(), opener) == 0;
}

// The bytes that may end a stretch of one construct, looked up a byte at a time: the stretches
// between them are short, and most of a label's bytes are in them.
class Stops {
 public:
  constexpr explicit Stops(std::string_view bytes) {
    for (const char c : bytes) stop_[static_cast<unsigned char>(c)] = true;
  }
  // The first stop at or after `from`, or the text's size.
  std::size_t find(std::string_view s, std::size_t from) const {
    while (from < s.size() && !stop_[static_cast<unsigned char>(s[from])]) ++from;
    return from;
  }
  // The same, passing over a '&' or '%' that starts no reference.
  std::size_t findMarkup(std::string_view s, std::size_t from) const {
    std::size_t at = find(s, from);
    while (at < s.size() && (s[at] == '&' || s[at] == '%') && referenceEnd(s, at) == at) at = find(s, at + 1);
    return at;
  }

 private:
  std::array<bool, 256> stop_{};
};

constexpr Stops kTextStops("<&");
constexpr Stops kSubsetStops("<%]");
constexpr Stops kTagStops(">\"'");
constexpr Stops kDeclarationStops(">[\"'");
constexpr Stops kMarkupStops(">\"'%");

// Fills the run in place: a run handed back by value is written a field at a time and read back
// whole, which stalls the processor on every run.
void set(SyntaxRun& run, Syntax syntax, std::size_t begin, std::size_t end, Syntax next) {
  run.syntax = syntax;
  run.begin = begin;
  run.end = end;
  run.next = next;
}

// A construct that ends at `close`, searched from `from`: to its end, where the text goes on
// in `after`, or to the end of the text.
void until(SyntaxRun& run, std::string_view s, std::size_t i, Syntax syntax, std::size_t from, std::string_view close,
           Syntax after) {
  const std::size_t at = s.find(close, std::min(from, s.size()));
  if (at == std::string_view::npos) return set(run, syntax, i, s.size(), syntax);
  return set(run, syntax, i, at + close.size(), after);
}

// A quoted literal or attribute value, its closing quote searched from `from`.
void quoted(SyntaxRun& run, std::string_view s, std::size_t i, Syntax syntax, std::size_t from, char quote,
            Syntax after) {
  const std::size_t at = s.find(quote, from);
  if (at == std::string_view::npos) return set(run, syntax, i, s.size(), syntax);
  return set(run, syntax, i, at + 1, after);
}

// The body of a tag, declaration or markup declaration from `from`: to its '>' (a document
// type's '[' opens its internal subset), or up to a quote or parameter reference, which are
// runs of their own. Either from > i or s[i] is neither.
inline void body(SyntaxRun& run, std::string_view s, std::size_t i, Syntax syntax, std::size_t from) {
  const Stops& stops = syntax == Syntax::Tag           ? kTagStops
                       : syntax == Syntax::Declaration ? kDeclarationStops
                                                       : kMarkupStops;
  const std::size_t at = stops.findMarkup(s, from);
  if (at == s.size()) return set(run, syntax, i, at, syntax);
  switch (s[at]) {
    case '>':
      return set(run, syntax, i, at + 1, syntax == Syntax::MarkupDeclaration ? Syntax::Subset : Syntax::Text);
    case '[':
      return set(run, syntax, i, at + 1, Syntax::Subset);
    default:
      return set(run, syntax, i, at, syntax);
  }
}

Syntax quotedIn(Syntax outer, char quote) {
  const bool doubled = quote == '"';
  switch (outer) {
    case Syntax::Tag:
      return doubled ? Syntax::DoubleQuoted : Syntax::SingleQuoted;
    case Syntax::Declaration:
      return doubled ? Syntax::DeclarationDoubleQuoted : Syntax::DeclarationSingleQuoted;
    default:
      return doubled ? Syntax::MarkupDoubleQuoted : Syntax::MarkupSingleQuoted;
  }
}

// The run at s[i], i < s.size(), in the construct `state`.
inline void scan(SyntaxRun& run, std::string_view s, std::size_t i, Syntax state) {
  switch (state) {
    case Syntax::Text:
    case Syntax::Reference: {
      const std::size_t at = kTextStops.findMarkup(s, i);
      if (at > i) return set(run, Syntax::Text, i, at, Syntax::Text);
      if (s[i] == '&') return set(run, Syntax::Reference, i, referenceEnd(s, i), Syntax::Text);
      // Most markup is tags: the byte after "<" tells them from the rest.
      const char second = i + 1 < s.size() ? s[i + 1] : '\0';
      if (second == '?') return until(run, s, i, Syntax::Instruction, i + 2, "?>", Syntax::Text);
      if (second != '!') return body(run, s, i, Syntax::Tag, i + 1);
      if (startsAt(s, i, "<!--")) return until(run, s, i, Syntax::Comment, i + 4, "-->", Syntax::Text);
      if (startsAt(s, i, "<![CDATA[")) return until(run, s, i, Syntax::CData, i + 9, "]]>", Syntax::Text);
      return body(run, s, i, Syntax::Declaration, i + 2);
    }
    case Syntax::Subset:
    case Syntax::ParameterReference: {
      const std::size_t at = kSubsetStops.findMarkup(s, i);
      if (at > i) return set(run, Syntax::Subset, i, at, Syntax::Subset);
      if (s[i] == '%') return set(run, Syntax::ParameterReference, i, referenceEnd(s, i), Syntax::Subset);
      if (s[i] == ']') return body(run, s, i, Syntax::Declaration, i + 1);  // the document type goes on
      if (startsAt(s, i, "<!--")) return until(run, s, i, Syntax::SubsetComment, i + 4, "-->", Syntax::Subset);
      if (startsAt(s, i, "<?")) return until(run, s, i, Syntax::SubsetInstruction, i + 2, "?>", Syntax::Subset);
      return body(run, s, i, Syntax::MarkupDeclaration, i + 1);
    }
    case Syntax::Tag:
    case Syntax::Declaration:
    case Syntax::MarkupDeclaration: {
      const char c = s[i];
      if (c == '"' || c == '\'') return quoted(run, s, i, quotedIn(state, c), i + 1, c, state);
      if (c == '%' && state == Syntax::MarkupDeclaration) {
        if (const std::size_t end = referenceEnd(s, i); end > i)
          return set(run, Syntax::ParameterReference, i, end, state);
      }
      return body(run, s, i, state, i);
    }
    case Syntax::DoubleQuoted:
      return quoted(run, s, i, state, i, '"', Syntax::Tag);
    case Syntax::SingleQuoted:
      return quoted(run, s, i, state, i, '\'', Syntax::Tag);
    case Syntax::DeclarationDoubleQuoted:
      return quoted(run, s, i, state, i, '"', Syntax::Declaration);
    case Syntax::DeclarationSingleQuoted:
      return quoted(run, s, i, state, i, '\'', Syntax::Declaration);
    case Syntax::MarkupDoubleQuoted:
      return quoted(run, s, i, state, i, '"', Syntax::MarkupDeclaration);
    case Syntax::MarkupSingleQuoted:
      return quoted(run, s, i, state, i, '\'', Syntax::MarkupDeclaration);
    case Syntax::Comment:
      return until(run, s, i, state, i, "-->", Syntax::Text);
    case Syntax::SubsetComment:
      return until(run, s, i, state, i, "-->", Syntax::Subset);
    case Syntax::CData:
      return until(run, s, i, state, i, "]]>", Syntax::Text);
    case Syntax::Instruction:
      return until(run, s, i, state, i, "?>", Syntax::Text);
    case Syntax::SubsetInstruction:
      return until(run, s, i, state, i, "?>", Syntax::Subset);
  }
  return set(run, Syntax::Text, i, s.size(), Syntax::Text);  // not reached: every construct is above
}

// A reference holds no line break, so no line starts inside one: the construct around it goes
// on. A value that is no construct (a style the editor gave otherwise) starts as text.
Syntax resumed(Syntax from) {
  if (static_cast<int>(from) >= kSyntaxClasses || from == Syntax::Reference) return Syntax::Text;
  if (from == Syntax::ParameterReference) return Syntax::Subset;
  return from;
}

}  // namespace

SyntaxScanner::SyntaxScanner(std::string_view text, Syntax from) : s_(text), state_(resumed(from)) {}

std::size_t SyntaxScanner::read(std::span<SyntaxRun> runs) {
  std::size_t n = 0;
  for (; n < runs.size() && at_ < s_.size(); ++n) {
    scan(runs[n], s_, at_, state_);
    at_ = runs[n].end;
    state_ = runs[n].next;
  }
  return n;
}

Syntax classifySyntax(std::string_view text, Syntax from, Syntax* classes) {
  SyntaxScanner scanner(text, from);
  SyntaxRun runs[SyntaxScanner::kBatch];
  while (const std::size_t n = scanner.read(runs)) {
    for (const SyntaxRun& run : std::span(runs, n)) std::fill(classes + run.begin, classes + run.end, run.syntax);
  }
  return scanner.state();
}

}  // namespace tarq::rawtext
