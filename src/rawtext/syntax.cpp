#include "rawtext/syntax.h"

#include <algorithm>

namespace tarq::rawtext {
namespace {

bool isNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '-' || c == '.' || c >= 0x80;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The end of the reference that starts with the '&' at `at`, or `at` when there is none.
std::size_t referenceEnd(std::string_view s, std::size_t at) {
  std::size_t i = at + 1;
  const auto run = [&](auto accepts) {
    const std::size_t first = i;
    while (i < s.size() && accepts(static_cast<unsigned char>(s[i]))) ++i;
    return i > first;
  };
  bool body = false;
  if (i < s.size() && s[i] == '#') {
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

}  // namespace

Syntax classifySyntax(std::string_view s, Syntax state, Syntax* classes) {
  std::size_t i = 0;
  // Gives [i, end) the class `as`; the text goes on in the construct `next`.
  const auto take = [&](std::size_t end, Syntax as, Syntax next) {
    std::fill(classes + i, classes + end, as);
    i = end;
    state = next;
  };
  // Runs a construct that ends at `delimiter`: to its end, or to the end of the text.
  const auto until = [&](std::string_view delimiter) {
    const std::size_t at = s.find(delimiter, i);
    if (at == std::string_view::npos) return take(s.size(), state, state);
    take(at + delimiter.size(), state, Syntax::Text);
  };
  const auto startsHere = [&](std::string_view opener) { return s.substr(i, opener.size()) == opener; };

  while (i < s.size()) {
    switch (state) {
      case Syntax::Text:
      case Syntax::Reference: {
        const std::size_t end = std::min(s.find_first_of("<&", i), s.size());
        take(end, Syntax::Text, Syntax::Text);
        if (i == s.size()) break;
        if (s[i] == '&') {
          const std::size_t after = referenceEnd(s, i);
          take(after > i ? after : i + 1, after > i ? Syntax::Reference : Syntax::Text, Syntax::Text);
        } else if (startsHere("<!--")) {
          take(i + 4, Syntax::Comment, Syntax::Comment);
        } else if (startsHere("<![CDATA[")) {
          take(i + 9, Syntax::CData, Syntax::CData);
        } else if (startsHere("<?")) {
          take(i + 2, Syntax::Instruction, Syntax::Instruction);
        } else if (startsHere("<!")) {
          take(i + 2, Syntax::Declaration, Syntax::Declaration);
        } else {
          take(i + 1, Syntax::Tag, Syntax::Tag);
        }
        break;
      }
      case Syntax::Tag:
      case Syntax::Declaration: {
        const bool tag = state == Syntax::Tag;
        const std::size_t end = std::min(s.find_first_of(tag ? ">\"'" : ">[\"'", i), s.size());
        take(end, state, state);
        if (i == s.size()) break;
        const char c = s[i];
        if (c == '"') {
          const Syntax quoted = tag ? Syntax::DoubleQuoted : Syntax::DeclarationDoubleQuoted;
          take(i + 1, quoted, quoted);
        } else if (c == '\'') {
          const Syntax quoted = tag ? Syntax::SingleQuoted : Syntax::DeclarationSingleQuoted;
          take(i + 1, quoted, quoted);
        } else {  // '>' ends it; '[' opens a document type's internal subset, read as text
          take(i + 1, state, Syntax::Text);
        }
        break;
      }
      case Syntax::DoubleQuoted:
      case Syntax::SingleQuoted:
      case Syntax::DeclarationDoubleQuoted:
      case Syntax::DeclarationSingleQuoted: {
        const bool doubled = state == Syntax::DoubleQuoted || state == Syntax::DeclarationDoubleQuoted;
        const bool tag = state == Syntax::DoubleQuoted || state == Syntax::SingleQuoted;
        const std::size_t quote = s.find(doubled ? '"' : '\'', i);
        if (quote == std::string_view::npos) {
          take(s.size(), state, state);
        } else {
          take(quote + 1, state, tag ? Syntax::Tag : Syntax::Declaration);
        }
        break;
      }
      case Syntax::Comment:
        until("-->");
        break;
      case Syntax::CData:
        until("]]>");
        break;
      case Syntax::Instruction:
        until("?>");
        break;
    }
  }
  return state;
}

}  // namespace tarq::rawtext
