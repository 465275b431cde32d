/*
 * Gives the paths alone of recordsBelow's records, in its byte order, dropping each record's size
 * and kind.
 */
#include "files/recordfolder.h"

namespace tarq::files {

std::vector<QString> recordFilesBelow(const QString& folder) {
  std::vector<QString> paths;
  for (FoundRecord& record : recordsBelow(folder)) paths.push_back(std::move(record.path));
  return paths;
}

}  // namespace tarq::files
