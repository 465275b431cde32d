#pragma once

#include <string_view>

#include "cli/bufferedoutput.h"
#include "core/labeltree.h"

namespace tarq::cli {

// Writes a text with what would break a line-per-node layout, or act on a terminal, escaped:
// CR, LF and tab as \r, \n and \t, any other byte below 0x20 and 0x7F as \xNN (upper-case
// hex digits); the C1 controls U+0080..U+009F, the separators U+2028 and U+2029 and the bidi
// controls U+202A..U+202E and U+2066..U+2069 as \u{XXXX}; and the backslash itself as \\ so
// every escape reads back one way. Other bytes pass unchanged.
void writeEscaped(BufferedOutput& out, std::string_view text);
// The same, but a backslash passes unchanged: for messages, which name Windows paths.
void writeControlsEscaped(BufferedOutput& out, std::string_view text);
// Whether writeEscaped would change the text.
bool needsEscaping(std::string_view text);

// The tree as indented lines: the root, each field ("<name> - <description>") two spaces in,
// its value four spaces in, then "<count> elements".
void writeTextTree(BufferedOutput& out, const LabelTree& tree);

// A message box text for a terminal: each CR LF becomes a line feed, and the rest of each
// line is written through writeControlsEscaped.
void writeMessageLines(BufferedOutput& out, std::string_view message);

}  // namespace tarq::cli
