// Runs the real tarq-label-dump on records written to a temporary directory and checks what it
// prints, in both forms, against what the window shows for the same record.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/messages.h"
#include "dumprun.h"
#include "files/fileio.h"

namespace {

using namespace std::string_literals;
using namespace tarq::dumptest;

std::vector<std::string> memberNames(const rapidjson::Value& object) {
  std::vector<std::string> names;
  for (const auto& member : object.GetObject()) names.emplace_back(member.name.GetString());
  return names;
}

// Every line of `out` parsed as a strict UTF-8 JSON object of the success or the failure shape.
std::vector<JsonRecord> jsonRecords(const std::string& out) {
  std::vector<JsonRecord> records;
  if (!out.empty() && out.back() != '\n') ADD_FAILURE() << "the last line has no line feed";
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    start = end + 1;

    SCOPED_TRACE(shown(line));
    rapidjson::Document document;
    if (!parseJsonObject(line, document)) continue;
    if (document.HasMember("error")) {
      EXPECT_EQ(memberNames(document), (std::vector<std::string>{"file", "error"}));
    } else {
      EXPECT_EQ(memberNames(document), (std::vector<std::string>{"file", "root", "fields", "count", "findings"}));
      if (document.HasMember("fields") && document["fields"].IsArray()) {
        for (const auto& field : document["fields"].GetArray())
          EXPECT_EQ(memberNames(field),
                    (std::vector<std::string>{"name", "description", "value", "kind", "line", "column"}));
      }
      if (document.HasMember("findings") && document["findings"].IsArray()) {
        for (const auto& finding : document["findings"].GetArray())
          EXPECT_EQ(memberNames(finding), (std::vector<std::string>{"line", "column", "check", "text"}));
      }
    }
    if (std::optional<JsonRecord> record = recordOf(document)) records.push_back(std::move(*record));
  }
  return records;
}

// The text form of a tree whose captions hold nothing that is escaped.
std::string textTree(const std::string& root, const std::vector<Field>& fields) {
  std::string text = root + "\n";
  for (const Field& f : fields) text += "  " + f.name + " - " + f.description + "\n    " + f.value + "\n";
  return text + std::to_string(fields.size()) + " elements\n";
}

// A message box text as the text form writes it to standard error.
std::string messageLines(const std::string& message) {
  // Built a character at a time: GCC 12 at -O3 takes replace() in a loop for an overlapping copy.
  std::string lines;
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] != '\r' || i + 1 == message.size() || message[i + 1] != '\n') lines += message[i];
  }
  return lines += '\n';
}

