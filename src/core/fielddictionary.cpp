#include "core/fielddictionary.h"

#include <array>
#include <utility>

namespace tarq {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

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
    {"C212", "Extended Codes - Must be blank"},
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
    {"C311", "Must be blank"},
    {"C312", "Must be blank"},
    {"C313", "Body Design"},
    {"C314", "Axle Plating - Must be blank"},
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
static_assert(kFields[2].first == "C103" && kFields[19].first == "C120");
static_assert(kFields[20].first == "C203" && kFields[34].first == "C217");
static_assert(kFields[35].first == "C303" && kFields[48].first == "C316");

}  // namespace

std::string_view DescribeField(std::string_view code) {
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
    if (number >= 3 && number <= kLast[group]) return kFields[std::size_t(kFirstIndex[group] + number - 3)].second;
    return kNotDefined;
  }
  if (key == kFields[0].first) return kFields[0].second;
  if (key == kFields[1].first) return kFields[1].second;
  return kNotDefined;
}

}  // namespace tarq
