#pragma once

#include <QString>

class QFile;

namespace tarq::files {

// The reason given for a FIFO, a device or a socket: reading one could wait or go on for ever.
inline constexpr char kNotARegularFile[] = "Not a regular file";

// Opens `file` (not yet open, no name set) to read the file at `path` unbuffered, letting
// other programs read the file meanwhile but not write it. On Windows that is the share
// mode; elsewhere a file has no such lock and this is an ordinary open. What is neither a
// regular file nor a directory is refused, with kNotARegularFile, before a byte of it is read
// or the open waits for it. On failure returns false and sets `reason` to the system's own
// text.
bool openSharedForReading(QFile& file, const QString& path, QString& reason);

}  // namespace tarq::files
