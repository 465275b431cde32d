#pragma once

#include <string_view>

namespace tarq {

// The plain-language description of a label field code, or "Not Defined".
// The code is compared byte for byte after trimming bytes 0..32 from both ends;
// case and namespace prefixes are kept. Never fails.
std::string_view DescribeField(std::string_view code);

}  // namespace tarq
