/*
 * Names and classifies the Encoding values. Each one maps to a display name, a UTF-16 byte order
 * and mark, and a codec family. Declared names are looked up case-insensitively in a single alias
 * table, names of ASCII-incompatible encodings are flagged, and a leading byte order mark is
 * detected. The functions keep no state, and encodingOfName and namesOf read the same table, so a
 * row added there is both accepted and listed.
 */
#include "rawtext/encoding.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace tarq::rawtext {
namespace {

// Only ASCII letters are folded, so names compare byte for byte outside a-z.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Same length and equal after folding: "utf-8" matches "UTF-8", but "UTF_8" does not.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

// Each NoMark value shares its byte order's name, so the name alone does not tell whether a mark
// is written.
const char* encodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return "UTF-8";
    case Encoding::SingleByte:
      return "windows-1252";
    case Encoding::Utf16LE:
    case Encoding::Utf16LENoMark:
      return "UTF-16LE";
    case Encoding::Utf16BE:
    case Encoding::Utf16BENoMark:
      return "UTF-16BE";
    case Encoding::Latin1:
      return "ISO-8859-1";
    case Encoding::Ascii:
      return "US-ASCII";
    case Encoding::Ucs4LE:
      return "UCS-4LE";
    case Encoding::Ucs4BE:
      return "UCS-4BE";
    case Encoding::Other:
      break;
  }
  return "";
}

bool isUtf16(Encoding encoding) {
  return hasUtf16ByteOrderMark(encoding) || encoding == Encoding::Utf16LENoMark || encoding == Encoding::Utf16BENoMark;
}

bool isUtf16BigEndian(Encoding encoding) {
  return encoding == Encoding::Utf16BE || encoding == Encoding::Utf16BENoMark;
}

bool hasUtf16ByteOrderMark(Encoding encoding) { return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE; }

CodecFamily codecFamilyOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::SingleByte:
    case Encoding::Latin1:
    case Encoding::Ascii:
      return CodecFamily::SingleByte;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
    case Encoding::Utf16LENoMark:
    case Encoding::Utf16BENoMark:
      return CodecFamily::Utf16;
    case Encoding::Utf8:
    case Encoding::Ucs4LE:
    case Encoding::Ucs4BE:
    case Encoding::Other:
      break;
  }
  return CodecFamily::Utf8;
}

namespace {

// One row of kAliases; a lookup scans the rows in order and takes the first match.
struct Alias {
  std::string_view name;
  Encoding encoding;
};
// The parser's own names and the aliases of the system converter it falls back on.
constexpr std::array kAliases = {
    Alias{"UTF-8", Encoding::Utf8},
    Alias{"UTF8", Encoding::Utf8},
    Alias{"UTF-16", Encoding::Utf16BE},
    Alias{"UTF16", Encoding::Utf16BE},
    Alias{"UTF-16LE", Encoding::Utf16LE},
    Alias{"UTF-16BE", Encoding::Utf16BE},
    Alias{"ISO-8859-1", Encoding::Latin1},
    Alias{"ISO_8859-1", Encoding::Latin1},
    Alias{"ISO8859-1", Encoding::Latin1},
    Alias{"ISO88591", Encoding::Latin1},
    Alias{"ISO_8859-1:1987", Encoding::Latin1},
    Alias{"ISO-LATIN-1", Encoding::Latin1},
    Alias{"ISO-IR-100", Encoding::Latin1},
    Alias{"LATIN1", Encoding::Latin1},
    Alias{"LATIN-1", Encoding::Latin1},
    Alias{"L1", Encoding::Latin1},
    Alias{"IBM819", Encoding::Latin1},
    Alias{"CP819", Encoding::Latin1},
    Alias{"CSISOLATIN1", Encoding::Latin1},
    Alias{"WINDOWS-1252", Encoding::SingleByte},
    Alias{"CP1252", Encoding::SingleByte},
    Alias{"MS-ANSI", Encoding::SingleByte},
    Alias{"ASCII", Encoding::Ascii},
    Alias{"US-ASCII", Encoding::Ascii},
    Alias{"ANSI_X3.4-1968", Encoding::Ascii},
    Alias{"ANSI_X3.4-1986", Encoding::Ascii},
    Alias{"ISO646-US", Encoding::Ascii},
    Alias{"ISO_646.IRV:1991", Encoding::Ascii},
    Alias{"ISO-IR-6", Encoding::Ascii},
    Alias{"US", Encoding::Ascii},
    Alias{"IBM367", Encoding::Ascii},
    Alias{"CP367", Encoding::Ascii},
    Alias{"CSASCII", Encoding::Ascii},
};

}  // namespace

