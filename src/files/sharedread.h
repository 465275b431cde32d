#pragma once

#include <QString>

class QFile;

namespace tarq::files {

// Opens `file` (not yet open, no name set) to read the file at `path` unbuffered, letting
// other programs read the file meanwhile but not write it. On Windows that is the share
// mode; elsewhere a file has no such lock and this is an ordinary open. On failure returns
// false and sets `reason` to the system's own text.
bool openSharedForReading(QFile& file, const QString& path, QString& reason);

}  // namespace tarq::files
