// Every standalone XML 1.0 case of the W3C conformance suite through the parse road:
// well-formed ones must be accepted, not-well-formed ones rejected.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

#include "caseroad.h"
#include "xmlconf.h"
#include "rawtext/editortext.h"
#include "recordsummary.h"

namespace {

using tarq::xmlconf::Case;

// The road of File, Open then Parse XML.
bool accepted(const std::string& file, std::string& reason) {
  const tarq::DecodedRecord record = tarq::xmlconf::decodedCase(file);
  if (record.failure) reason = record.failure->message;
  return record.parsed();
}

TEST(Conformance, EveryStandaloneXml10CaseIsJudgedRight) {
  if (const std::string why = tarq::xmlconf::missing(TARQ_XMLCONF_DIR, "the conformance cases"); !why.empty()) {
    if (tarq::xmlconf::required()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  const std::vector<Case> cases = tarq::xmlconf::catalogue(TARQ_XMLCONF_DIR);
  ASSERT_GT(cases.size(), 1500u);
  std::size_t wrong = 0;
  std::size_t wellFormed = 0;
  for (const Case& c : cases) {
    std::string reason;
    const bool ok = accepted(c.path, reason);
    wellFormed += c.wellFormed;
    if (ok != c.wellFormed) {
      ++wrong;
      ADD_FAILURE() << c.id << " (" << c.path << "): " << (c.wellFormed ? "rejected: " + reason : "accepted");
    }
  }
  std::printf("conformance: %zu cases (%zu well-formed, %zu not), %zu judged right\n", cases.size(), wellFormed,
              cases.size() - wellFormed, cases.size() - wrong);
}

// One parser reads the cases one after another, as the batch command reads its files: each,
// well-formed or not, decodes as on a thread that has parsed nothing before.
TEST(Conformance, EveryCaseDecodesAlikeAfterTheCasesBeforeIt) {
  if (const std::string why = tarq::xmlconf::missing(TARQ_XMLCONF_DIR, "the conformance cases"); !why.empty()) {
    if (tarq::xmlconf::required()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  const std::vector<Case> cases = tarq::xmlconf::catalogue(TARQ_XMLCONF_DIR);
  ASSERT_GT(cases.size(), 1500u);
  tarq::XmlDocument document;
  for (const Case& c : cases) {
    QFile f(QString::fromStdString(c.path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.path;
    const QByteArray data = f.readAll();
    const tarq::rawtext::EditorText text = tarq::rawtext::fromFileBytes(std::string(data.constData(), data.size()));
    const tarq::RecordText record{text.utf8, text.encoding};
    EXPECT_EQ(tarq::recordtest::summary(tarq::decodeRecord(document, record)),
              tarq::recordtest::summary(tarq::recordtest::decodedByANewDocument(record)))
        << c.id << " (" << c.path << ")";
  }
}

// A suite that cannot be found is said on one line, and under CI it fails the tests that need it.
TEST(TestData, AMissingSuiteIsSaidAndRequiredUnderCi) {
  const std::string why = tarq::xmlconf::missing("/nonexistent/xmlconf", "the conformance cases");
  EXPECT_EQ(why, "skipped: the conformance cases: the W3C conformance suite is not in /nonexistent/xmlconf");
  EXPECT_EQ(tarq::xmlconf::missing(TARQ_XMLCONF_DIR, "x").empty(), tarq::xmlconf::present(TARQ_XMLCONF_DIR));
  const bool wasSet = qEnvironmentVariableIsSet("CI");
  const QByteArray saved = qgetenv("CI");
  qputenv("CI", "true");
  EXPECT_TRUE(tarq::xmlconf::required());
  qputenv("CI", "false");
  EXPECT_FALSE(tarq::xmlconf::required());
  if (wasSet) {
    qputenv("CI", saved);
  } else {
    qunsetenv("CI");
  }
}

}  // namespace
