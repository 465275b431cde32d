#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarq::rawtext {

// The first start tag of an ASCII-compatible text that holds more than `limit` attributes: its
// element's name, how many it holds and its line. Read with the one lexer (SyntaxScanner), in
// time linear in the text; a text with too few quotes for such a tag is not read at all.
struct CrowdedTag {
  std::string name;
  std::size_t attributes;
  int line;
};
std::optional<CrowdedTag> firstCrowdedTag(std::string_view text, std::size_t limit);

}  // namespace tarq::rawtext