// The UTF-16 bytes of a UTF-8 text, BOM first.
std::string utf16WithBom(const std::string& utf8, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const QChar c : QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))) {
    const char16_t unit = c.unicode();
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

using LabelDump = DumpRun;

// ---------------------------------------------------------------------------------------------
// Trees: each case in both forms.

struct TreeCase {
  const char* name;
  std::string record;
  std::string root;
  std::vector<Field> fields;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class LabelDumpTree : public LabelDump, public testing::WithParamInterface<TreeCase> {};

TEST_P(LabelDumpTree, TextAndJsonShowTheWindowsTree) {
  const TreeCase& c = GetParam();
  makeFile("record.xml", c.record);

  const Outcome text = run({"record.xml"});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(text.out, textTree(c.root, c.fields));
  EXPECT_EQ(text.err, "");

  const Outcome json = run({"--json", "record.xml"});
  EXPECT_EQ(json.exitCode, 0);
  EXPECT_EQ(json.err, "");
  const std::vector<JsonRecord> records = jsonRecords(json.out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FALSE(records[0].failed);
  EXPECT_EQ(records[0].file, "record.xml");
  EXPECT_EQ(records[0].root, c.root);
  EXPECT_EQ(records[0].fields, c.fields);
  EXPECT_EQ(records[0].count, c.fields.size());
}

const std::string kUtf16Record =
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<Label><C111>Wåg ✓ 𝄞</C111><C103/></Label>\r\n";
const std::vector<Field> kUtf16Fields = {{"C111", "Stamped Serial Number", "Wåg ✓ 𝄞", "text"},
                                         {"C103", "Facility Code", "BLANK", "blank"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelDumpTree,
    testing::Values(
        TreeCase{"Blank",
                 "<Label><C103/><C104></C104><C105>  </C105></Label>",
                 "Label",
                 {{"C103", "Facility Code", "BLANK", "blank"},
                  {"C104", "Manufactured Timestamp", "BLANK", "blank"},
                  {"C105", "Stamped Year", "BLANK", "blank"}}},
        TreeCase{"Error",
                 "<Label><C103><part>1</part></C103><C104>x<!--note--></C104><C105>ok</C105></Label>",
                 "Label",
                 {{"C103", "Facility Code", "ERROR", "error"},
                  {"C104", "Manufactured Timestamp", "ERROR", "error"},
                  {"C105", "Stamped Year", "ok", "text"}}},
        TreeCase{"CData",
                 "<Label><C105><![CDATA[<2024> & \"more\"]]></C105><![CDATA[loose]]></Label>",
                 "Label",
                 {{"C105", "Stamped Year", "<2024> & \"more\"", "text"},
                  {"#cdata-section", "Not Defined", "loose", "text"}}},
        TreeCase{"CommentAndTextInTheRoot",
                 "<Label><!-- checked -->loose<C103>F1</C103></Label>",
                 "Label",
                 {{"#comment", "Not Defined", " checked ", "text"},
                  {"#text", "Not Defined", "loose", "text"},
                  {"C103", "Facility Code", "F1", "text"}}},
        TreeCase{"AttributesIgnored",
                 "<Label id=\"7\" C104=\"no\"><C103 code=\"x\" C105=\"y\">F1</C103></Label>",
                 "Label",
                 {{"C103", "Facility Code", "F1", "text"}}},
        TreeCase{"Unicode",
                 "<Étiquette><C111>Wåg ✓ 𝄞</C111><名前>値</名前></Étiquette>",
                 "Étiquette",
                 {{"C111", "Stamped Serial Number", "Wåg ✓ 𝄞", "text"}, {"名前", "Not Defined", "値", "text"}}},
        TreeCase{"Utf16LittleEndianWithBom", utf16WithBom(kUtf16Record, false), "Label", kUtf16Fields},
        TreeCase{"Utf16BigEndianWithBom", utf16WithBom(kUtf16Record, true), "Label", kUtf16Fields},
        TreeCase{"Windows1252",
                 "<?xml version=\"1.0\" encoding=\"windows-1252\"?><Label><C111>caf\xE9 \x80</C111></Label>",
                 "Label",
                 {{"C111", "Stamped Serial Number", "café €", "text"}}},
        TreeCase{"RootAlone", "<Label/>", "Label", {}}),
    [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

TEST_F(LabelDump, JsonLineHasTheDocumentedShape) {
  makeFile("one.xml", "<Label><C103>F1</C103></Label>");
  const Outcome json = run({"--json", "one.xml"});
  EXPECT_EQ(json.exitCode, 0);
  EXPECT_EQ(json.out, R"({"file":"one.xml","root":"Label","fields":[{"name":"C103","description":"Facility Code",)"
                      R"("value":"F1","kind":"text","line":1,"column":8}],"count":1,"findings":[]})"
                      "\n");
}

// Byte for byte: a string is escaped only where JSON requires it, every other byte (a slash,
// DEL, UTF-8) goes out as it is; a failure line escapes its line breaks.
TEST_F(LabelDump, JsonStringsAreEscapedOnlyWhereJsonRequires) {
  struct Case {
    const char* element;  // a child of the document element
    const char* json;     // its field as the line holds it
  } table[] = {
      {"<C103>plain text 12</C103>",
       R"({"name":"C103","description":"Facility Code","value":"plain text 12","kind":"text"})"},
      {"<C104>say \"hi\"</C104>",
       R"({"name":"C104","description":"Manufactured Timestamp","value":"say \"hi\"","kind":"text"})"},
      {"<C111>C:\\lot\\7</C111>",
       R"({"name":"C111","description":"Stamped Serial Number","value":"C:\\lot\\7","kind":"text"})"},
      {"<C105>t&#9;n&#10;r&#13;</C105>",
       R"({"name":"C105","description":"Stamped Year","value":"t\tn\nr\r","kind":"text"})"},
      {"<C106>/ ~&#127;</C106>",
       "{\"name\":\"C106\",\"description\":\"Stamped Month\",\"value\":\"/ ~\x7F\",\"kind\":\"text\"}"},
      {"<C107>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E</C107>",
       "{\"name\":\"C107\",\"description\":\"Stamped Mfg Code\","
       "\"value\":\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E\",\"kind\":\"text\"}"},
      {"<na\xC3\xAFve>x</na\xC3\xAFve>",
       "{\"name\":\"na\xC3\xAFve\",\"description\":\"Not Defined\",\"value\":\"x\",\"kind\":\"text\"}"},
      {"<C108/>", R"({"name":"C108","description":"Stamped Class","value":"BLANK","kind":"blank"})"},
      {"<C109><x/></C109>",
       R"({"name":"C109","description":"Rim thickness Side Scale Reading","value":"ERROR","kind":"error"})"},
  };
  // Each field on a line of its own, so its position is its line and column 1.
  std::string record = "<Label>\n";
  std::string fields;
  int line = 1;
  for (const Case& c : table) {
    record += std::string(c.element) + "\n";
    std::string field(c.json);
    field.insert(field.size() - 1, ",\"line\":" + std::to_string(++line) + ",\"column\":1");
    fields += (fields.empty() ? "" : ",") + field;
  }
  makeFile("strings.xml", record + "</Label>");
  makeFile("broken.xml", "<Label><C103>x</C104></Label>");

  const Outcome json = run({"--json", "strings.xml", "broken.xml"});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(json.out,
            R"({"file":"strings.xml","root":"Label","fields":[)" + fields + R"(],"count":9,"findings":[)" +
                "{\"line\":8,\"column\":1,\"check\":\"unknown-code\",\"text\":\"na\xC3\xAFve is not a known code\"},"
                R"({"line":10,"column":1,"check":"structure","text":"C109 holds markup, not one value"}]})"
                "\n"
                R"({"file":"broken.xml","error":"Opening and ending tag mismatch: C103 line 1 and C104)"
                R"(\r\nLine: 1\r\n<Label><C103>x</C104></Label>."})"
                "\n");
}

TEST_F(LabelDump, TextFormEscapesWhatWouldBreakItsLayout) {
  makeFile("controls.xml",
           "<Label><C111>a&#9;b\\c&#13;&#10;d\x7F"
           "e</C111><!--one\r\ntwo--></Label>");

  const Outcome text = run({"controls.xml"});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(text.out,
            "Label\n"
            "  C111 - Stamped Serial Number\n"
            "    a\\tb\\\\c\\r\\nd\\x7Fe\n"
            "  #comment - Not Defined\n"
            "    one\\ntwo\n"
            "2 elements\n");

  // The JSON form carries the same values unchanged.
  const std::vector<JsonRecord> records = jsonRecords(run({"--json", "controls.xml"}).out);
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].fields.size(), 2u);
  EXPECT_EQ(records[0].fields[0].value,
            "a\tb\\c\r\nd\x7F"
            "e");
  EXPECT_EQ(records[0].fields[1].value, "one\ntwo");
}

