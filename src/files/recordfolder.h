#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarq::files {

// The records below a folder: every file named *.xml (in any case) in it and in its
// sub-folders, as paths that begin with `folder`, sorted by path in byte order. Links are not
// followed, neither to files nor to folders, so a folder's records are its own and a loop of
// links ends. A folder that cannot be read gives none.
std::vector<QString> recordFilesBelow(const QString& folder);
// The same, each with its size where the walk looked at it.
struct FoundRecord {
  QString path;
  // None where the folder's listing said what the entry is and the walk did not look at it:
  // a look costs a system call, and the walk runs on the one thread that takes the names.
  std::optional<std::uint64_t> size;
  bool regular = false;  // a regular file, read without asking what it is again
};
std::vector<FoundRecord> recordsBelow(const QString& folder);

}  // namespace tarq::files
