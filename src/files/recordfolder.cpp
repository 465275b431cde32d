#include "files/recordfolder.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>

#include "files/filenames.h"
#endif

#include <algorithm>
#include <utility>

namespace tarq::files {

std::vector<QString> recordFilesBelow(const QString& folder) {
  // Each path with its bytes as the system spells it, the order sorting goes by.
  std::vector<std::pair<QByteArray, QString>> found;
  QDirIterator it(folder, {QStringLiteral("*.xml")},
                  QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString path = it.next();
    found.emplace_back(QFile::encodeName(path), std::move(path));
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QString> paths;
  paths.reserve(found.size());
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

bool isFolder(const QString& path) {
#ifdef _WIN32
  return QFileInfo(path).isDir();
#else
  struct stat status {};
  return ::stat(nativeFileName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
#endif
}

}  // namespace tarq::files
