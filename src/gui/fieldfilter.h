#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QString>

namespace tarq {
class LabelTree;
}

namespace tarq::gui {

// What the tree's filter asks for: fields that hold every word (in their code, description,
// value or findings, in any order and any case), and only those with findings if asked.
struct FieldQuery {
  std::vector<std::string> words;  // case-folded UTF-8
  bool onlyWithFindings = false;
  // A query that asks for nothing shows the whole tree.
  bool isEmpty() const { return words.empty() && !onlyWithFindings; }
};

// The words of a typed line, split at white space and case-folded.
FieldQuery fieldQuery(const QString& typed, bool onlyWithFindings);

// The fields that match, in ascending order: one pass over the tree. A field's code and
// description are matched once for every field of that name, and its findings' texts are
// made only while a word is still missing.
std::vector<std::uint32_t> matchingFields(const LabelTree& tree, const FieldQuery& query);

// "1,000,000": the count as the filter line shows it, whatever the desktop's language.
QString groupedCount(std::size_t count);

}  // namespace tarq::gui
