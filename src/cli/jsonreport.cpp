#include "cli/jsonreport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/checks.h"
#include "rawtext/unicode.h"

namespace tarq::cli {
namespace {

// How each byte goes into a JSON string: 0 as it is; kUtf8 as part of a UTF-8 sequence, when it
// starts a well-formed one; otherwise the letter of its escape after the backslash ('u' for
// \u00XX). Only what JSON requires is escaped, the control characters, the quote and the
// backslash, each in its shortest form, and the three line separators of lineSeparatorEscape.
constexpr char kUtf8 = 1;
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 'u';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  for (int c = 0x80; c < 0x100; ++c) table[c] = kUtf8;
  return table;
}();

// Whether any of eight bytes needs more than copying: a control character, a quote, a
// backslash or a byte of a multi-byte sequence.
bool anySpecial(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  const auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  // A byte's high bit after adding 0x60 to its low seven bits is clear below 0x20; no carry
  // reaches the next byte.
  const std::uint64_t belowSpace = ~((bytes & ~kHighs) + kOnes * 0x60);
  return ((bytes | belowSpace) & kHighs) != 0 || hasZero(bytes ^ (kOnes * '"')) || hasZero(bytes ^ (kOnes * '\\'));
}

// NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR are valid in a JSON string but end a line for
// many line readers: escaped, each line stays one record.
const char* lineSeparatorEscape(std::string_view character) {
  if (character == "\xC2\x85") return "\\u0085";
  if (character == "\xE2\x80\xA8") return "\\u2028";
  if (character == "\xE2\x80\xA9") return "\\u2029";
  return nullptr;
}

std::uint64_t eightAt(const char* at) {
  std::uint64_t eight;
  std::memcpy(&eight, at, 8);
  return eight;
}

// The first byte at or after `from` that needs more than copying, or the text's size. Plain
// ASCII is passed over eight bytes at a time, the last bytes of a text of eight or more as the
// eight that end it.
std::size_t firstSpecial(std::string_view text, std::size_t from) {
  const std::size_t size = text.size();
  std::size_t i = from;
  while (size - i >= 8 && !anySpecial(eightAt(text.data() + i))) i += 8;
  if (size - i < 8 && size - from >= 8 && !anySpecial(eightAt(text.data() + size - 8))) return size;
  while (i < size && kEscapes[static_cast<unsigned char>(text[i])] == 0) ++i;
  return i;
}

// One JSON string, quotes included (or its body alone), to a BufferedOutput or a std::string.
// A byte that starts no well-formed UTF-8 sequence is written as U+FFFD. The bytes between
// escapes go out in one piece.
template <typename Out>
void writeStringBody(Out& out, std::string_view text) {
  constexpr const char* kHex = "0123456789ABCDEF";
  std::size_t pending = 0;  // the first byte not yet written
  for (std::size_t i = firstSpecial(text, 0); i < text.size(); i = firstSpecial(text, i)) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char escape = kEscapes[c];
    if (escape == kUtf8) {
      if (const std::size_t n = rawtext::utf8SequenceLength(text, i); n != 0) {
        if (const char* separator = lineSeparatorEscape(text.substr(i, n))) {
          out.write(text.substr(pending, i - pending));
          out.write(separator);
          pending = i + n;
        }
        i += n;
        continue;
      }
    }
    out.write(text.substr(pending, i - pending));
    if (escape == kUtf8) {
      out.write("\xEF\xBF\xBD");
    } else {
      const char escaped[] = {'\\', escape, '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out.write(std::string_view(escaped, escape == 'u' ? 6 : 2));
    }
    pending = ++i;
  }
  out.write(text.substr(pending));
}

template <typename Out>
void writeString(Out& out, std::string_view text) {
  out.Put('"');
  writeStringBody(out, text);
  out.Put('"');
}

// A std::string as writeString's target.
struct StringOut {
  std::string& s;
  void Put(char c) { s.push_back(c); }
  void write(std::string_view bytes) { s.append(bytes); }
};

// Constant pieces of the line, copied at a fixed size (the size of the longest) so that the copy
// is a few moves; the bytes past a piece's own length are written over by what follows.
struct Piece {
  static constexpr std::size_t kRoom = 32;
  std::array<char, kRoom> bytes{};
  std::size_t size = 0;
  constexpr explicit Piece(std::string_view text) : size(text.size()) {
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = text[i];
  }
  char* copyTo(char* at) const {
    std::memcpy(at, bytes.data(), kRoom);
    return at + size;
  }
};

// The most a position and the pieces around it take: two pieces and two numbers of 10 digits.
constexpr std::size_t kPositionRoom = 2 * Piece::kRoom + 2 * 10;

// `before` "line":L,"column":C, made in place; gives where it ends.
char* positionAt(char* at, const Piece& before, TextPosition position) {
  static constexpr Piece kColumn(R"(,"column":)");
  at = writeDecimal(before.copyTo(at), position.line);
  return writeDecimal(kColumn.copyTo(at), position.column);
}

// A field's object from its value on: V,"kind":K,"line":L,"column":C}  The value of a blank
// field and of one holding markup is its caption, BLANK or ERROR: one piece with its kind.
void writeValueToEnd(BufferedOutput& out, std::string_view value, ValueKind kind, TextPosition position) {
  static constexpr Piece kText(R"(,"kind":"text","line":)"), kBlank(R"("BLANK","kind":"blank","line":)"),
      kMarkup(R"("ERROR","kind":"error","line":)");
  if (kind == ValueKind::Text) writeString(out, value);
  const Piece& before = kind == ValueKind::Blank ? kBlank : kind == ValueKind::Markup ? kMarkup : kText;
  char* const start = out.room(kPositionRoom + 1);
  char* at = positionAt(start, before, position);
  *at++ = '}';
  out.advance(static_cast<std::size_t>(at - start));
}

// A finding's words into a JSON string's body: the program's own words need no escape.
struct JsonWords {
  BufferedOutput& out;
  void words(std::string_view w) { out.write(w); }
  void text(std::string_view t) { writeStringBody(out, t); }
  void number(std::uint32_t n) { out.writeNumber(n); }
};

// {"line":L,"column":C,"check":K,"text":  of a finding's object.
constexpr std::size_t kChecks = static_cast<std::size_t>(Finding::Check::StrayText) + 1;  // the last check

void writeFindingStart(BufferedOutput& out, TextPosition position, Finding::Check check) {
  static constexpr Piece kLine(R"({"line":)");
  char* const start = out.room(kPositionRoom);
  out.advance(static_cast<std::size_t>(positionAt(start, kLine, position) - start));
  // ,"check":K,"text":  made once for each check.
  static const std::array<std::string, kChecks> kCheckPieces = [] {
    std::array<std::string, kChecks> pieces;
    for (std::size_t c = 0; c < kChecks; ++c)
      pieces[c] = R"(,"check":")" + std::string(checkName(static_cast<Finding::Check>(c))) + R"(","text":)";
    return pieces;
  }();
  out.write(kCheckPieces[static_cast<std::size_t>(check)]);
}

// {"line":L,"column":C,"check":K,"text":T}
void writeFindingObject(BufferedOutput& out, TextPosition position, const FindingFacts& facts) {
  writeFindingStart(out, position, facts.check);
  out.Put('"');
  JsonWords words{out};
  writeFindingWords(words, facts);
  out.write(R"("})");
}

}  // namespace