// ---------------------------------------------------------------------------------------------
// Failures: the error box's text, in both forms.

struct FailureCase {
  const char* name;
  std::string record;
  std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LabelDumpFailure : public LabelDump, public testing::WithParamInterface<FailureCase> {};

TEST_P(LabelDumpFailure, BothFormsGiveTheErrorBoxText) {
  const FailureCase& c = GetParam();
  makeFile("record.xml", c.record);

  const Outcome text = run({"record.xml"});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.out, "");
  EXPECT_EQ(text.err, messageLines(c.message));

  const Outcome json = run({"--json", "record.xml"});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(json.err, "");
  const std::vector<JsonRecord> records = jsonRecords(json.out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].failed);
  EXPECT_EQ(records[0].file, "record.xml");
  EXPECT_EQ(records[0].error, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelDumpFailure,
    testing::Values(FailureCase{"FullStopAdded", "<Label><C103>x</C104></Label>",
                                "Opening and ending tag mismatch: C103 line 1 and C104\r\nLine: 1\r\n"
                                "<Label><C103>x</C104></Label>."},
                    // The line is cut to 40 characters, ending in a space: no full stop follows it.
                    FailureCase{"NoFullStopAfterASpace",
                                "<Label>\n<C103>2024-05-01 lot 7 - 12 - 14 - 15 - end</C104>\n</Label>",
                                "Opening and ending tag mismatch: C103 line 2 and C104\r\nLine: 2\r\n"
                                "<C103>2024-05-01 lot 7 - 12 - 14 - 15 - "},
                    // Lone CRs become line breaks before the parse, so line 2 has a text to show.
                    FailureCase{"LoneCarriageReturns", "<Label>\r<C103>x</C104>\r</Label>",
                                "Opening and ending tag mismatch: C103 line 2 and C104\r\nLine: 2\r\n<C103>x</C104>."},
                    FailureCase{"EmptyFile", "", "Please load a file to parse."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(LabelDump, MissingFileNamesItsAbsolutePath) {
  // The reason is the platform's; the message is the one the window builds for File > Open.
  std::string expected;
  try {
    tarq::files::loadEditorText(dir_.filePath("missing.xml"));
    FAIL() << "the file exists";
  } catch (const tarq::files::FileError& e) {
    expected = tarq::withClosingFullStop(e.what());
  }
  ASSERT_EQ(expected.rfind("Cannot open file \"" + absolutePath("missing.xml") + "\". ", 0), 0u) << expected;
  ASSERT_EQ(expected.back(), '.');

  const Outcome text = run({"missing.xml"});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.out, "");
  EXPECT_EQ(text.err, expected + "\n");

  const Outcome json = run({"--json", "missing.xml"});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(json.err, "");
  const std::vector<JsonRecord> records = jsonRecords(json.out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].file, "missing.xml");
  EXPECT_EQ(records[0].error, expected);
}

TEST_F(LabelDump, EmptyFileNameFailsWithoutDiagnosticsOfItsOwn) {
  const Outcome json = run({"--json", ""});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(json.err, "");
  const std::vector<JsonRecord> records = jsonRecords(json.out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].file, "");
  EXPECT_EQ(records[0].error.rfind("Cannot open file \"", 0), 0u) << records[0].error;
}

