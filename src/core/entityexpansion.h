#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace tarq {

// The internal general entities a text declares, measured exactly: how long each one's text
// grows when every reference in it is replaced, without replacing anything.
class EntityTable {
 public:
  // The first declaration of a name is the one that counts.
  void declare(std::string name, std::string replacementText);

  enum class Verdict {
    Modest,  // no loop, and all of them together expand to at most kModestExpansion bytes
    TooLarge,
    Loop,  // an entity refers to itself, directly or through others
  };
  Verdict measure() const;

  static constexpr unsigned long long kModestExpansion = 10'000'000;

 private:
  std::unordered_map<std::string, std::string> texts_;
};

}  // namespace tarq