void JsonReport::writeTree(std::string_view file, const LabelTree& tree) {
  beginFields(file, tree.rootCaption(), tree.nameCount());
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    // A known code's head is found by its entry, without a look at its name's bytes.
    const std::uint32_t id = tree.fieldNameId(i);
    if (const FieldEntry* entry = tree.fieldEntry(i);
        entry && headOfName_[id] == nullptr && entry->code == tree.fieldName(i))
      headOfName_[id] = entryHead(*entry);
    writeField(tree.fieldNameId(i), tree.fieldName(i), tree.fieldDescription(i), tree.valueCaption(i),
               tree.valueKind(i), tree.position(i));
  }
  endFields(tree.count());
  for (const Finding& finding : tree.findings()) writeFinding(tree.position(finding.field), factsOf(tree, finding));
  endRecord();
}

void JsonReport::beginFields(std::string_view file, std::string_view root, std::size_t names) {
  // The keys and the punctuation are written as they are; only the strings go through
  // writeString.
  out_->write(R"({"file":)");
  writeString(*out_, file);
  out_->write(R"(,"root":)");
  writeString(*out_, root);
  out_->write(R"(,"fields":[)");
  if (heads_.size() + names > kMostHeads) heads_.clear();  // entries stay put while it is written
  headOfName_.assign(names, nullptr);
  written_ = 0;
}

void JsonReport::writeField(std::uint32_t nameId, std::string_view name, std::string_view description,
                            std::string_view value, ValueKind kind, TextPosition position) {
  if (written_++ != 0) out_->Put(',');
  if (nameId >= headOfName_.size()) headOfName_.resize(nameId + 1, nullptr);
  const std::string* head = headOfName_[nameId];
  if (head == nullptr) {
    head = fieldHead(name, description);
    if (head != &uncachedHead_) headOfName_[nameId] = head;
  }
  out_->write(*head);
  writeValueToEnd(*out_, value, kind, position);
}

void JsonReport::endFields(std::size_t count) {
  out_->write(R"(],"count":)");
  out_->writeNumber(count);
  out_->write(R"(,"findings":[)");
  written_ = 0;
}

void JsonReport::writeFinding(TextPosition position, const FindingFacts& facts) {
  if (written_++ != 0) out_->Put(',');
  writeFindingObject(*out_, position, facts);
}

void JsonReport::endRecord() { out_->write("]}\n"); }

void JsonReport::endWithFailure(std::string_view message) {
  out_->write(R"(],"error":)");
  writeString(*out_, message);
  out_->write("}\n");
}

void writeJsonString(BufferedOutput& out, std::string_view text) { writeString(out, text); }

void writeJsonFinding(BufferedOutput& out, const LabelTree& tree, const Finding& finding) {
  writeFindingObject(out, tree.position(finding.field), factsOf(tree, finding));
}

namespace {

// {"name":N,"description":D,"value":
std::string headOf(std::string_view name, std::string_view description) {
  std::string head;
  StringOut out{head};
  out.write(R"({"name":)");
  writeString(out, name);
  out.write(R"(,"description":)");
  writeString(out, description);
  out.write(R"(,"value":)");
  return head;
}

}  // namespace

const std::string* JsonReport::fieldHead(std::string_view name, std::string_view description) {
  if (const auto it = heads_.find(name); it != heads_.end()) return &it->second;
  if (heads_.size() >= kMostHeads) {  // a record of more names than are kept
    uncachedHead_ = headOf(name, description);
    return &uncachedHead_;
  }
  return &heads_.emplace(std::string(name), headOf(name, description)).first->second;
}

const std::string* JsonReport::entryHead(const FieldEntry& entry) {
  auto [it, added] = entryHeads_.try_emplace(&entry);
  if (added) it->second = headOf(entry.code, entry.description);
  return &it->second;
}

void JsonReport::writeFailure(std::string_view file, std::string_view message) {
  out_->write(R"({"file":)");
  writeString(*out_, file);
  out_->write(R"(,"error":)");
  writeString(*out_, message);
  out_->write("}\n");
}

}  // namespace tarq::cli
