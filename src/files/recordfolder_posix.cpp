#include "files/recordfolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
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
// A record found, by its path's bytes.
struct Found {
  std::string path;
  std::optional<std::uint64_t> size;
  bool regular;
};

enum class Kind { Folder, Regular, Other, Skipped };

void walk(const std::string& folder, std::vector<Found>& found) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = folder;
    if (path.back() != '/') path += '/';  // the root folder ends in one
    path += name;
    // The listing says what most entries are; only where it does not is the entry looked at.
    std::optional<std::uint64_t> size;
    Kind kind = entry->d_type == DT_DIR   ? Kind::Folder
                : entry->d_type == DT_REG ? Kind::Regular
                : entry->d_type == DT_LNK ? Kind::Skipped
                                          : Kind::Other;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      kind = ::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode) ? Kind::Skipped
             : S_ISDIR(status.st_mode)                                      ? Kind::Folder
             : S_ISREG(status.st_mode)                                      ? Kind::Regular
                                                                            : Kind::Other;
      size = static_cast<std::uint64_t>(status.st_size);
    }
    if (kind == Kind::Folder) {
      walk(path, found);
    } else if (kind != Kind::Skipped && namedAsRecord(name)) {
      // A FIFO or a device too: its read says what it is.
      found.push_back({std::move(path), size, kind == Kind::Regular});
    }
  }
  ::closedir(dir);
}

}  // namespace

std::vector<FoundRecord> recordsBelow(const QString& folder) {
  std::string root = nativeFileName(folder).toStdString();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::vector<Found> found;
  walk(root, found);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.path < b.path; });
  std::vector<FoundRecord> records;
  records.reserve(found.size());
  for (const Found& f : found) records.push_back({fileNameFromNative(f.path), f.size, f.regular});
  return records;
}

}  // namespace tarq::files
