#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstddef>

#include "rawtext/bytesource.h"

namespace tarq::files {

// A regular file read from its start a piece at a time, opened as File > Open opens it (on
// Windows, others may read it meanwhile but not write it), and told whether it changed since.
class FileChunks : public rawtext::ByteSource {
 public:
  // False, with nothing open, where File > Open would refuse the file or fail to open it.
  bool open(const QString& path);
  // Throws FileError when the file cannot be read.
  std::size_t read(char* into, std::size_t most) override;
  // Back to the start, for another reading.
  void rewind();

  // What writing the file changes: its size and modification time as the system tells them now.
  struct Stamp {
    qint64 size = -1;
    qint64 modified = -1;  // milliseconds
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp() const;

 private:
  QString path_;
  QFile file_;
};

}  // namespace tarq::files
