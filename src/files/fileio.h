#pragma once

#include "rawtext/editortext.h"

#include <QString>
#include <QtGlobal>

#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>

class QIODevice;

namespace tarq::files {

// what() is the UTF-8 message shown to the user.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a text larger than the editor gets.
inline constexpr char kCapacityMessage[] = "Text exceeds memo capacity";

// The editor holds at most this many bytes of text.
constexpr qint64 kEditorCapacity = qint64(1) << 30;

enum class FileOperation { Open, Create, Write };

// `Cannot open file "<path>". <reason>`, `Cannot create file "<path>". <reason>` or `Cannot write
// file "<path>". <reason>`: the path made absolute with native separators and shown as
// shownFileName() shows it, the reason
// (QFileDevice::errorString()) without trailing white space or full stops.
std::string fileErrorMessage(FileOperation operation, const QString& path, const QString& reason);

// Every byte of the file. Throws FileError, "Text exceeds memo capacity" when the file holds
// more than capacity bytes (checked before anything that large is allocated).
// `regularSize`: the size of a regular file as it was just looked at, so that it is not
// looked at again (a run over many files spends as much on system calls as on reading them).
std::string readFileBytes(const QString& path, qint64 capacity, std::optional<qint64> regularSize = std::nullopt);

// readFileBytes then fromFileBytes; the editor text, whose line breaks and UTF-8 may make it
// longer than the file, must fit the capacity too.
rawtext::EditorText loadEditorText(const QString& path, qint64 capacity = kEditorCapacity,
                                   std::optional<qint64> regularSize = std::nullopt);

// The same, but for a UTF-8 file without a CR the file's own bytes (fromFileBytesForDecoding):
// for a record that is decoded and not shown. The editor's text must fit the capacity all the same.
rawtext::EditorText loadTextForDecoding(const QString& path, qint64 capacity = kEditorCapacity,
                                        std::optional<qint64> regularSize = std::nullopt);

// The same for standard input, read to its end.
rawtext::EditorText loadStandardInputText(qint64 capacity = kEditorCapacity);

// Writes every byte to an open device, or throws FileError("Stream write error").
void writeAll(QIODevice& device, std::string_view bytes);

// Replaces the file only once every byte is written (QSaveFile), so a failure leaves the old
// file whole; an existing file keeps its permissions. Throws FileError: `Cannot create file`
// when no file can be made, `Cannot write file` with the system's reason ("No space left on
// device") when not every byte could be written or the file not put in place.
void writeFileBytes(const QString& path, std::string_view bytes);

}  // namespace tarq::files
