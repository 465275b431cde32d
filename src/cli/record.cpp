#include "cli/record.h"

#include <QFile>
#include <QIODevice>
#include <QString>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

#include "core/messages.h"
#include "core/xmldocument.h"
#include "rawtext/editortext.h"
#include "rawtext/fileio.h"

namespace tarq::cli {
namespace {

// Every byte of standard input, under the same capacity rule as a file whose size is unknown.
std::string readStandardInputBytes() {
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
    throw rawtext::FileError("Cannot read standard input. " + input.errorString().toStdString());
  std::string bytes;
  char piece[64 * 1024];
  for (;;) {
    const qint64 n = input.read(piece, sizeof piece);
    if (n < 0) throw rawtext::FileError("Cannot read standard input. " + input.errorString().toStdString());
    if (n == 0) break;
    if (qint64(bytes.size()) + n > rawtext::kEditorCapacity) throw rawtext::FileError(rawtext::kCapacityMessage);
    bytes.append(piece, static_cast<std::size_t>(n));
  }
  return bytes;
}

rawtext::EditorText loadRecordText(const char* argument) {
  if (std::strcmp(argument, "-") != 0) return rawtext::loadEditorText(QFile::decodeName(argument));
  rawtext::EditorText text = rawtext::fromFileBytes(readStandardInputBytes());
  if (qint64(text.utf8.size()) > rawtext::kEditorCapacity) throw rawtext::FileError(rawtext::kCapacityMessage);
  return text;
}

}  // namespace

RecordResult parseRecord(const char* argument, const std::function<void(const std::string&)>& reportFailure) {
  RecordResult result;
  try {
    XmlDocument document;
    {
      rawtext::EditorText text = loadRecordText(argument);
      if (text.utf8.empty()) {
        result.failure = kNothingToParse;
        return result;
      }
      if (text.encoding == rawtext::Encoding::Utf8) {
        document.loadFromBytes(text.utf8);
      } else {
        const std::string raw = rawtext::toRawBytes(text.utf8, text.encoding);
        std::string().swap(text.utf8);  // only the parser's bytes are needed from here on
        document.loadFromBytes(raw);
      }
    }
    result.tree = buildLabelTree(document, reportFailure);
  } catch (const XmlParseError& e) {
    result.failure = withClosingFullStop(parseFailureMessage(e));
  } catch (const std::exception& e) {
    result.failure = withClosingFullStop(e.what());
  }
  return result;
}

}  // namespace tarq::cli
