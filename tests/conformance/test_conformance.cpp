// Every standalone XML 1.0 case of the W3C conformance suite through the parse road:
// well-formed ones must be accepted, not-well-formed ones rejected.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <string>
#include <vector>

#include "core/record.h"
#include "xmlconf.h"
#include "rawtext/editortext.h"

namespace {

using tarq::xmlconf::Case;

// The road of File, Open then Parse XML.
bool accepted(const std::string& file, std::string& reason) {
  QFile f(QString::fromStdString(file));
  if (!f.open(QIODevice::ReadOnly)) {
    reason = "cannot read the case file";
    return false;
  }
  const QByteArray data = f.readAll();
  const tarq::rawtext::EditorText text = tarq::rawtext::fromFileBytes(std::string(data.constData(), data.size()));
  try {
    tarq::XmlDocument document;
    tarq::decodeRecord(document, {text.utf8, text.encoding}, nullptr);
    return true;
  } catch (const std::exception& e) {
    reason = tarq::failureMessage(e);
    return false;
  }
}

TEST(Conformance, EveryStandaloneXml10CaseIsJudgedRight) {
  if (!tarq::xmlconf::present(TARQ_XMLCONF_DIR)) GTEST_SKIP() << "no conformance suite here";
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

}  // namespace
