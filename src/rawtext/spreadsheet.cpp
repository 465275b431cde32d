/*
 * Decides by a cell's first byte whether a spreadsheet would run it as a formula, and for a
 * leading '+' or '-' lets a plain number through.
 */
#include "rawtext/spreadsheet.h"

namespace tarq::rawtext {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits with an optional fraction (or a fraction alone), an optional
// exponent; nothing else.
bool isPlainNumber(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // A sign or '.' with no digits fails here: "-", "+." and "-e5" are not numbers.
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // Anything left over makes the cell a formula: "-1+1" stops at '+' with two bytes unread.
  return i == text.size();
}

}  // namespace

bool runsAsFormula(std::string_view cell) {
  if (cell.empty()) return false;
  switch (cell.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
      return true;
    case '+':
    case '-':
      return !isPlainNumber(cell);
    default:
      return false;
  }
}

}  // namespace tarq::rawtext
