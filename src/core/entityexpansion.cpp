/*
 * Measures internal general entities without expanding any of them. `declare` keeps the first
 * replacement text given for each name. `measure` then walks each entity's references depth first,
 * remembering each entity's expanded length and capping it just above kModestExpansion. It stops
 * as soon as it meets a reference loop or the total goes over the limit, before any text is built.
 */
#include "core/entityexpansion.h"

#include <algorithm>
#include <vector>

namespace tarq {
namespace {

// The general entity references in a replacement text, by name; character references and
// the five predefined entities stand for one character each and are not listed.
std::vector<std::string_view> referencesIn(std::string_view text, unsigned long long& plainLength) {
  std::vector<std::string_view> names;
  plainLength = 0;
  // Each step counts the plain run up to the next '&' and the reference it opens; an '&' with no
  // later ';' leaves the rest as plain text. For "a&lt;b&x;" the plain length is 3 (a, the < and
  // b) and the names are {x}.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t amp = text.find('&', i);
    const std::size_t semicolon = amp == std::string_view::npos ? amp : text.find(';', amp);
    if (semicolon == std::string_view::npos) {
      plainLength += text.size() - i;
      break;
    }
    plainLength += amp - i;
    const std::string_view name = text.substr(amp + 1, semicolon - amp - 1);
    static constexpr std::string_view kPredefined[] = {"lt", "gt", "amp", "apos", "quot"};
    // An empty name, a character reference or a predefined entity each count as their one
    // character.
    if (name.empty() || name[0] == '#' ||
        std::find(std::begin(kPredefined), std::end(kPredefined), name) != std::end(kPredefined)) {
      plainLength += 1;
    } else {
      names.push_back(name);
    }
    i = semicolon + 1;
  }
  return names;
}

}  // namespace

void EntityTable::declare(std::string name, std::string replacementText) {
  texts_.try_emplace(std::move(name), std::move(replacementText));
}

EntityTable::Verdict EntityTable::measure() const {
  // Marks an entity whose measuring has begun but not ended; meeting it again on the stack's path
  // means a loop.
  constexpr unsigned long long kInProgress = ~0ULL;
  std::unordered_map<std::string_view, unsigned long long> sizes;  // absent: not measured yet
  struct Frame {
    std::string_view name;
    std::vector<std::string_view> references;
    std::size_t next;
    unsigned long long size;
  };
  unsigned long long total = 0;
  for (const auto& [rootName, rootText] : texts_) {
    if (sizes.count(rootName)) continue;
    std::vector<Frame> stack;  // depth-first without recursion: a chain may be long
    auto enter = [&](std::string_view name, std::string_view text) {
      unsigned long long plain = 0;
      std::vector<std::string_view> references = referencesIn(text, plain);
      stack.push_back(Frame{name, std::move(references), 0, plain});
      sizes[name] = kInProgress;
    };
    enter(rootName, rootText);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next == top.references.size()) {
        // Capping at one past the limit keeps every remembered size small enough to add up, while
        // a too-large entity still reads as too large.
        const unsigned long long size = std::min(top.size, kModestExpansion + 1);
        sizes[top.name] = size;
        stack.pop_back();
        if (!stack.empty()) stack.back().size += size;
        continue;
      }
      const std::string_view reference = top.references[top.next++];
      const auto declared = texts_.find(std::string(reference));
      if (declared == texts_.end()) {
        // An undeclared reference stays as &name;, so it adds its name's length plus two bytes.
        top.size += reference.size() + 2;  // left as written
        continue;
      }
      const auto measured = sizes.find(reference);
      if (measured == sizes.end()) {
        enter(declared->first, declared->second);
      } else if (measured->second == kInProgress) {
        return Verdict::Loop;
      } else {
        top.size += measured->second;
      }
    }
    // Every declared entity's own expansion is summed, so all of a text's entities together must
    // stay within the limit.
    total += sizes[rootName];
    if (total > kModestExpansion) return Verdict::TooLarge;
  }
  return Verdict::Modest;
}

}  // namespace tarq
