// The W3C XML conformance suite's catalogue: the cases the program is judged on.
#pragma once

#include <string>
#include <vector>

namespace tarq::xmlconf {

struct Case {
  std::string id;
  std::string path;
  bool wellFormed;
};

// Whether the suite is in `directory` (it lives beside the repository).
bool present(const std::string& directory);

// Every standalone XML 1.0 case: valid, invalid and not well-formed ones that need no
// external entity.
std::vector<Case> catalogue(const std::string& directory);

}  // namespace tarq::xmlconf
