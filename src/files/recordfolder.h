#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace tarq::files {

// The records below a folder: every file named *.xml (in any case) in it and in its
// sub-folders, as paths that begin with `folder`, sorted by path in byte order. Links are not
// followed, neither to files nor to folders, so a folder's records are its own and a loop of
// links ends. A folder that cannot be read gives none.
std::vector<QString> recordFilesBelow(const QString& folder);
// The same, each with its size as the walk found it.
struct FoundRecord {
  QString path;
  std::uint64_t size = 0;
  bool regular = false;  // a regular file, read without looking at it again
};
std::vector<FoundRecord> recordsBelow(const QString& folder);

}  // namespace tarq::files
