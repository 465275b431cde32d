#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/labeltree.h"

namespace tarq {

// The checks of a record: what a person at the desk would otherwise look for row by row.
// They run field by field, in time linear in the fields.
Findings checkRecord(const LabelTree& tree);

// The check's name as the batch command prints it: "must-be-blank", "unknown-code",
// "structure", "duplicate-code" or "stray-text".
std::string_view checkName(Finding::Check check);

// A finding in plain words. The tree is the one the finding was made for, with its positions.
std::string findingText(const LabelTree& tree, const Finding& finding);
void appendFindingText(std::string& out, const LabelTree& tree, const Finding& finding);
// The texts of a field's findings, in order, joined by `separator`; empty when it has none.
std::string fieldFindingsText(const LabelTree& tree, std::size_t field, std::string_view separator);

}  // namespace tarq
