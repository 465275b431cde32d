// The reason a text is refused with, for the tables of reasons.

#pragma once

#include <string>

namespace tarq::recordtest {

// A text the parser must refuse, with the reason it must give and the line (0: any line).
struct Refusal {
  const char* name;
  std::string text;
  std::string reason;
  int line = 0;
};

// Loads the case's text into a new document and adds a test failure, named by the case, where
// it parses or is refused with another reason or on another line.
void expectRefused(const Refusal& expected);

}  // namespace tarq::recordtest
