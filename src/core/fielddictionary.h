#pragma once

#include <string_view>

namespace tarq {

// The plain-language description of a label field code, or "Not Defined".
// The code is compared byte for byte after trimming bytes 0..32 from both ends;
// case and namespace prefixes are kept. Never fails.
std::string_view DescribeField(std::string_view code);

// The known code that an unknown one most likely stands for, or an empty view: the same
// letters in another case ("c103"), a code behind a namespace prefix ("lbl:C103"), or the
// only code one character away, changed, added or dropped ("C1O3", "C1003", "C13").
std::string_view likelyCode(std::string_view code);

}  // namespace tarq