// ---------------------------------------------------------------------------------------------
// Several files and standard input.

const std::string kBadRecord = "<Label><C103>x</C104></Label>";
const std::string kBadMessage =
    "Opening and ending tag mismatch: C103 line 1 and C104\r\nLine: 1\r\n<Label><C103>x</C104></Label>.";

// A record that fails has its block too, with its message, which also goes to standard error.
TEST_F(LabelDump, SeveralFilesKeepTheirOrderPastAFailure) {
  makeFile("a.xml", "<Label><C103>A</C103></Label>");
  makeFile("bad.xml", kBadRecord);
  makeFile("b.xml", "<Other><C104>B</C104></Other>");

  const Outcome text = run({"a.xml", "bad.xml", "b.xml"});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.out,
            "== a.xml ==\n"
            "Label\n"
            "  C103 - Facility Code\n"
            "    A\n"
            "1 elements\n"
            "\n"
            "== bad.xml ==\n"
            "Opening and ending tag mismatch: C103 line 1 and C104\n"
            "Line: 1\n"
            "<Label><C103>x</C104></Label>.\n"
            "\n"
            "== b.xml ==\n"
            "Other\n"
            "  C104 - Manufactured Timestamp\n"
            "    B\n"
            "1 elements\n");
  EXPECT_EQ(text.err,
            "bad.xml: Opening and ending tag mismatch: C103 line 1 and C104\n"
            "Line: 1\n"
            "<Label><C103>x</C104></Label>.\n");

  const Outcome json = run({"--json", "a.xml", "bad.xml", "b.xml"});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(json.err, "");
  const std::vector<JsonRecord> records = jsonRecords(json.out);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].file, "a.xml");
  EXPECT_EQ(records[0].fields, (std::vector<Field>{{"C103", "Facility Code", "A", "text"}}));
  EXPECT_EQ(records[1].file, "bad.xml");
  EXPECT_EQ(records[1].error, kBadMessage);
  EXPECT_EQ(records[2].file, "b.xml");
  EXPECT_EQ(records[2].root, "Other");
}

TEST_F(LabelDump, DashReadsStandardInputLikeAFile) {
  const Outcome text = run({"-"}, "<Label><C103>F1</C103></Label>");
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(text.out, "Label\n  C103 - Facility Code\n    F1\n1 elements\n");

  // The same encoding choice as for a file.
  const Outcome json = run({"--json", "-"}, utf16WithBom(kUtf16Record, false));
  EXPECT_EQ(json.exitCode, 0);
  const std::vector<JsonRecord> records = jsonRecords(json.out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].file, "-");
  EXPECT_EQ(records[0].fields, kUtf16Fields);

  // The same line-break rule: the failing line's text is found.
  const Outcome failed = run({"-"}, "<Label>\r<C103>x</C104>\r</Label>");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.err, "Opening and ending tag mismatch: C103 line 2 and C104\nLine: 2\n<C103>x</C104>.\n");

  const Outcome empty = run({"--json", "-"}, "");
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.out, R"({"file":"-","error":"Please load a file to parse."})"
                       "\n");
}

