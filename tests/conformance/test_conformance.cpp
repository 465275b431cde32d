// Every standalone XML 1.0 case of the W3C conformance suite through the parse road:
// well-formed ones must be accepted, not-well-formed ones rejected.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>

#include <QFile>
#include <QString>

#include <string>
#include <vector>

#include "core/record.h"
#include "rawtext/editortext.h"

namespace {

struct Case {
  std::string id;
  std::string path;
  bool wellFormed;
};

std::string attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string s = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return s;
}

bool selected(xmlNode* test) {
  const std::string type = attribute(test, "TYPE");
  const std::string entities = attribute(test, "ENTITIES");
  const std::string version = attribute(test, "VERSION");
  const std::string recommendation = attribute(test, "RECOMMENDATION");
  const std::string edition = attribute(test, "EDITION");
  if (type != "valid" && type != "invalid" && type != "not-wf") return false;
  if (!entities.empty() && entities != "none") return false;
  if (!version.empty() && version != "1.0") return false;
  if (!recommendation.empty() && recommendation.rfind("XML1.0", 0) != 0) return false;
  if (!edition.empty() && edition.find('5') == std::string::npos) return false;
  return true;
}

void collect(xmlDoc* doc, xmlNode* node, std::vector<Case>& out) {
  for (xmlNode* n = node; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (xmlStrEqual(n->name, BAD_CAST "TEST") && selected(n)) {
      xmlChar* base = xmlNodeGetBase(doc, n);
      const std::string uri = attribute(n, "URI");
      xmlChar* full = xmlBuildURI(BAD_CAST uri.c_str(), base);
      out.push_back({attribute(n, "ID"), reinterpret_cast<const char*>(full), attribute(n, "TYPE") != "not-wf"});
      xmlFree(full);
      xmlFree(base);
    }
    collect(doc, n->children, out);
  }
}

std::vector<Case> catalogue() {
  const std::string path = std::string(TARQ_XMLCONF_DIR) + "/xmlconf.xml";
  // The catalogue is trusted test data that pulls in one file per contributor.
  xmlDoc* doc =
      xmlReadFile(path.c_str(), nullptr,
                  XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  std::vector<Case> cases;
  if (doc == nullptr) return cases;
  collect(doc, xmlDocGetRootElement(doc), cases);
  xmlFreeDoc(doc);
  return cases;
}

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
  if (!QFile::exists(QString(TARQ_XMLCONF_DIR) + "/xmlconf.xml")) GTEST_SKIP() << "no conformance suite here";
  const std::vector<Case> cases = catalogue();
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
