#include <algorithm>
#include <string>

#include "core/checks.h"

#include "core/fielddictionary.h"
#include "core/messages.h"

namespace tarq {
namespace {

constexpr std::uint32_t kUnset = 0xFFFFFFFF;
constexpr std::uint32_t kNotLookedUp = 0xFFFFFFFE;
constexpr std::size_t kSnippetCharacters = 20;

// The start of a text on one line, without the white space around it: line breaks and tabs
// inside become spaces.
void appendSnippet(std::string& out, std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  const std::string_view start = firstCharacters(text, kSnippetCharacters);
  out += '"';
  for (const char c : start) out += blank(c) ? ' ' : c;
  if (start.size() < text.size()) out += "\xE2\x80\xA6";  // an ellipsis
  out += '"';
}

}  // namespace

std::string_view checkName(Finding::Check check) {
  switch (check) {
    case Finding::Check::MustBeBlank:
      return "must-be-blank";
    case Finding::Check::UnknownCode:
      return "unknown-code";
    case Finding::Check::Structure:
      return "structure";
    case Finding::Check::DuplicateCode:
      return "duplicate-code";
    case Finding::Check::StrayText:
      return "stray-text";
  }
  return "";
}

Findings checkRecord(const LabelTree& tree) {
  Findings findings;
  if (tree.isEmpty()) return findings;
  std::vector<std::uint32_t> firstOfName(tree.nameCount());
  std::vector<std::uint32_t> suggestionOfName(tree.nameCount(), kNotLookedUp);
  // Runs every check, handing each finding to `add(field, check, detail)`.
  const auto check = [&](const auto& add) {
    std::fill(firstOfName.begin(), firstOfName.end(), kUnset);
    for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
      const NodeKind kind = tree.fieldKind(i);
      const FieldEntry* entry = tree.fieldEntry(i);
      if (entry && entry->mustBeBlank && tree.valueKind(i) != ValueKind::Blank) add(i, Finding::Check::MustBeBlank, 0);
      if (kind == NodeKind::Element) {
        const std::uint32_t name = tree.fieldNameId(i);
        if (entry == nullptr) {
          if (suggestionOfName[name] == kNotLookedUp) {
            const std::string_view likely = likelyCode(tree.fieldName(i));
            suggestionOfName[name] =
                likely.empty() ? Finding::kNoSuggestion : static_cast<std::uint32_t>(findings.suggestions.size());
            if (!likely.empty()) findings.suggestions.push_back(likely);
          }
          add(i, Finding::Check::UnknownCode, suggestionOfName[name]);
        }
        if (tree.valueKind(i) == ValueKind::Markup) add(i, Finding::Check::Structure, 0);
        if (firstOfName[name] == kUnset) {
          firstOfName[name] = static_cast<std::uint32_t>(i);
        } else {
          add(i, Finding::Check::DuplicateCode, firstOfName[name]);
        }
      } else if (kind == NodeKind::Text || kind == NodeKind::CData) {
        add(i, Finding::Check::StrayText, 0);
      }
    }
  };
  // Counted first, so the list is made once at its size: grown a finding at a time, a million
  // of them would leave their earlier copies behind in the window's memory.
  std::size_t count = 0;
  check([&](std::size_t, Finding::Check, std::uint32_t) { ++count; });
  findings.list.reserve(count);
  check([&](std::size_t field, Finding::Check kind, std::uint32_t detail) {
    findings.list.push_back(Finding{static_cast<std::uint32_t>(field), kind, detail});
  });
  return findings;
}

void appendFindingText(std::string& out, const LabelTree& tree, const Finding& finding) {
  out += tree.fieldName(finding.field);
  switch (finding.check) {
    case Finding::Check::MustBeBlank:
      out += " must be blank but holds ";
      if (tree.valueKind(finding.field) == ValueKind::Markup) {
        out += "markup";
      } else {
        appendSnippet(out, tree.valueText(finding.field));
      }
      return;
    case Finding::Check::UnknownCode:
      out += " is not a known code";
      if (finding.detail == Finding::kNoSuggestion) return;
      out += "; did you mean ";
      out += tree.suggestion(finding.detail);
      out += '?';
      return;
    case Finding::Check::Structure:
      out += " holds markup, not one value";
      return;
    case Finding::Check::DuplicateCode: {
      out += " is given again";
      const TextPosition first = tree.position(finding.detail);
      if (first.line == 0) return;
      out += "; the first one is on line ";
      out += std::to_string(first.line);
      return;
    }
    case Finding::Check::StrayText:
      out.resize(out.size() - tree.fieldName(finding.field).size());  // the name is "#text" or "#cdata-section"
      out += tree.fieldKind(finding.field) == NodeKind::CData ? "A CDATA section" : "Text";
      out += " directly in the record: ";
      appendSnippet(out, tree.valueText(finding.field));
      return;
  }
}

std::string findingText(const LabelTree& tree, const Finding& finding) {
  std::string text;
  appendFindingText(text, tree, finding);
  return text;
}

std::string fieldFindingsText(const LabelTree& tree, std::size_t field, std::string_view separator) {
  std::string text;
  const auto [first, last] = tree.findingsOf(field);
  for (std::size_t k = first; k < last; ++k) {
    if (k != first) text += separator;
    appendFindingText(text, tree, tree.findings()[k]);
  }
  return text;
}

}  // namespace tarq
