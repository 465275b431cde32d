#pragma once

#include <string_view>

namespace tarq {

// One code of the label format.
struct FieldEntry {
  std::string_view code;
  std::string_view description;  // in plain words
  bool mustBeBlank = false;      // the field must be left empty
};

// The entry of a label field code, or null when the code is not one of the format's.
// The code is compared byte for byte after trimming bytes 0..32 from both ends;
// case and namespace prefixes are kept. Never fails.
const FieldEntry* lookupField(std::string_view code);

// The plain-language description of a label field code, or "Not Defined".
std::string_view DescribeField(std::string_view code);

// The known code that an unknown one most likely stands for, or an empty view: the same
// letters in another case ("c103"), a code behind a namespace prefix ("lbl:C103"), or the
// only code one character away, changed, added or dropped ("C1O3", "C1003", "C13").
std::string_view likelyCode(std::string_view code);

}  // namespace tarq
