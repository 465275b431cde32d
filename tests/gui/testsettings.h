#pragma once

#include <QString>

// Points the window's settings, for this process, at a folder of the test run's own in the
// INI format (on Windows too, never the registry), so a test never reads or writes the user's.
void useTestSettings();
// Empties them: each test starts from the defaults.
void clearTestSettings();
// The file the window's settings are kept in while a test runs.
QString testSettingsFile();
