// Where each child of the document element starts, as the locator finds it in the editor's
// text, against what the parser reports that child to be: on every W3C case that parses.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/locate.h"
#include "core/xmldocument.h"
#include "rawtext/editortext.h"
#include "rawtext/unicode.h"
#include "xmlconf.h"

namespace {

using tarq::NodeKind;
using tarq::TextPosition;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The byte offset of a line and column (characters) in a UTF-8 text, or npos.
std::size_t offsetOf(std::string_view text, TextPosition at) {
  std::size_t offset = 0;
  for (std::uint32_t line = 1; line < at.line; ++line) {
    offset = text.find('\n', offset);
    if (offset == std::string_view::npos) return offset;
    ++offset;
  }
  for (std::uint32_t column = 1; column < at.column; ++column) {
    if (offset >= text.size() || text[offset] == '\n') return std::string_view::npos;
    do ++offset;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80);
  }
  return offset;
}

// What the character or predefined reference at the start of `at` stands for; empty if none.
std::string referredTo(std::string_view at) {
  const std::size_t semicolon = at.find(';');
  if (at.empty() || at[0] != '&' || semicolon == std::string_view::npos) return {};
  const std::string name(at.substr(1, semicolon - 1));
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "amp") return "&";
  if (name == "apos") return "'";
  if (name == "quot") return "\"";
  if (name.size() < 2 || name[0] != '#') return {};
  const bool hex = name[1] == 'x';
  return tarq::rawtext::utf8Of(std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10));
}

bool endsName(std::string_view rest) { return !rest.empty() && (isBlank(rest[0]) || rest[0] == '>' || rest[0] == '/'); }

// Whether the text from the child's position is where that child starts; else why not.
std::string mismatch(const tarq::XmlContent& content, std::size_t i, std::string_view at) {
  const std::string name(content.name(i));
  const auto starts = [&](std::string_view s) { return at.substr(0, s.size()) == s; };
  switch (content.kind(i)) {
    case NodeKind::Element:
      if (starts("<" + name) && endsName(at.substr(name.size() + 1))) return {};
      break;
    case NodeKind::Comment:
      if (starts("<!--")) return {};
      break;
    case NodeKind::CData:
      if (starts("<![CDATA[")) return {};
      break;
    case NodeKind::ProcessingInstruction:
      if (starts("<?" + name) && (endsName(at.substr(name.size() + 2)) || starts("<?" + name + "?>"))) return {};
      break;
    case NodeKind::EntityReference:
      if (starts("&" + name + ";")) return {};
      break;
    case NodeKind::Text: {
      // Its first character that is not blank, as written or as a reference that stands for it.
      std::string_view value = content.value(i).text;
      while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
      std::size_t length = 1;
      while (length < value.size() && (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80) ++length;
      const std::string_view first = value.substr(0, length);
      if (!first.empty() && (starts(first) || referredTo(at) == first)) return {};
      return "the text starting \"" + std::string(first) + "\"";
    }
  }
  return name;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(Positions, AgreeWithTheParsersChildrenOnEveryW3CCaseThatParses) {
  if (const std::string why = tarq::xmlconf::missing(TARQ_XMLCONF_DIR, "placing the W3C cases' children");
      !why.empty()) {
    if (tarq::xmlconf::required()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  const std::vector<tarq::xmlconf::Case> cases = tarq::xmlconf::catalogue(TARQ_XMLCONF_DIR);
  ASSERT_GT(cases.size(), 1500u);
  std::size_t parsed = 0, agree = 0, children = 0, placedByParser = 0, utf8Unplaced = 0;
  for (const tarq::xmlconf::Case& c : cases) {
    // The road of File, Open then Parse XML: the editor's text, and its bytes back for the parser.
    const tarq::rawtext::EditorText text = tarq::rawtext::fromFileBytes(readFile(c.path));
    tarq::XmlDocument document;
    tarq::ChildStarts starts;
    try {
      starts = document.loadFromBytes(tarq::rawtext::toRawBytes(text.utf8, text.encoding));
    } catch (const std::exception&) {
      continue;
    }
    ++parsed;
    const tarq::XmlContent& content = *document.content();
    const std::vector<TextPosition> positions = tarq::locateChildren(text.utf8, content.childCount());
    // The places the parser gave while reading a UTF-8 text are the same as the locator's.
    if (!starts.empty()) {
      ++placedByParser;
      EXPECT_EQ(tarq::positionsAt(text.utf8, starts), positions) << c.id << " (" << c.path << ")";
    } else if (text.encoding == tarq::rawtext::Encoding::Utf8 && content.childCount() > 0) {
      ++utf8Unplaced;
    }
    if (positions.size() != content.childCount()) {
      ADD_FAILURE() << c.id << " (" << c.path << "): " << positions.size() << " positions for " << content.childCount()
                    << " children";
      continue;
    }
    bool all = true;
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const std::size_t offset = offsetOf(text.utf8, positions[i]);
      const std::string why = offset == std::string_view::npos
                                  ? "beyond the text"
                                  : mismatch(content, i, std::string_view(text.utf8).substr(offset));
      if (!why.empty()) {
        ADD_FAILURE() << c.id << " (" << c.path << "): child " << i << " at " << positions[i].line << ":"
                      << positions[i].column << " is not " << why;
        all = false;
      }
    }
    agree += all;
    children += positions.size();
  }
  EXPECT_GT(children, 500u) << "the cases hold children to place";
  EXPECT_GT(placedByParser, 150u) << "the cases hold UTF-8 children the parser places";
  EXPECT_EQ(utf8Unplaced, 0u) << "UTF-8 cases whose children the parser did not place";
  std::printf(
      "positions: %zu cases parse, %zu of them agree, %zu children placed; the parser placed the children of "
      "%zu cases, and not of %zu UTF-8 cases with children\n",
      parsed, agree, children, placedByParser, utf8Unplaced);
}

}  // namespace
