#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace tarq::files {

// File names as the system holds them. On Linux a name is bytes and need not be UTF-8, where
// a QString of Qt's own decoding would name another file. Each byte that is no part of
// well-formed UTF-8 is carried in the QString as the lone surrogate U+DC00 + byte (as
// Python's "surrogateescape" does), so the name still opens the file it came from. Windows
// names are UTF-16 and never carry such a byte.
QString fileNameFromNative(std::string_view bytes);
// The system's bytes of a name: each carried byte as it was, the rest as UTF-8.
QByteArray nativeFileName(const QString& name);
// Whether the name carries such a byte; Qt's own file functions cannot open it.
bool carriesRawBytes(const QString& name);
// The name as it is shown: each carried byte as \xNN.
QString shownFileName(const QString& name);

}  // namespace tarq::files
