#pragma once

#include <string>

namespace tarq::rawtext {

// Makes every line break CR LF: a CR LF pair stays, a lone CR or a lone LF becomes CR LF.
// Works on bytes, so any ASCII-compatible encoding (UTF-8, 8-bit) passes through unharmed.
// Taken by value: a text that already has only CR LF comes back as the same buffer, not a copy.
std::string normalizeLineBreaks(std::string bytes);

}  // namespace tarq::rawtext
