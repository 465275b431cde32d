/*
 * Reads and writes the window's kept state through one QSettings store per user. Loading checks
 * each value's type, range or existence and keeps the default for any that fails; saving writes
 * each field back.
 */
#include "gui/windowsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tarq::gui {
namespace {

// The default format is the platform's own; a test points it to a folder of its own.
QSettings settings() {
  return QSettings(QSettings::defaultFormat(), QSettings::UserScope, "TARQ", "TARQ Label Parser");
}

constexpr char kGeometry[] = "window/geometry";
constexpr char kSplitter[] = "window/splitter";
constexpr char kRecordsWidth[] = "window/recordsPaneWidth";
constexpr char kDialogFolder[] = "dialogs/folder";
constexpr char kRecent[] = "records/recent";

// Only a stored byte array is taken; a value of any other type gives an empty array.
QByteArray bytes(const QSettings& s, const char* key) {
  const QVariant v = s.value(key);
  return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

}  // namespace

KeptState loadKeptState() {
  const QSettings s = settings();
  KeptState state;
  // An unreadable store leaves every field at its default.
  if (s.status() != QSettings::NoError) return state;  // a file that cannot be read or parsed
  state.windowGeometry = bytes(s, kGeometry);
  state.splitterState = bytes(s, kSplitter);
  bool isNumber = false;
  const int width = s.value(kRecordsWidth).toInt(&isNumber);
  // A value that is not a number, or 0, leaves the width at 0, the pane's own.
  if (isNumber && width > 0 && width < 100000) state.recordsPaneWidth = width;
  const QString folder = s.value(kDialogFolder).toString();
  // A folder that no longer exists is dropped, so the dialogs start in the current folder.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) state.dialogFolder = folder;
  for (const QString& path : s.value(kRecent).toStringList()) {
    // Relative paths are skipped, and only the first kRecentRecords absolute ones are kept.
    if (QDir::isAbsolutePath(path) && state.recentRecords.size() < kRecentRecords) state.recentRecords << path;
  }
  return state;
}

void saveKeptState(const KeptState& state) {
  QSettings s = settings();
  s.setValue(kGeometry, state.windowGeometry);
  s.setValue(kSplitter, state.splitterState);
  // A width of 0 is not written, so a width kept from before stays.
  if (state.recordsPaneWidth > 0) s.setValue(kRecordsWidth, state.recordsPaneWidth);
  s.setValue(kDialogFolder, state.dialogFolder);
  s.setValue(kRecent, state.recentRecords);
}

QStringList withRecentRecord(QStringList recent, const QString& path) {
  // The cleaned absolute form makes two spellings of one file one entry: a path already third
  // moves to first, and a new path on a full list of 10 drops the last one.
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kRecentRecords) recent.removeLast();
  return recent;
}

}  // namespace tarq::gui
