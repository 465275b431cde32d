#include "files/recordfolder.h"

#include <windows.h>

#include <QByteArray>
#include <QDir>

#include <algorithm>
#include <string>
#include <utility>

namespace tarq::files {
namespace {

bool namedAsRecord(const std::wstring& name) {
  constexpr std::wstring_view kExtension = L".xml";
  if (name.size() < kExtension.size()) return false;
  return std::equal(name.end() - kExtension.size(), name.end(), kExtension.begin(),
                    [](wchar_t a, wchar_t b) { return (a >= L'A' && a <= L'Z' ? wchar_t(a - L'A' + L'a') : a) == b; });
}

// By the system's own calls: the batch command walks a folder on a worker while others open
// files, which Qt's walk on Windows does not stand. Links and junctions (reparse points) are
// looked at, never followed.
void walk(const std::wstring& folder, std::vector<std::pair<std::wstring, std::uint64_t>>& found) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    std::wstring path = folder + L'\\' + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      walk(path, found);
    } else if (namedAsRecord(name)) {
      found.emplace_back(std::move(path), (std::uint64_t(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow);
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

}  // namespace

std::vector<FoundRecord> recordsBelow(const QString& folder) {
  // Qt's spelling of the folder, without a separator at its end unless it is a drive's root.
  QString base = QDir::fromNativeSeparators(folder);
  while (base.size() > 1 && base.endsWith(u'/') && !base.endsWith(u":/")) base.chop(1);
  const QString root = QDir::toNativeSeparators(base);
  std::vector<std::pair<std::wstring, std::uint64_t>> native;
  walk(root.endsWith(u'\\') ? root.chopped(1).toStdWString() : root.toStdWString(), native);
  // Each path as Qt's walk spelled it, sorted by its bytes in UTF-8.
  const qsizetype below = root.endsWith(u'\\') ? root.size() : root.size() + 1;
  std::vector<std::pair<QByteArray, FoundRecord>> found;
  found.reserve(native.size());
  for (const auto& [path, size] : native) {
    QString name = base;
    if (!name.endsWith(u'/')) name += u'/';
    name += QDir::fromNativeSeparators(QString::fromStdWString(path).mid(below));
    QByteArray key = name.toUtf8();
    found.emplace_back(std::move(key), FoundRecord{std::move(name), size});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<FoundRecord> records;
  records.reserve(found.size());
  for (auto& f : found) records.push_back(std::move(f.second));
  return records;
}

}  // namespace tarq::files
