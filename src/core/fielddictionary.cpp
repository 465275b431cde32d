#include "core/fielddictionary.h"

#include <array>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace tarq {
namespace {

using Entry = FieldEntry;
constexpr bool kBlank = true;  // the field must be left empty

// The whole knowledge of the label format: two named fields and the C1, C2 and C3 groups.
constexpr std::array<Entry, 49> kFields{{
    {"companyCode", "Company Code"},
    {"cidNumber", "ID Number"},
    {"C103", "Facility Code"},
    {"C104", "Manufactured Timestamp"},
    {"C105", "Stamped Year"},
    {"C106", "Stamped Month"},
    {"C107", "Stamped Mfg Code"},
    {"C108", "Stamped Class"},
    {"C109", "Rim thickness Side Scale Reading"},
    {"C110", "Finger Gauge Reading"},
    {"C111", "Stamped Serial Number"},
    {"C112", "Heat / Melt"},
    {"C113", "Nominal Diameter"},
    {"C114", "Design Code"},
    {"C115", "Plate Type"},
    {"C116", "Tape Size"},
    {"C117", "New or Turned"},
    {"C118", "Rim Type"},
    {"C119", "Extended Codes"},
    {"C120", "Rough Bore"},
    {"C203", "Facility Code"},
    {"C204", "Manufactured Timestamp"},
    {"C205", "Cup Serial Number"},
    {"C206", "Cup Stamped Year"},
    {"C207", "Cup Stamped Month"},
    {"C208", "Nominal Diameter"},
    {"C209", "Nominal Length"},
    {"C210", "Certificate Number"},
    {"C211", "New or Reconditioned"},
    {"C212", "Extended Codes - Must be blank", kBlank},
    {"C213", "Seal Type"},
    {"C214", "Grease Type"},
    {"C215", "Cage Type"},
    {"C216", "Backing Ring Type"},
    {"C217", "Bearing Locking Plate Type"},
    {"C303", "Facility Code"},
    {"C304", "Manufactured Timestamp"},
    {"C305", "Nominal Diameter"},
    {"C306", "Nominal Length"},
    {"C307", "Condition Code"},
    {"C308", "Serial Number / Heat"},
    {"C309", "AAR Type"},
    {"C310", "Grade"},
    {"C311", "Must be blank", kBlank},
    {"C312", "Must be blank", kBlank},
    {"C313", "Body Design"},
    {"C314", "Axle Plating - Must be blank", kBlank},
    {"C315", "Extended Codes"},
    {"C316", "Internal Extended Codes"},
}};

constexpr std::string_view kNotDefined = "Not Defined";

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isTrimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && isTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

// The arithmetic lookup below relies on the table's order.
static_assert(kFields[2].code == "C103" && kFields[19].code == "C120");
static_assert(kFields[20].code == "C203" && kFields[34].code == "C217");
static_assert(kFields[35].code == "C303" && kFields[48].code == "C316");

}  // namespace

const FieldEntry* lookupField(std::string_view code) {
  // The group prefixes only decide which entries are compared; every match is an
  // exact whole-string equality, so a single exact lookup gives the same answer. The
  // numbered codes are found by arithmetic: C103..C120, C203..C217, C303..C316 follow
  // the two named fields in the table, in order.
  const std::string_view key = trimmed(code);
  if (key.size() == 4 && key[0] == 'C' && key[1] >= '1' && key[1] <= '3' && isDigit(key[2]) && isDigit(key[3])) {
    const int number = (key[2] - '0') * 10 + (key[3] - '0');
    constexpr int kLast[] = {20, 17, 16};
    constexpr int kFirstIndex[] = {2, 20, 35};
    const int group = key[1] - '1';
    if (number >= 3 && number <= kLast[group]) return &kFields[std::size_t(kFirstIndex[group] + number - 3)];
    return nullptr;
  }
  if (key == kFields[0].code) return &kFields[0];
  if (key == kFields[1].code) return &kFields[1];
  return nullptr;
}

std::string_view DescribeField(std::string_view code) {
  const FieldEntry* entry = lookupField(code);
  return entry ? entry->description : kNotDefined;
}

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A character typed for the digit it looks like.
bool looksLike(char typed, char digit) {
  switch (typed) {
    case 'O':
    case 'o':
    case 'Q':
    case 'D':
      return digit == '0';
    case 'I':
    case 'i':
    case 'l':
    case 'L':
    case '|':
      return digit == '1';
    case 'Z':
    case 'z':
      return digit == '2';
    case 'S':
    case 's':
      return digit == '5';
    case 'G':
    case 'b':
      return digit == '6';
    case 'T':
      return digit == '7';
    case 'B':
      return digit == '8';
    case 'g':
    case 'q':
      return digit == '9';
    default:
      return false;
  }
}

// The same length, and the one character that differs is a look-alike of the code's digit.
bool lookAlikeApart(std::string_view typed, std::string_view code) {
  if (typed.size() != code.size()) return false;
  std::size_t differences = 0;
  bool alike = false;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == code[i]) continue;
    ++differences;
    alike = looksLike(typed[i], code[i]);
  }
  return differences == 1 && alike;
}

// One character changed, added or dropped.
bool oneEditApart(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1) return false;
  std::size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) return i < a.size() && a.substr(i + 1) == b.substr(i + 1);
  return a.substr(i + 1) == b.substr(i);
}

}  // namespace

namespace {

std::string_view findLikelyCode(std::string_view code) {
  const std::string_view key = trimmed(code);
  for (const Entry& e : kFields) {
    if (equalIgnoringCase(key, e.code)) return e.code;
  }
  if (const std::size_t colon = key.rfind(':'); colon != std::string_view::npos) {
    const std::string_view local = key.substr(colon + 1);
    for (const Entry& e : kFields) {
      if (equalIgnoringCase(local, e.code)) return e.code;
    }
  }
  // A look-alike character first ("C1O3" is C103, though C113 is as near), then any one edit.
  for (const auto near : {lookAlikeApart, oneEditApart}) {
    std::string_view found;
    bool ambiguous = false;
    for (const Entry& e : kFields) {
      if (!near(key, e.code)) continue;
      ambiguous = !found.empty();
      if (ambiguous) break;
      found = e.code;
    }
    if (ambiguous) return {};  // two near codes: no telling which was meant
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace

std::string_view likelyCode(std::string_view code) {
  // A batch of records asks about the same few unknown codes again and again; comparing one
  // with every code costs some thousand steps. The answers are kept for a bounded number of
  // codes, for every thread in one table. (Not a table a thread: a thread's objects with
  // destructors are freed before those destructors run when a thread ends under mingw-w64.)
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string_view> answers;
  std::string key(code);
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = answers.find(key); it != answers.end()) return it->second;
  }
  const std::string_view answer = findLikelyCode(code);  // an entry of the dictionary's table
  const std::lock_guard<std::mutex> lock(mutex);
  if (answers.size() >= 4096) answers.clear();
  answers.emplace(std::move(key), answer);
  return answer;
}

}  // namespace tarq