TEST_F(LabelDump, StandardInputAmongFilesHasAHeaderAndAPrefix) {
  makeFile("a.xml", "<Label/>");
  const Outcome good = run({"a.xml", "-"}, "<Other/>");
  EXPECT_EQ(good.exitCode, 0);
  EXPECT_EQ(good.out, "== a.xml ==\nLabel\n0 elements\n\n== - ==\nOther\n0 elements\n");

  const Outcome bad = run({"-", "a.xml"}, kBadRecord);
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.out, "== - ==\n" + messageLines(kBadMessage) + "\n== a.xml ==\nLabel\n0 elements\n");
  EXPECT_EQ(bad.err, "-: " + messageLines(kBadMessage));
}

// ---------------------------------------------------------------------------------------------
// The command line.

struct UsageCase {
  const char* name;
  QStringList arguments;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class LabelDumpUsage : public LabelDump, public testing::WithParamInterface<UsageCase> {};

TEST_P(LabelDumpUsage, IsAnErrorWithAShortUsageOnStandardError) {
  makeFile("a.xml", "<Label/>");
  const Outcome r = run(GetParam().arguments);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Usage: tarq-label-dump [--json | --csv | --check] FILE..."), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelDumpUsage,
                         testing::Values(UsageCase{"NoArguments", {}}, UsageCase{"OnlyAnOption", {"--json"}},
                                         UsageCase{"OnlyDoubleDash", {"--"}},
                                         UsageCase{"UnknownLongOption", {"--bogus", "a.xml"}},
                                         UsageCase{"UnknownShortOption", {"-x", "a.xml"}},
                                         UsageCase{"UnknownOptionAfterAFile", {"a.xml", "--jsn"}}),
                         [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST_F(LabelDump, HelpGoesToStandardOutput) {
  for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"--json", "--help", "a.xml"}}) {
    const Outcome r = run(arguments);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("Usage: tarq-label-dump [--json | --csv | --check] FILE...\n", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(LabelDump, OptionsMayFollowTheFilesUntilDoubleDash) {
  makeFile("a.xml", "<Label/>");
  makeFile("--json", "<Dashed/>");

  const Outcome after = run({"a.xml", "--json"});
  EXPECT_EQ(after.exitCode, 0);
  EXPECT_EQ(after.out, R"({"file":"a.xml","root":"Label","fields":[],"count":0,"findings":[]})"
                       "\n");

  const Outcome ended = run({"--", "--json"});
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_EQ(ended.out, "Dashed\n0 elements\n");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // QProcess wants one
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// ---------------------------------------------------------------------------------------------
// Checks: --check in the form compilers use, the positions and findings in --json, --csv.

namespace {

const std::string kChecked =
    "<Label>\n"
    "  <C103>F1</C103>\n"
    "  <c103>x</c103>\n"
    "  <C312>v</C312>\n"
    "  <C105><y/></C105>\n"
    "  <C103>again</C103>\n"
    "stray, \"text\"\n"
    "</Label>\n";

}  // namespace

TEST_F(LabelDump, CheckPrintsEachFindingWhereItIs) {
  makeFile("checked.xml", kChecked);
  const Outcome r = run({"--check", "checked.xml"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out,
            "checked.xml:3:3: warning: c103 is not a known code; did you mean C103? [unknown-code]\n"
            "checked.xml:4:3: warning: C312 must be blank but holds \"v\" [must-be-blank]\n"
            "checked.xml:5:3: warning: C105 holds markup, not one value [structure]\n"
            "checked.xml:6:3: warning: C103 is given again; the first one is on line 2 [duplicate-code]\n"
            "checked.xml:7:1: warning: Text directly in the record: \"stray, \"text\"\" [stray-text]\n");
  EXPECT_TRUE(r.err.empty()) << r.err;
}

// A finding of a record in any encoding is placed at its line and column as the editor shows
// the text: characters it decodes (UTF-8, UTF-16) count one column each; a text it shows byte
// for byte (an encoding read through iconv, shown through windows-1252) a column a byte, where
// the window's cursor then stands on the field.
TEST_F(LabelDump, CheckPlacesAFindingWhereTheEditorShowsIt) {
  struct Case {
    const char* encoding;
    std::string before;  // two characters before the field, on its line
    int column;
  };
  const auto utf16 = [](const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t u : text) bytes += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return bytes;
  };
  const std::vector<Case> cases = {
      {"UTF-8", "\xE3\x81\x82\xE3\x81\x84", 16},
      {"UTF-16", "", 16},
#ifndef _WIN32  // Windows has no iconv: these are refused there
      {"Shift_JIS", "\x82\xA0\x82\xA2", 18},
      {"EUC-KR", "\xB0\xA1\xB0\xA2", 18},
      {"ISO-8859-5", "\xB4\xB5", 16},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    const std::string head = "<?xml version=\"1.0\" encoding=\"" + std::string(c.encoding) + "\"?>\n<Label>\n<C103>";
    const std::string tail = "</C103><Zed>x</Zed>\n</Label>\n";
    makeFile("encoded.xml", c.before.empty() ? utf16(QString::fromStdString(head).toStdU16String() + u"\u3042\u3044" +
                                                     QString::fromStdString(tail).toStdU16String())
                                             : head + c.before + tail);
    const Outcome r = run({"--check", "encoded.xml"});
    EXPECT_EQ(r.out,
              "encoded.xml:3:" + std::to_string(c.column) + ": warning: Zed is not a known code [unknown-code]\n");
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

TEST_F(LabelDump, CheckExitStatusOverSeveralFiles) {
  makeFile("clean.xml", "<Label><C103>F1</C103>\n<C312/></Label>");
  makeFile("finding.xml", "<Label><C312>v</C312></Label>");
  makeFile("broken.xml", "<Label>\n<C103>x</C104>\n</Label>");
  // The reason is the platform's, as loading the file gives it.
  std::string missing;
  try {
    tarq::files::loadEditorText(dir_.filePath("missing.xml"));
  } catch (const tarq::files::FileError& e) {
    missing = e.what();
  }
  struct Case {
    QStringList files;
    int exitCode;
    std::string out;
  } table[] = {
      {{"clean.xml"}, 0, ""},
      {{"clean.xml", "clean.xml"}, 0, ""},
      {{"clean.xml", "finding.xml"},
       1,
       "finding.xml:1:8: warning: C312 must be blank but holds \"v\" [must-be-blank]\n"},
      {{"broken.xml", "clean.xml"},
       1,
       "broken.xml:2:15: error: Opening and ending tag mismatch: C103 line 2 and C104\n"},
      {{"missing.xml"}, 1, "missing.xml: error: " + missing + "\n"},
  };
  for (const Case& c : table) {
    const Outcome r = run(QStringList{"--check"} + c.files);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.files.join(' ').toStdString();
    EXPECT_EQ(r.out, c.out) << c.files.join(' ').toStdString();
  }
#ifndef _WIN32  // a Windows file name holds no line break, tab or backslash
  // A file name is escaped as in the text form, so that each finding stays on one line.
  makeFile("two\nlines.xml", "<Label><C312>v</C312></Label>");
  makeFile("bad\\\tname.xml", "<Label>");
  EXPECT_EQ(run({"--check", "two\nlines.xml", "bad\\\tname.xml"}).out,
            "two\\nlines.xml:1:8: warning: C312 must be blank but holds \"v\" [must-be-blank]\n"
            "bad\\\\\\tname.xml:1: error: The element Label is not closed before the end of the text\n");
#endif
  // A usage error is still one.
  EXPECT_EQ(run({"--check", "--json", "clean.xml"}).exitCode, 2);
  EXPECT_EQ(run({"--check"}).exitCode, 2);
}

TEST_F(LabelDump, JsonCarriesPositionsAndFindings) {
  makeFile("checked.xml", kChecked);
  const Outcome r = run({"--json", "checked.xml"});
  EXPECT_EQ(r.exitCode, 0) << "findings do not make a record fail";
  rapidjson::Document document;
  ASSERT_TRUE(parseJsonObject(std::string_view(r.out).substr(0, r.out.size() - 1), document));
  const auto& fields = document["fields"].GetArray();
  ASSERT_EQ(fields.Size(), 6u);
  EXPECT_EQ(fields[1]["line"].GetUint(), 3u);
  EXPECT_EQ(fields[1]["column"].GetUint(), 3u);
  EXPECT_EQ(fields[5]["line"].GetUint(), 7u);
  const auto& findings = document["findings"].GetArray();
  ASSERT_EQ(findings.Size(), 5u);
  EXPECT_STREQ(findings[3]["check"].GetString(), "duplicate-code");
  EXPECT_EQ(findings[3]["line"].GetUint(), 6u);
  EXPECT_EQ(findings[3]["column"].GetUint(), 3u);
  EXPECT_STREQ(findings[3]["text"].GetString(), "C103 is given again; the first one is on line 2");
}

TEST_F(LabelDump, CsvIsOneQuotedRowPerField) {
  makeFile("checked.xml", kChecked);
#ifdef Q_OS_WIN
  // Windows allows no quotation mark in a file name.
  const QString name = "b, x.xml";
  const std::string cell = "\"b, x.xml\"";
#else
  const QString name = "b,\"x\".xml";
  const std::string cell = "\"b,\"\"x\"\".xml\"";
#endif
  makeFile(name, "<?xml version='1.0' encoding='ISO-8859-1'?><Label><C103>caf\xE9</C103></Label>");
  const Outcome r = run({"--csv", "checked.xml", name});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "file,code,description,value,line,findings\r\n"
            "checked.xml,C103,Facility Code,F1,2,\r\n"
            "checked.xml,c103,Not Defined,x,3,c103 is not a known code; did you mean C103?\r\n"
            "checked.xml,C312,Must be blank,v,4,\"C312 must be blank but holds \"\"v\"\"\"\r\n"
            "checked.xml,C105,Stamped Year,ERROR,5,\"C105 holds markup, not one value\"\r\n"
            "checked.xml,C103,Facility Code,again,6,C103 is given again; the first one is on line 2\r\n"
            "checked.xml,#text,Not Defined,\"\nstray, \"\"text\"\"\n\",7,"
            "\"Text directly in the record: \"\"stray, \"\"text\"\"\"\"\"\r\n" +
                cell + ",C103,Facility Code,caf\xC3\xA9,1,\r\n");
  // A file that fails gives a row of its own, in its place among the others, and its message
  // on standard error. The reason for a missing file is the platform's, quoted as a cell.
  makeFile("broken.xml", "<Label>\n<C103>x</C104>");
  makeFile("open,comment.xml", "<Label>\n<!-- left open");
  std::string missingCell = "\"error: ";
  try {
    tarq::files::loadEditorText(dir_.filePath("missing.xml"));
  } catch (const tarq::files::FileError& e) {
    for (const char c : std::string(e.what())) missingCell.append(c == '"' ? 2 : 1, c);
  }
  missingCell += '"';
  const Outcome failed = run({"--csv", "broken.xml", "missing.xml", "open,comment.xml", name});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.out,
            "file,code,description,value,line,findings\r\n"
            "broken.xml,,,,2,error: Opening and ending tag mismatch: C103 line 2 and C104\r\n"
            "missing.xml,,,,," +
                missingCell +
                "\r\n"
                "\"open,comment.xml\",,,,2,error: The comment is not closed before the end of the text\r\n" +
                cell + ",C103,Facility Code,caf\xC3\xA9,1,\r\n");
  EXPECT_NE(failed.err.find("is not closed"), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("Opening and ending tag mismatch"), std::string::npos) << failed.err;
}

TEST_F(LabelDump, BothFormsShowAnUndecodableByteOfTheFailingLineAsTheReplacementCharacter) {
  makeFile("cafe.xml", "<L>\n<C103>caf\xE9</C103>\n</L>");
  const Outcome text = run({"cafe.xml"});
  EXPECT_NE(text.err.find("Line: 2\n<C103>caf\xEF\xBF\xBD</C103>.\n"), std::string::npos) << text.err;
  EXPECT_EQ(text.err.find("\xE9<"), std::string::npos) << "no raw byte";
  const Outcome json = run({"--json", "cafe.xml"});
  EXPECT_NE(json.out.find("<C103>caf\xEF\xBF\xBD</C103>."), std::string::npos) << json.out;
}

#ifdef __linux__
TEST_F(LabelDump, AFileNameThatIsNotUtf8IsOpenedByItsBytes) {
  // caf\xE9.xml, as a Latin-1 system names it. The shell hands the program the name's bytes:
  // QProcess would encode a QString argument as UTF-8.
  const QByteArray name = QFile::encodeName(dir_.path()) + "/caf\xE9.xml";
  std::FILE* file = std::fopen(name.constData(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("<L><C103>x</C103></L>", file);
  std::fclose(file);
  auto runWithByteName = [&](const char* printfName) {
    return runProgram({.program = "/bin/sh",
                       .arguments = {"-c", QStringLiteral("exec \"$0\" \"$(printf '%1')\"").arg(printfName),
                                     QStringLiteral(TARQ_LABEL_DUMP)},
                       .directory = dir_.path()});
  };
  const Outcome opened = runWithByteName("caf\\351.xml");
  EXPECT_EQ(opened.exitCode, 0) << opened.err;
  EXPECT_EQ(opened.out, "L\n  C103 - Facility Code\n    x\n1 elements\n");
  // A name that is not there is shown escaped, as the window shows it.
  const Outcome missing = runWithByteName("gone\\351.xml");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "Cannot open file \"" + absolutePath("gone") + "\\xE9.xml\". No such file or directory.\n");
}
#endif

// ---------------------------------------------------------------------------------------------
// Terminal safety: nothing the record or its name holds reaches a terminal as a control.

namespace {

// The first byte or character a terminal acts on, or a line reader splits at, other than LF:
// a C0 control or DEL, a C1 control, U+2028, U+2029 or a bidi control; npos when there is none.
std::size_t firstRawControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7F) return i;
    const auto next = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0; };
    if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) return i;
    if (c == 0xE2 && ((next(1) == 0x80 && next(2) >= 0xA8 && next(2) <= 0xAE) ||
                      (next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9)))
      return i;
  }
  return std::string::npos;
}

}  // namespace

