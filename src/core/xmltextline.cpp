/*
 * Reads back one line of a raw XML text as UTF-8, for an error message, and finds the encoding an
 * XML declaration names. LineDecoder decodes the bytes in chunks of growing or shrinking size,
 * counting LFs as it goes. It uses a libxml2 encoding handler, either the handler's own input
 * function or libxml2's buffer conversion, or takes the bytes as they are when no encoder is
 * named. declaredEncoding first narrows a UTF-8, UTF-16 or unmarked UTF-16 start to ASCII, then
 * hands that to declaredEncodingOf.
 */
#include "core/xmltextline.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace tarq {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Decodes up to and including line `line`, in chunks, so a fault near the start of a
// huge text costs little.
class LineDecoder {
 public:
  // An empty name leaves handler_ null, so decodeMore copies the bytes unchanged.
  LineDecoder(std::string_view bytes, const std::string& encoderName) : bytes_(bytes) {
    if (!encoderName.empty()) handler_ = xmlFindCharEncodingHandler(encoderName.c_str());
  }
  ~LineDecoder() {
    if (handler_) xmlCharEncCloseFunc(handler_);
  }
  LineDecoder(const LineDecoder&) = delete;
  LineDecoder& operator=(const LineDecoder&) = delete;

  std::string line(int wanted) {
    std::string decoded;
    std::size_t lineStart = 0;
    int current = 1;
    std::size_t scanned = 0;
    while (true) {
      for (; scanned < decoded.size(); ++scanned) {
        // A huge wanted line stops as soon as its limit is reached, without decoding the rest of
        // the text.
        if (current == wanted && scanned - lineStart >= kMaxLineBytes)
          return finish(decoded.substr(lineStart, kMaxLineBytes), wanted);
        if (decoded[scanned] != '\n') continue;
        if (current == wanted) return finish(decoded.substr(lineStart, scanned - lineStart), wanted);
        ++current;
        lineStart = scanned + 1;
      }
      // Before the wanted line is reached, a decoded chunk is dropped once scanned. Any partial
      // line it ends with belongs to an earlier line, so nothing wanted is lost and memory stays
      // one chunk.
      if (current < wanted) {  // nothing before the wanted line is kept
        decoded.clear();
        scanned = 0;
        lineStart = 0;
      }
      if (!decodeMore(decoded)) break;
    }
    // At the end of the bytes, a last line with no LF after it is still returned. A text with
    // fewer lines gives an empty string.
    return current == wanted ? finish(decoded.substr(lineStart), wanted) : std::string();
  }

 private:
  static std::string finish(std::string text, int line) {
    if (text.size() > kMaxLineBytes) text.resize(kMaxLineBytes);
    // A CRLF break leaves its CR in the line, since lines are counted by LF alone.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (line == 1 && std::string_view(text).substr(0, 3) == kUtf8Bom) text.erase(0, 3);
    return text;
  }

  bool decodeMore(std::string& out) {
    if (pos_ >= bytes_.size()) return false;
    const std::size_t chunk = std::min(bytes_.size() - pos_, chunk_);
    const std::size_t before = pos_;
    bool clean = true;
    if (handler_ == nullptr) {
      out.append(bytes_.substr(pos_, chunk));
      pos_ += chunk;
    } else {
      clean = handler_->input ? decodeBuiltIn(out, chunk) : decodeWithLibrary(out, chunk);
    }
    // No progress means the bytes at pos_ cannot be decoded. One byte becomes U+FFFD and the chunk
    // shrinks to an eighth, at least 16 bytes, so the next attempt costs less. After a clean chunk
    // the size doubles, up to 64 KiB. A chunk that made progress but failed keeps its size.
    if (pos_ == before) {
      // A byte that does not decode: shown as U+FFFD. Chunks shrink while bytes fail, so
      // a text full of them still costs time linear in its length.
      skipBadByte(out);
      chunk_ = std::max<std::size_t>(chunk_ / 8, 16);
    } else if (clean) {
      chunk_ = std::min<std::size_t>(chunk_ * 2, kMaxChunk);
    }
    return true;
  }

