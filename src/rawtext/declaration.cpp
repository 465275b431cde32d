#include "rawtext/declaration.h"

#include <array>

namespace tarq::rawtext {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// The declaration's text as ASCII: UTF-16 and UCS-4 texts keep one byte a character.
std::string declarationAscii(std::string_view bytes) {
  std::size_t start = 0;
  std::size_t step = 1;
  std::size_t offset = 0;
  if (bytes.substr(0, 3) == kUtf8Bom) {
    start = 3;
  } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    start = 2;
    step = 2;
    offset = bytes[0] == '\xFF' ? 0 : 1;
  } else if (bytes.substr(0, 4) == std::string_view("<\0?\0", 4)) {
    step = 2;
  } else if (bytes.substr(0, 4) == std::string_view("\0<\0?", 4)) {
    step = 2;
    offset = 1;
  }
  std::string ascii;
  for (std::size_t i = start + offset; i < bytes.size() && ascii.size() < 256; i += step) {
    const char c = bytes[i];
    ascii.push_back(c);
    if (c == '>') break;
  }
  return ascii;
}

}  // namespace

std::string_view declaredEncodingOf(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  auto isNameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
  };
  if (text.substr(0, 3) == kUtf8Bom) text.remove_prefix(3);
  if (text.substr(0, 5) != "<?xml" || text.size() < 6 || !isSpace(text[5])) return {};
  std::size_t i = 5;
  auto skipSpace = [&] {
    while (i < text.size() && isSpace(text[i])) ++i;
  };
  for (;;) {
    skipSpace();
    const std::size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    if (i == nameStart) return {};  // "?>" or garbage: no encoding attribute
    const std::string_view name = text.substr(nameStart, i - nameStart);
    skipSpace();
    if (i >= text.size() || text[i] != '=') return {};
    ++i;
    skipSpace();
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return {};
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return {};
    if (name == "encoding") return text.substr(i + 1, close - i - 1);
    i = close + 1;
  }
}

std::string declaredEncoding(std::string_view bytes) {
  return std::string(declaredEncodingOf(declarationAscii(bytes)));
}

Charset charsetOfName(std::string_view name) {
  struct Alias {
    std::string_view name;
    Charset charset;
  };
  // The parser's own names and the aliases of the system converter it falls back on.
  static constexpr std::array kAliases = {
      Alias{"UTF-8", Charset::Utf8},
      Alias{"UTF8", Charset::Utf8},
      Alias{"UTF-16", Charset::Utf16},
      Alias{"UTF16", Charset::Utf16},
      Alias{"UTF-16LE", Charset::Utf16},
      Alias{"UTF-16BE", Charset::Utf16},
      Alias{"ISO-8859-1", Charset::Latin1},
      Alias{"ISO_8859-1", Charset::Latin1},
      Alias{"ISO8859-1", Charset::Latin1},
      Alias{"ISO88591", Charset::Latin1},
      Alias{"ISO_8859-1:1987", Charset::Latin1},
      Alias{"ISO-LATIN-1", Charset::Latin1},
      Alias{"ISO-IR-100", Charset::Latin1},
      Alias{"LATIN1", Charset::Latin1},
      Alias{"LATIN-1", Charset::Latin1},
      Alias{"L1", Charset::Latin1},
      Alias{"IBM819", Charset::Latin1},
      Alias{"CP819", Charset::Latin1},
      Alias{"CSISOLATIN1", Charset::Latin1},
      Alias{"WINDOWS-1252", Charset::Windows1252},
      Alias{"CP1252", Charset::Windows1252},
      Alias{"MS-ANSI", Charset::Windows1252},
      Alias{"ASCII", Charset::Ascii},
      Alias{"US-ASCII", Charset::Ascii},
      Alias{"ANSI_X3.4-1968", Charset::Ascii},
      Alias{"ANSI_X3.4-1986", Charset::Ascii},
      Alias{"ISO646-US", Charset::Ascii},
      Alias{"ISO_646.IRV:1991", Charset::Ascii},
      Alias{"ISO-IR-6", Charset::Ascii},
      Alias{"US", Charset::Ascii},
      Alias{"IBM367", Charset::Ascii},
      Alias{"CP367", Charset::Ascii},
      Alias{"CSASCII", Charset::Ascii},
  };
  if (name.empty()) return Charset::None;
  for (const Alias& alias : kAliases) {
    if (sameName(name, alias.name)) return alias.charset;
  }
  return Charset::Other;
}

ParserEncoding parserEncodingOf(std::string_view bytes) {
  const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
  using namespace std::string_view_literals;
  // A byte order mark, or the first characters "<?" in a wide encoding without one.
  if (starts("\xFF\xFE"sv) || starts("<\0?\0"sv)) return {"UTF-16LE", 2, false, Charset::Utf16};
  if (starts("\xFE\xFF"sv) || starts("\0<\0?"sv)) return {"UTF-16BE", 2, true, Charset::Utf16};
  if (starts("<\0\0\0"sv)) return {"UCS-4LE", 4, false, Charset::Other};
  if (starts("\0\0\0<"sv)) return {"UCS-4BE", 4, true, Charset::Other};
  const std::string declared = declaredEncoding(bytes);
  const Charset charset = charsetOfName(declared);
  // The parser reads a text that names UTF-16 but has no wide characters as UTF-8, and refuses it.
  if (starts(kUtf8Bom) || charset == Charset::None || charset == Charset::Utf8 || charset == Charset::Utf16)
    return {};
  return {declared, 1, false, charset};
}

}  // namespace tarq::rawtext