TEST_F(LabelDump, ControlsInMessagesAndFindingsReachNoTerminal) {
  // ESC, BEL and BS in the failing line; a line separator, a right-to-left override and NEL
  // among the characters before it.
  makeFile("bad.xml",
           "<Label>\n<C103>\xE2\x80\xA8\xE2\x80\xAE\xC2\x85"
           "a\x1B[31m\x07\x08</C103>\n</Label>");
  // A value whose finding quotes it, holding what XML allows of them.
  makeFile("finding.xml", "<Label><C312>v\xE2\x80\xA9\xE2\x81\xA6&#x85;</C312></Label>");
#ifndef _WIN32  // Windows allows no control character in a file name
  const QString missing = "gone\x1B]0;title\x07.xml";
#else
  const QString missing = "gone.xml";
#endif
  const QStringList files{"bad.xml", "finding.xml", missing};
  for (const char* form : {"", "--csv", "--check"}) {
    SCOPED_TRACE(form);
    const Outcome r = run(*form ? QStringList{form} + files : files);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(firstRawControl(r.err), std::string::npos) << shown(r.err);
    if (std::string_view(form) != "--csv") {  // CSV cells are data, quoted
      EXPECT_EQ(firstRawControl(r.out), std::string::npos) << shown(r.out);
    }
  }
  const Outcome text = run({"bad.xml"});
  EXPECT_NE(text.err.find("<C103>\\u{2028}\\u{202E}\\u{0085}a\\x1B[31m\\x07\\x08</C103>."), std::string::npos)
      << shown(text.err);
  const Outcome check = run({"--check", "finding.xml"});
  EXPECT_EQ(check.out,
            "finding.xml:1:8: warning: C312 must be blank but holds \"v\\u{2029}\\u{2066}\\u{0085}\" "
            "[must-be-blank]\n");

  // JSON keeps every value exact; the separators are escaped, so a line is one record.
  const Outcome json = run({"--json", "finding.xml"});
  EXPECT_NE(json.out.find(R"("value":"v\u2029)"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find(R"(\u0085")"), std::string::npos) << json.out;
  const std::vector<JsonRecord> records = jsonRecords(json.out);
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].fields.size(), 1u);
  EXPECT_EQ(records[0].fields[0].value, "v\xE2\x80\xA9\xE2\x81\xA6\xC2\x85");
}

