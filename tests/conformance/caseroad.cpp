/*
 * Reads a case file whole, converts its bytes to the editor's text and encoding, and decodes that
 * with a fresh XmlDocument; an unreadable file gives an empty tree with a failure.
 */
#include "caseroad.h"

#include <QFile>
#include <QString>

#include "rawtext/editortext.h"

namespace tarq::xmlconf {

DecodedRecord decodedCase(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) {
    Failure unread;
    unread.reason = unread.message = "cannot read the case file";
    return {LabelTree(), unread};
  }
  const QByteArray data = f.readAll();
  const rawtext::EditorText text = rawtext::fromFileBytes(std::string(data.constData(), data.size()));
  XmlDocument document;
  return decodeRecord(document, {text.utf8, text.encoding});
}

}  // namespace tarq::xmlconf
