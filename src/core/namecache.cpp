/*
 * Turns names into numbers: an element name is found first by its pair of parser string pointers
 * and confirmed by its text, and each new name gets the next index into names_ and an unset
 * per-record slot. Within a record, local numbers names 0, 1, 2 in the order they are met, and
 * startRecord undoes only the slots that record set.
 */
#include "core/namecache.h"

#include <cstring>

namespace tarq {

NameCache::NameCache() {
  // Registering these first gives them the numbers 0, 1 and 2 that kText, kComment and kCData
  // stand for.
  for (const char* name : {"#text", "#comment", "#cdata-section"}) ofText(name);
}

std::uint32_t NameCache::ofElement(Chars prefix, Chars localName) {
  const std::pair<const void*, const void*> key(prefix, localName);
  // The text is compared too, which costs little: a pointer is then one name even where a
  // parser release would free its dictionary's strings while the context lives.
  if (auto it = byPointer_.find(key); it != byPointer_.end() && spells(names_[it->second], prefix, localName))
    return it->second;
  std::string name;
  if (prefix) name.append(reinterpret_cast<const char*>(prefix)).push_back(':');
  name.append(reinterpret_cast<const char*>(localName));
  // A pointer pair whose text check failed is overwritten here with the name its strings spell
  // now.
  return byPointer_[key] = ofText(name);
}

std::uint32_t NameCache::ofText(std::string_view name) {
  auto [it, added] = byText_.try_emplace(std::string(name), static_cast<std::uint32_t>(names_.size()));
  if (added) {
    names_.emplace_back(name);
    local_.push_back(kNone);
  }
  return it->second;
}

void NameCache::startRecord() {
  // Resetting only the names in met_ costs as much as the record used, not as many names as the
  // context has ever read.
  for (const std::uint32_t name : met_) local_[name] = kNone;
  met_.clear();
}

std::pair<std::uint32_t, bool> NameCache::local(std::uint32_t name) {
  std::uint32_t& id = local_[name];
  if (id != kNone) return {id, false};
  id = static_cast<std::uint32_t>(met_.size());
  met_.push_back(name);
  return {id, true};
}

bool NameCache::spells(const std::string& name, Chars prefix, Chars localName) {
  std::size_t at = 0;
  if (prefix) {
    const std::size_t n = std::strlen(reinterpret_cast<const char*>(prefix));
    if (name.compare(0, n, reinterpret_cast<const char*>(prefix)) != 0 || name.size() <= n || name[n] != ':')
      return false;
    at = n + 1;
  }
  return std::strcmp(name.c_str() + at, reinterpret_cast<const char*>(localName)) == 0;
}

}  // namespace tarq
