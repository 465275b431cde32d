#pragma once

#include <string_view>

#include "cli/bufferedoutput.h"
#include "core/labeltree.h"

namespace tarq::cli {

// Writes a text with the bytes that would break a line-per-node layout escaped: CR, LF and tab
// as \r, \n and \t, any other byte below 0x20 and 0x7F as \xNN (upper-case hex digits), and
// the backslash itself as \\ so every escape reads back one way. Other bytes pass unchanged.
void writeEscaped(BufferedOutput& out, std::string_view text);
// Whether writeEscaped would change the text.
bool needsEscaping(std::string_view text);

// The tree as indented lines: the root, each field ("<name> - <description>") two spaces in,
// its value four spaces in, then "<count> elements".
void writeTextTree(BufferedOutput& out, const LabelTree& tree);

// A message box text for a terminal: each CR LF becomes a line feed, nothing else changes.
void writeMessageLines(BufferedOutput& out, std::string_view message);

}  // namespace tarq::cli
