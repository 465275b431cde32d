#include "files/recordfolder.h"

#include <QByteArray>
#include <QDirIterator>

#include <algorithm>
#include <utility>

namespace tarq::files {

// Names are UTF-16 here, which Qt's walk keeps whole.
std::vector<QString> recordFilesBelow(const QString& folder) {
  // Each path with its bytes in UTF-8, the order sorting goes by.
  std::vector<std::pair<QByteArray, QString>> found;
  QDirIterator it(folder, {QStringLiteral("*.xml")},
                  QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString path = it.next();
    found.emplace_back(path.toUtf8(), std::move(path));
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QString> paths;
  paths.reserve(found.size());
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

}  // namespace tarq::files