// A cell a spreadsheet would run as a formula is written as text; a plain number stays one.
TEST_F(LabelDump, CsvCellsThatWouldRunAsFormulasAreText) {
  const std::string record =
      "<Label><C103>=1+1</C103><C104>-12.5</C104><C105>@SUM(A1)</C105><C106>+2,3</C106>"
      "<C107>-x</C107><C108>&#9;=1</C108></Label>";
  makeFile("=cmd.xml", record);
  const Outcome r = run({"--csv", "=cmd.xml"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "file,code,description,value,line,findings\r\n"
            "'=cmd.xml,C103,Facility Code,'=1+1,1,\r\n"
            "'=cmd.xml,C104,Manufactured Timestamp,-12.5,1,\r\n"
            "'=cmd.xml,C105,Stamped Year,'@SUM(A1),1,\r\n"
            "'=cmd.xml,C106,Stamped Month,\"'+2,3\",1,\r\n"
            "'=cmd.xml,C107,Stamped Mfg Code,'-x,1,\r\n"
            "'=cmd.xml,C108,Stamped Class,'\t=1,1,\r\n");
  // JSON keeps every value exactly.
  const std::vector<JsonRecord> records = jsonRecords(run({"--json", "=cmd.xml"}).out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].file, "=cmd.xml");
  ASSERT_EQ(records[0].fields.size(), 6u);
  EXPECT_EQ(records[0].fields[0].value, "=1+1");
  EXPECT_EQ(records[0].fields[5].value, "\t=1");
}
