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

// Empty when the suite is in `directory`; else one line saying that `what` is skipped and why,
// which it also prints on standard error. Where the suite must be there (required()), the
// caller fails with that line instead of skipping.
std::string missing(const std::string& directory, const std::string& what);

// Under CI (CI=true) test data that cannot be found is a failure, never a silent skip.
bool required();

// Every standalone XML 1.0 case: valid, invalid and not well-formed ones that need no
// external entity.
std::vector<Case> catalogue(const std::string& directory);

}  // namespace tarq::xmlconf
