#pragma once

#include <string_view>

namespace tarq::rawtext {

// Whether a spreadsheet would take a cell of this text for a formula and run it: it begins
// with "=", "+", "-", "@", a tab or a carriage return, and is not a plain number such as
// -12.5 or +3e2. Such a cell is written with kFormulaGuard before it, so that it shows as text
// (the OWASP advice for CSV files); the batch command's --csv and the window's Copy all as
// table both ask here.
bool runsAsFormula(std::string_view cell);

inline constexpr char kFormulaGuard = '\'';

}  // namespace tarq::rawtext
