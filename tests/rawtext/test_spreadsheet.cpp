/*
 * Checks runsAsFormula: a cell starting with =, +, -, @, tab or CR counts as one, except a sign
 * followed by a plain decimal number. A leading space or LF does not count.
 */
#include "rawtext/spreadsheet.h"

#include <gtest/gtest.h>

namespace {

using tarq::rawtext::runsAsFormula;

TEST(RunsAsFormula, TellsWhatASpreadsheetWouldRun) {
  struct Case {
    const char* cell;
    bool formula;
  } table[] = {
      {"=1+1", true},
      {"=HYPERLINK(\"http://x\",\"y\")", true},
      {"+cmd|' /C calc'!A0", true},
      {"-2+3", true},
      {"@SUM(A1)", true},
      {"\t=1", true},
      {"\r=1", true},
      {"-", true},
      {"+", true},
      {"-.", true},
      {"-1e", true},
      {"+44 20 7946 0000", true},
      {"-12.5", false},
      {"+3", false},
      {"-0.5e-3", false},
      {"+.5", false},
      {"-7.", false},
      {"12", false},
      {"", false},
      {"plain", false},
      {" =1", false},
      {"a=b", false},
      {"\n=1", false},
  };
  for (const Case& c : table) EXPECT_EQ(runsAsFormula(c.cell), c.formula) << '"' << c.cell << '"';
}

}  // namespace