  bool decodeBuiltIn(std::string& out, std::size_t chunk) {
    std::string& buf = scratch_;
    // Leaves room for four output bytes per input byte, plus slack.
    buf.resize(chunk * 4 + 16);
    int outLen = static_cast<int>(buf.size());
    int inLen = static_cast<int>(chunk);
    // On return, inLen holds the bytes consumed and outLen the bytes written. A negative rc marks
    // a fault, and any output made before it is still kept.
    const int rc = handler_->input(reinterpret_cast<unsigned char*>(buf.data()), &outLen,
                                   reinterpret_cast<const unsigned char*>(bytes_.data() + pos_), &inLen);
    out.append(buf.data(), static_cast<std::size_t>(std::max(outLen, 0)));
    pos_ += static_cast<std::size_t>(std::max(inLen, 0));
    return rc >= 0;
  }

  // Decoders that libxml2 reaches through the system's converter.
  bool decodeWithLibrary(std::string& out, std::size_t chunk) {
    if (!in_) in_.reset(xmlBufferCreate());
    if (!converted_) converted_.reset(xmlBufferCreate());
    if (!in_ || !converted_) return false;
    // Both buffers are emptied each time because every call re-adds the input from pos_.
    xmlBufferEmpty(in_.get());
    xmlBufferEmpty(converted_.get());
    xmlBufferAdd(in_.get(), reinterpret_cast<const xmlChar*>(bytes_.data() + pos_), static_cast<int>(chunk));
    const int rc = xmlCharEncInFunc(handler_, converted_.get(), in_.get());
    out.append(reinterpret_cast<const char*>(xmlBufferContent(converted_.get())),
               static_cast<std::size_t>(xmlBufferLength(converted_.get())));
    // Whatever the converter left in in_ was not consumed, so pos_ advances only past what was
    // used.
    pos_ += chunk - static_cast<std::size_t>(xmlBufferLength(in_.get()));
    return rc >= 0;
  }

  void skipBadByte(std::string& out) {
    if (pos_ >= bytes_.size()) return;
    out.append("\xEF\xBF\xBD");
    ++pos_;
  }

  static constexpr std::size_t kMaxChunk = 64 * 1024;
  // Far more than the 40 characters a message shows, and a bound on a huge line's cost.
  static constexpr std::size_t kMaxLineBytes = 1024;
  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::size_t chunk_ = 4096;
  xmlCharEncodingHandlerPtr handler_ = nullptr;
  struct BufferFree {
    void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
  };
  std::string scratch_;
  std::unique_ptr<xmlBuffer, BufferFree> in_;
  std::unique_ptr<xmlBuffer, BufferFree> converted_;
};

// The declaration's text as ASCII: UTF-16 and UCS-4 texts keep one byte a character.
std::string declarationAscii(std::string_view bytes) {
  std::size_t start = 0;
  std::size_t step = 1;
  std::size_t offset = 0;
  // With a BOM, reading starts after it. For UTF-16, every second byte is read: the low byte, at
  // offset 0 for little-endian and 1 for big-endian. An unmarked UTF-16 text is recognized by "<?"
  // spread over its first four bytes.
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
  // Stops after the first '>' or at 256 characters, whichever comes first.
  for (std::size_t i = start + offset; i < bytes.size() && ascii.size() < 256; i += step) {
    const char c = bytes[i];
    ascii.push_back(c);
    if (c == '>') break;
  }
  return ascii;
}

}  // namespace

std::string sourceLine(std::string_view bytes, const std::string& encoderName, int line) {
  if (line < 1) return std::string();
  return LineDecoder(bytes, encoderName).line(line);
}

std::string_view declaredEncodingOf(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  auto isNameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
  };
  if (text.substr(0, 3) == kUtf8Bom) text.remove_prefix(3);
  // A declaration needs white space right after "<?xml", so "<?xml-stylesheet" names nothing.
  if (text.substr(0, 5) != "<?xml" || text.size() < 6 || !isSpace(text[5])) return {};
  std::size_t i = 5;
  auto skipSpace = [&] {
    while (i < text.size() && isSpace(text[i])) ++i;
  };
  // Each pass reads one name="value" or name='value' pair and returns the first value named
  // encoding. For example, version="1.0" encoding='UTF-16' returns UTF-16.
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
  // The view points into the temporary string from declarationAscii. It stays valid only until the
  // end of this expression, so it is copied here.
  return std::string(declaredEncodingOf(declarationAscii(bytes)));
}

}  // namespace tarq
