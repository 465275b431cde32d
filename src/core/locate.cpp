#include "core/locate.h"

#include <cstring>

namespace tarq {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Line and column of offsets that only grow, each found from the one before.
class Positions {
 public:
  explicit Positions(std::string_view text) : text_(text) {}

  TextPosition at(std::size_t offset) {
    for (;;) {
      const void* lf = std::memchr(text_.data() + done_, '\n', offset - done_);
      if (lf == nullptr) break;
      done_ = static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data()) + 1;
      ++line_;
      column_ = 1;
    }
    for (; done_ < offset; ++done_) column_ += (static_cast<unsigned char>(text_[done_]) & 0xC0) != 0x80;
    return {line_, column_};
  }

 private:
  std::string_view text_;
  std::size_t done_ = 0;
  std::uint32_t line_ = 1;
  std::uint32_t column_ = 1;
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  // Past what ends at `close`; false at the end of the text.
  bool skipPast(std::string_view close) {
    const std::size_t at = t_.find(close, i_);
    if (at == std::string_view::npos) return false;
    i_ = at + close.size();
    return true;
  }
  // Past the ">" of a tag or declaration, quoted values included; true when it was "/>".
  bool skipTag() {
    char quote = 0;
    for (; i_ < t_.size(); ++i_) {
      const char c = t_[i_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        ++i_;
        return t_[i_ - 2] == '/';
      }
    }
    return false;
  }
  void skipDoctype() {
    char quote = 0;
    int brackets = 0;
    while (i_ < t_.size()) {
      const char c = t_[i_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (brackets > 0 && starts("<!--")) {
        skipPast("-->");
        continue;
      } else if (brackets > 0 && starts("<?")) {
        skipPast("?>");
        continue;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        --brackets;
      } else if (c == '>' && brackets == 0) {
        ++i_;
        return;
      }
      ++i_;
    }
  }
  bool starts(std::string_view s) const { return t_.compare(i_, s.size(), s) == 0; }

  std::string_view t_;
  std::size_t i_ = 0;
};

// A reference's name, without "&" and ";".
std::string_view referenceName(std::string_view text, std::size_t amp) {
  const std::size_t semicolon = text.find(';', amp);
  return semicolon == std::string_view::npos ? std::string_view() : text.substr(amp + 1, semicolon - amp - 1);
}

bool isCharacterReferenceToBlank(std::string_view name) {
  if (name.size() < 2 || name[0] != '#') return false;
  unsigned long value = 0;
  const bool hex = name[1] == 'x';
  for (std::size_t k = hex ? 2 : 1; k < name.size(); ++k) {
    const char c = name[k];
    const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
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

std::vector<TextPosition> locateChildren(std::string_view text, std::size_t expected) {
  Scanner s(text);
  if (s.starts("\xEF\xBB\xBF")) s.i_ = 3;
  // The prolog, up to the document element's start tag.
  while (s.i_ < text.size()) {
    if (isBlank(text[s.i_])) {
      ++s.i_;
    } else if (s.starts("<?")) {
      if (!s.skipPast("?>")) return {};
    } else if (s.starts("<!--")) {
      if (!s.skipPast("-->")) return {};
    } else if (s.starts("<!DOCTYPE")) {
      s.skipDoctype();
    } else {
      break;
    }
  }
  if (!s.starts("<")) return {};
  if (s.skipTag()) return {};  // an empty document element

  std::vector<TextPosition> found;
  found.reserve(expected);
  Positions positions(text);
  const auto add = [&](std::size_t offset) {
    if (found.size() < expected + 1) found.push_back(positions.at(offset));
  };
  int depth = 0;  // elements open inside the document element
  std::size_t textStart = std::string_view::npos;  // the first character of a text that is not blank
  const auto endText = [&] {
    if (textStart != std::string_view::npos) add(textStart);
    textStart = std::string_view::npos;
  };
  while (s.i_ < text.size()) {
    if (depth > 0) {  // inside a field only the markup that opens and closes elements counts
      const std::size_t lt = text.find('<', s.i_);
      if (lt == std::string_view::npos) break;
      s.i_ = lt;
    }
    const char c = text[s.i_];
    if (c == '<') {
      if (depth == 0) endText();
      const std::size_t at = s.i_;
      const auto leaf = [&](std::string_view close) {
        if (depth == 0) add(at);
        return s.skipPast(close);
      };
      if (s.starts("<!--")) {
        if (!leaf("-->")) break;
      } else if (s.starts("<![CDATA[")) {
        if (!leaf("]]>")) break;
      } else if (s.starts("<?")) {
        if (!leaf("?>")) break;
      } else if (s.starts("</")) {
        s.skipTag();
        if (--depth < 0) break;  // the document element ends
      } else {
        if (depth == 0) add(at);
        if (!s.skipTag()) ++depth;
      }
    } else if (c == '&') {
      const std::string_view name = referenceName(text, s.i_);
      if (name.empty()) return {};
      const bool textual = name[0] == '#' || isPredefined(name);
      if (!textual) {
        endText();
        add(s.i_);
      } else if (textStart == std::string_view::npos && !isCharacterReferenceToBlank(name)) {
        textStart = s.i_;
      }
      s.i_ += name.size() + 2;
    } else {
      if (textStart == std::string_view::npos && !isBlank(c)) textStart = s.i_;
      ++s.i_;
    }
  }
  if (found.size() != expected) return {};
  return found;
}

}  // namespace tarq
