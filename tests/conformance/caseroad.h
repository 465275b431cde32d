#pragma once

#include <string>

#include "core/record.h"

namespace tarq::xmlconf {

// A case file through the road of File, Open then Parse XML: its tree or its failure (a file
// that cannot be read fails as such).
DecodedRecord decodedCase(const std::string& path);

}  // namespace tarq::xmlconf
