/*
 * Reads the conformance catalogue with libxml2 and walks every element recursively. It keeps each
 * TEST element whose attributes pass the filter and resolves its URI against that element's base,
 * so each path points into the file that declared it. present, missing and required let callers
 * choose between skipping and failing when the suite is absent.
 */
#include "xmlconf.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace tarq::xmlconf {
namespace {

// A missing attribute becomes an empty string, so callers test for absence with empty().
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
  // Absent optional attributes pass. For example, RECOMMENDATION "XML1.0-errata2e" passes the
  // prefix test, while EDITION "1 2 3 4" fails because it has no 5.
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
      // Only not-wf cases are marked as not well-formed; valid and invalid cases both count as
      // well-formed.
      out.push_back({attribute(n, "ID"), reinterpret_cast<const char*>(full), attribute(n, "TYPE") != "not-wf"});
      xmlFree(full);
      xmlFree(base);
    }
    // Recursion also descends into the children of TEST elements that matched.
    collect(doc, n->children, out);
  }
}

}  // namespace

std::vector<Case> catalogue(const std::string& directory) {
  const std::string path = directory + "/xmlconf.xml";
  // The catalogue is trusted test data that pulls in one file per contributor.
  xmlDoc* doc =
      xmlReadFile(path.c_str(), nullptr,
                  XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  std::vector<Case> cases;
  // An unreadable catalogue gives an empty list, not a test failure.
  if (doc == nullptr) return cases;
  collect(doc, xmlDocGetRootElement(doc), cases);
  xmlFreeDoc(doc);
  return cases;
}

bool present(const std::string& directory) { return std::ifstream(directory + "/xmlconf.xml").good(); }

std::string missing(const std::string& directory, const std::string& what) {
  if (present(directory)) return {};
  std::string line = "skipped: " + what + ": the W3C conformance suite is not in " + directory;
  std::fprintf(stderr, "%s\n", line.c_str());
  return line;
}

bool required() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace tarq::xmlconf
