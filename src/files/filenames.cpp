#include "files/filenames.h"

#include "rawtext/unicode.h"

namespace tarq::files {
namespace {

constexpr char16_t kCarriedBase = 0xDC00;

// Only bytes past ASCII can be outside well-formed UTF-8: U+DC80..U+DCFF.
bool isCarriedByte(QChar c) { return c.unicode() >= kCarriedBase + 0x80 && c.unicode() <= kCarriedBase + 0xFF; }

// A lone surrogate of that range: one that follows no high surrogate.
bool carriesByteAt(const QString& name, qsizetype i) {
  return isCarriedByte(name.at(i)) && (i == 0 || !name.at(i - 1).isHighSurrogate());
}

}  // namespace

QString fileNameFromNative(std::string_view bytes) {
  // Each run of well-formed UTF-8 in one conversion: a run over many names converts each.
  QString name;
  while (!bytes.empty()) {
    const std::size_t valid = rawtext::firstInvalidUtf8(bytes);
    name += QString::fromUtf8(bytes.data(), qsizetype(valid));
    if (valid == bytes.size()) break;
    name += QChar(char16_t(kCarriedBase + static_cast<unsigned char>(bytes[valid])));
    bytes.remove_prefix(valid + 1);
  }
  return name;
}

QByteArray nativeFileName(const QString& name) {
  QByteArray bytes;
  qsizetype start = 0;  // of the run of characters not yet encoded
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (!carriesByteAt(name, i)) continue;
    bytes += name.mid(start, i - start).toUtf8();
    bytes += char(name.at(i).unicode() - kCarriedBase);
    start = i + 1;
  }
  return bytes + name.mid(start).toUtf8();
}

bool carriesRawBytes(const QString& name) {
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (carriesByteAt(name, i)) return true;
  }
  return false;
}

QString shownFileName(const QString& name) {
  if (!carriesRawBytes(name)) return name;
  QString shown;
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (carriesByteAt(name, i)) {
      const int byte = name.at(i).unicode() - kCarriedBase;
      shown += QStringLiteral("\\x") + QString::number(byte, 16).toUpper();
    } else {
      shown += name.at(i);
    }
  }
  return shown;
}

}  // namespace tarq::files