std::optional<Encoding> encodingOfName(std::string_view name) {
  // An empty name means no declaration, unlike an unknown name, which gives Other.
  if (name.empty()) return std::nullopt;
  for (const Alias& alias : kAliases) {
    if (sameName(name, alias.name)) return alias.encoding;
  }
  return Encoding::Other;
}

bool isAsciiIncompatible(std::string_view name) {
  const auto startsWith = [&](std::string_view prefix) {
    return name.size() >= prefix.size() && sameName(name.substr(0, prefix.size()), prefix);
  };
  for (const std::string_view exact : {"UTF-7", "UTF7", "UNICODE-1-1-UTF-7", "CSUNICODE11UTF7", "HZ", "HZ-GB-2312"}) {
    if (sameName(name, exact)) return true;
  }
  if (startsWith("ISO-2022") || startsWith("ISO2022") || startsWith("CSISO2022") || startsWith("EBCDIC") ||
      startsWith("CSEBCDIC"))
    return true;
  // The EBCDIC code pages by number, as IBM037, IBM-037, CP037 or CSIBM037.
  std::string_view number;
  // "IBM-" is tried before "IBM", so "IBM-037" yields "037" rather than "-037", which the digit
  // check would reject.
  for (const std::string_view prefix : {"CSIBM", "IBM-", "IBM", "CP"}) {
    if (startsWith(prefix)) {
      number = name.substr(prefix.size());
      break;
    }
  }
  // No prefix, or a name that is only a prefix such as "CP", leaves no number; at most five digits
  // keeps stoi within int.
  if (number.empty() || number.size() > 5) return false;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
  }
  // Leading zeros drop: "IBM01140" gives 1140, inside the first range below, while "CP1252" gives
  // 1252, which is in no list, so the result is false.
  const int page = std::stoi(std::string(number));
  constexpr int kEbcdic[] = {37,  273, 274, 275, 277, 278, 280, 281, 284,  285,  290,  297,  420,  423,  424,
                             500, 803, 870, 871, 875, 880, 905, 918, 1025, 1026, 1047, 1097, 1112, 1122, 1123};
  if (std::find(std::begin(kEbcdic), std::end(kEbcdic), page) != std::end(kEbcdic)) return true;
  return (page >= 1140 && page <= 1149) || (page >= 1153 && page <= 1166);
}

// Names come in table order; an encoding with no row, such as Other, Ucs4LE or either NoMark
// value, gets an empty list.
std::vector<std::string_view> namesOf(Encoding encoding) {
  std::vector<std::string_view> names;
  for (const Alias& alias : kAliases) {
    if (alias.encoding == encoding) names.push_back(alias.name);
  }
  return names;
}

std::optional<ByteOrderMark> byteOrderMarkOf(std::string_view bytes) {
  // substr shortens the view when there are fewer bytes, so a text shorter than a mark simply
  // fails to match; the 3-byte UTF-8 mark is tried before the 2-byte ones.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return ByteOrderMark{Encoding::Utf8, 3};
  if (bytes.substr(0, 2) == "\xFF\xFE") return ByteOrderMark{Encoding::Utf16LE, 2};
  if (bytes.substr(0, 2) == "\xFE\xFF") return ByteOrderMark{Encoding::Utf16BE, 2};
  return std::nullopt;
}

}  // namespace tarq::rawtext
