/*
 * Tests that DescribeField and lookupField agree on every code of the field table, that the
 * table's own mustBeBlank column marks exactly four codes, and that both functions trim only bytes
 * 0 to 32 from the two ends of a code. DescribeField returns the description text, and returns
 * "Not Defined" for anything that is not an exact, case-sensitive match. lookupField returns a
 * pointer to the table entry, or null when the code does not match.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/fielddictionary.h"

namespace {

using tarq::DescribeField;

// One row of the expected table: a code and the description that must come back for it.
struct Case {
  std::string code;
  std::string description;
};

TEST(DescribeField, EveryCodeOfTheTable) {
  const Case table[] = {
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
  };
  // This counts the rows of the literal above, not the dictionary, so a row lost while editing the
  // list fails here.
  EXPECT_EQ(std::size(table), 49u);
  for (const Case& c : table) {
    EXPECT_EQ(DescribeField(c.code), c.description) << c.code;
    // Both lookups are checked for each code so that the description text and the entry's fields
    // cannot drift apart.
    const tarq::FieldEntry* entry = tarq::lookupField(c.code);
    // ASSERT ends the test here, before the entry is dereferenced on the lines below.
    ASSERT_NE(entry, nullptr) << c.code;
    EXPECT_EQ(entry->code, c.code);
    EXPECT_EQ(entry->description, c.description);
  }
}

// Which codes must stay empty is a column of the table of its own, so that rewording a
// description can never switch the check on or off.
TEST(LookupField, TheCodesThatMustBeBlank) {
  std::vector<std::string> blank;
  // Builds C103 to C120, C203 to C220 and C303 to C320. For example, group 3 and n 11 give "C311".
  // Codes missing from the table return null and are skipped, and the 16-byte buffer easily holds
  // four characters and a terminator.
  for (int group = 1; group <= 3; ++group) {
    for (int n = 3; n <= 20; ++n) {
      char code[16];
      std::snprintf(code, sizeof code, "C%d", group * 100 + n);
      if (const tarq::FieldEntry* entry = tarq::lookupField(code); entry && entry->mustBeBlank) blank.push_back(code);
    }
  }
  // Because the scan runs group by group and then number by number, the expected list is in that
  // order.
  EXPECT_EQ(blank, (std::vector<std::string>{"C212", "C311", "C312", "C314"}));
  EXPECT_FALSE(tarq::lookupField("companyCode")->mustBeBlank);
  EXPECT_EQ(tarq::lookupField("C999"), nullptr);
  // Lookup trims as well, and the entry it returns carries the bare table code.
  EXPECT_EQ(tarq::lookupField(" C311\r\n")->code, "C311");
}

TEST(DescribeField, TrimsBytesUpToSpaceFromBothEnds) {
  // The fourth string is built with an explicit length of 6 because its leading NUL would
  // otherwise end the literal.
  const std::string wrapped[] = {" C209", "C209 ", "\tC209\r\n", std::string("\0C209\x1F", 6), "\x01\x02 C209 \x20"};
  for (const std::string& code : wrapped) EXPECT_EQ(DescribeField(code), "Nominal Length") << code;
  // Only the ends are trimmed, and only bytes 0..32.
  EXPECT_EQ(DescribeField("C2 09"), "Not Defined");
  // The literal is split so that the hex escape stops at 7F instead of running on into the hex
  // digits "C209". Byte 127 lies just above the trimmed range, so it is kept.
  EXPECT_EQ(DescribeField("\x7F"
                          "C209"),
            "Not Defined");
  EXPECT_EQ(DescribeField("\xC2\xA0"
                          "C209"),
            "Not Defined");
}

// Misses include changed case, numbers next to the table's ranges, extra prefixes or suffixes,
// empty and all-blank strings, and node names such as "#text".
TEST(DescribeField, NearMissesAreNotDefined) {
  const std::string misses[] = {
      "c103",  "CompanyCode",  "CIDNUMBER", "companycode", "C101",     "C102",  "C201",     "C202",
      "C301",  "C302",         "C121",      "C218",        "C317",     "C1",    "C",        "",
      "   ",   "xC103",        "C1030",     "C103x",       "lbl:C103", "#text", "#comment", "#cdata-section",
      "C2031", "companyCode2", "cidNumbe",
  };
  for (const std::string& code : misses) EXPECT_EQ(DescribeField(code), "Not Defined") << code;
}

}  // namespace
