/*
 * Checks one table entry by loading its text into a fresh document and expecting an XmlParseError
 * whose reason matches, whose line matches when the entry's line is nonzero, and which leaves the
 * document empty.
 */
#include "refusal.h"

#include <gtest/gtest.h>

#include "core/xmldocument.h"

namespace tarq::recordtest {

void expectRefused(const Refusal& expected) {
  XmlDocument document;
  try {
    document.loadFromBytes(expected.text);
    ADD_FAILURE() << expected.name << ": parsed";
  } catch (const XmlParseError& e) {
    EXPECT_TRUE(document.isEmpty()) << expected.name;
    EXPECT_EQ(e.reason(), expected.reason) << expected.name;
    if (expected.line > 0) {
      EXPECT_EQ(e.line(), expected.line) << expected.name;
    }
  }
}

}  // namespace tarq::recordtest
