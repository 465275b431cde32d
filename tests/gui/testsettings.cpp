/*
 * Keeps the window's INI settings, for the whole process, in one temporary folder, so
 * useTestSettings must run before any settings are read.
 */
#include "testsettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QTemporaryDir& settingsFolder() {
  // Made on the first call and, being static, removed with its files when the process ends.
  static const QTemporaryDir folder;
  return folder;
}

}  // namespace

void useTestSettings() {
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder().path());
}

void clearTestSettings() { QFile::remove(testSettingsFile()); }

QString testSettingsFile() { return settingsFolder().filePath("TARQ/TARQ Label Parser.ini"); }
