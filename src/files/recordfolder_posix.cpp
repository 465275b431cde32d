#include "files/recordfolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "files/filenames.h"

namespace tarq::files {
namespace {

bool namedAsRecord(std::string_view name) {
  constexpr std::string_view kExtension = ".xml";
  if (name.size() < kExtension.size()) return false;
  const std::string_view end = name.substr(name.size() - kExtension.size());
  return std::equal(end.begin(), end.end(), kExtension.begin(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}

// By the names' own bytes: Qt's walk decodes a name that is not UTF-8 into one that names no
// file, and the record would be lost from the run. Links are looked at, never followed.
void walk(const std::string& folder, std::vector<std::pair<std::string, std::uint64_t>>& found) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = folder;
    if (path.back() != '/') path += '/';  // the root folder ends in one
    path += name;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) continue;
    if (S_ISDIR(status.st_mode)) {
      walk(path, found);
    } else if (namedAsRecord(name)) {
      found.emplace_back(std::move(path), status.st_size);  // a FIFO or a device too: its read says what it is
    }
  }
  ::closedir(dir);
}

}  // namespace

std::vector<FoundRecord> recordsBelow(const QString& folder) {
  std::string root = nativeFileName(folder).toStdString();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::vector<std::pair<std::string, std::uint64_t>> found;
  walk(root, found);
  std::sort(found.begin(), found.end());
  std::vector<FoundRecord> records;
  records.reserve(found.size());
  for (const auto& [path, size] : found) records.push_back({fileNameFromNative(path), size});
  return records;
}

}  // namespace tarq::files
