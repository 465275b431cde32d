#pragma once

#include <QString>

#include <optional>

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

// A regular file open for reading by its descriptor alone, as openSharedForReading opens it,
// but without the three questions Qt's own file asks of a descriptor: a run over many small
// files spends as much on system calls as on reading them.
class RegularFile {
 public:
  // None where the file cannot be opened or is not a regular file (openSharedForReading
  // says why), and on a system where the shared open needs Qt's file. `knownSize`: the size
  // of a regular file just looked at by its name, which is then not looked at again.
  static std::optional<RegularFile> open(const QString& path, std::optional<qint64> knownSize = std::nullopt);
  RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  RegularFile& operator=(RegularFile&&) = delete;
  ~RegularFile();

  qint64 size() const { return size_; }
  // As QIODevice::read: the bytes read, 0 at the end, -1 on an error.
  qint64 read(char* data, qint64 most);
  // The system's words for the last read's error.
  QString errorString() const;

 private:
  RegularFile(int fd, qint64 size) : fd_(fd), size_(size) {}
  int fd_;
  qint64 size_;
  int error_ = 0;
};

}  // namespace tarq::files
