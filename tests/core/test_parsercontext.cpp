// One owner's parser context, kept from one record to the next: every record parses however
// many came before it.
#include <gtest/gtest.h>

#include <libxml/xmlversion.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/parsercontext.h"
#include "core/xmldocument.h"

namespace {

using tarq::ParserContext;
using tarq::XmlDocument;

// A record of `fields` elements, each with a name of about 90 characters that no other record
// has: a long run of them fills the parser's dictionary of names.
std::string recordOfNewNames(int record, int fields) {
  std::string text = "<Label>";
  for (int f = 0; f < fields; ++f) {
    const std::string name = "R" + std::to_string(record) + "F" + std::to_string(f) + "_" + std::string(80, 'n');
    text += "<" + name + ">v</" + name + ">";
  }
  return text + "</Label>";
}

// Parses that many records through one document; the number of the first that fails, or -1.
int firstRefused(XmlDocument& document, int records, int fields) {
  for (int r = 0; r < records; ++r) {
    try {
      document.loadFromBytes(recordOfNewNames(r, fields));
    } catch (const tarq::XmlParseError& e) {
      ADD_FAILURE() << "record " << r << ": " << e.reason();
      return r;
    }
    if (document.content()->childCount() != static_cast<std::size_t>(fields)) return r;
  }
  return -1;
}

TEST(ParserContext, TakesTheKeptContextUntilItHasReadItsBound) {
  ParserContext owner(100);
  EXPECT_FALSE(owner.take(10).parser) << "nothing kept yet";
  EXPECT_EQ(owner.take(10).read, 10u) << "a new context counts what it will read";
}

// The bound counts every text a context reads, not only its first: a small bound retires the
// context again and again, and every record parses.
TEST(ParserContext, ASmallBoundRetiresTheContextAndEveryRecordParses) {
  XmlDocument document(64 * 1024);
  EXPECT_EQ(firstRefused(document, 200, 20), -1);
  // Each record is about 2 KB: some 30 fit in a context.
  EXPECT_GE(document.parserContext().contextsStarted(), 5u);
  EXPECT_LE(document.parserContext().contextsStarted(), 20u);
}

// A long working day: thousands of records of a hundred new names each, through one owner
// with the bound it has by default, and through one whose context is never retired (its
// dictionary fills up: a record it refuses is read again in a context of its own).
TEST(ParserContext, ALongRunOfNewNamesRefusesNothing) {
  XmlDocument bounded;
  EXPECT_EQ(firstRefused(bounded, 2600, 100), -1);
  XmlDocument unbounded(std::numeric_limits<std::size_t>::max() / 2);
  EXPECT_EQ(firstRefused(unbounded, 2600, 100), -1);
#if LIBXML_VERSION < 21200
  // Here the run fills one context's dictionary; later releases' dictionaries hold more.
  EXPECT_EQ(unbounded.parserContext().contextsStarted(), 2u) << "the run fills one context's dictionary";
#endif
}

}  // namespace
