// A large record's JSON line written while it is read, against the line of the road through its
// tree, byte for byte: over fixtures of every kind of child and line break, generated records and
// every W3C case. A record the streamed road does not take gets nothing from it.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/jsonreport.h"
#include "cli/record.h"
#include "cli/streamedjson.h"
#include "core/streamedtext.h"
#include "xmlconf.h"

namespace {

using namespace tarq;
using namespace tarq::cli;

// What a BufferedOutput wrote to a file in a folder of the test's own, read back.
class Captured {
 public:
  // The initializer reads dir_, so dir_ must stay declared before file_; the file is opened "w+b"
  // so the same handle can be written by BufferedOutput and then read back.
  Captured() : file_(std::fopen(QFile::encodeName(dir_.filePath("out")).constData(), "w+b")) {}
  ~Captured() {
    if (file_) std::fclose(file_);
  }
  Captured(const Captured&) = delete;
  Captured& operator=(const Captured&) = delete;
  std::FILE* file() const { return file_; }
  // Flushing and then rewinding makes the read start at byte 0 and see what stdio still held; it
  // reads in 64 KiB pieces until fread returns 0.
  std::string text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string all;
    char piece[65536];
    while (const std::size_t n = std::fread(piece, 1, sizeof piece, file_)) all.append(piece, n);
    return all;
  }

 private:
  QTemporaryDir dir_;
  std::FILE* file_;
};

// Both outcomes start as Failed, and treeOutcome stays so when the tree road cannot parse the
// record.
struct Roads {
  std::string tree;      // the line of the road through the tree
  std::string streamed;  // what the streamed road wrote
  bool taken = false;
  Outcome outcome = Outcome::Failed;
  Outcome treeOutcome = Outcome::Failed;
};

// Both roads over one file; the streamed one takes records from `from` bytes on.
Roads bothRoads(const QString& path, std::uint64_t from = 0) {
  // The record's name is the last component of the path, so a fixture at dir/lf.xml is reported as
  // "lf.xml" by both roads.
  const RecordInput input{QDir(path).dirName().toStdString(), path, false};
  Roads roads;
  Captured tree, streamed;
  {
    BufferedOutput out(tree.file());
    JsonReport json(out);
    XmlDocument document;
    const DecodedRecord result = parseRecord(document, input);
    if (result.parsed()) {
      json.writeTree(input.name, result.tree);
      // Clean only when the tree has no findings at all; a single finding makes it WithFindings.
      roads.treeOutcome = result.tree.findings().empty() ? Outcome::Clean : Outcome::WithFindings;
    } else {
      json.writeFailure(input.name, result.failure->message);
    }
  }
  {
    BufferedOutput out(streamed.file());
    JsonReport json(out);
    // The streamed road takes a file only if it holds at least `from` bytes, so the default of 0
    // puts no size limit on it.
    roads.taken = writeStreamedJson(input, json, roads.outcome, from);
  }
  roads.tree = tree.text();
  roads.streamed = streamed.text();
  return roads;
}

// The same line from both roads, or nothing from the streamed one where it does not take the record.
void expectSameLine(const Roads& roads, const std::string& what) {
  // A declined record must leave the file empty; its outcome is not compared, since no line stands
  // behind it.
  if (!roads.taken) {
    EXPECT_EQ(roads.streamed, "") << what << ": written though not taken";
    return;
  }
  // The streamed line must match byte for byte, including the closing newline the tree road
  // writes.
  EXPECT_EQ(roads.streamed, roads.tree) << what;
  EXPECT_EQ(roads.outcome, roads.treeOutcome) << what;
}

class StreamedJson : public testing::Test {
 protected:
  // Each fixture is written under its own name in the test's folder, so no fixture overwrites
  // another.
  QString write(const std::string& name, const std::string& bytes) {
    const QString path = dir_.filePath(QString::fromStdString(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  QTemporaryDir dir_;
};

struct Fixture {
  const char* name;
  std::string bytes;
  bool taken;  // by the streamed road
};

std::string withBreaks(std::string text, const std::string& lineBreak) {
  std::string out;
  // Each '\n' is replaced and every other byte is copied; with "\r\n", "a\nb" becomes "a\r\nb".
  for (const char c : text) out += c == '\n' ? lineBreak : std::string(1, c);
  return out;
}

const std::string kRecord =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE Label [<!ENTITY lot \"L-7\">]>\n"
    "<Label id=\"7\">\n"
    "  <companyCode>TQ</companyCode>\n"
    "\t<C103>F1</C103> \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80<C104/>\t\xC3\xA9<C105><y>2024</y></C105>\n"
    "  <!-- checked --><?stamp at=\"9\"?><![CDATA[raw <text>]]>&lot;\n"
    "  stray words\n  across lines  <C103>again</C103>\n"
    "  <C212>must be blank but holds a value this long</C212><C311><a/></C311><C312>   </C312>\n"
    "  <c103>x</c103><lbl:C103 xmlns:lbl=\"urn:l\">y</lbl:C103><C1O3>z</C1O3><X900/>\n"
    "  <C106>&#233;&amp;&lt;</C106><C107>a<!-- in -->b</C107><C108><![CDATA[]]></C108>\n"
    "  &#32;&#x9;<C109>&#32;x</C109> &#65;fter\n"
    "</Label>\n";

std::vector<Fixture> fixtures() {
  // One tag with 10001 attributes, then 300 nested elements; the streamed road is expected to
  // decline both.
  std::string crowded = "<Label><C103";
  for (int i = 0; i < 10001; ++i) crowded += " a" + std::to_string(i) + "=\"\"";
  crowded += "/></Label>";
  std::string deep = "<Label>";
  for (int i = 0; i < 300; ++i) deep += "<d>";
  for (int i = 0; i < 300; ++i) deep += "</d>";
  deep += "</Label>";
  std::string manyNames = "<Label>\n";
  for (int i = 0; i < 5000; ++i) manyNames += "<N" + std::to_string(i) + ">v</N" + std::to_string(i) + ">\n";
  manyNames += "</Label>\n";
  // A CR LF, and a character of four bytes, cut where the file's first piece ends.
  const std::size_t piece = StreamedText::kPiece;
  std::string acrossCrLf = "<Label>" + std::string(piece - 8, ' ') + "<C103/>" + "\r\n<C104/></Label>";
  acrossCrLf.replace(piece - 1 - 7, 7, "<C103/>");
  // "<Label><C103>" is 13 bytes, and piece - 15 x's follow, so the four-byte character takes bytes
  // piece - 2 to piece + 1, with two of its bytes on each side of the boundary.
  std::string acrossChar = "<Label><C103>" + std::string(piece - 15, 'x') + "\xF0\x9F\x98\x80</C103><C104/></Label>";
  return {
      {"lf.xml", kRecord, true},
      {"crlf.xml", withBreaks(kRecord, "\r\n"), true},
      {"cr.xml", withBreaks(kRecord, "\r"), true},
      {"no-declaration.xml", kRecord.substr(kRecord.find('\n') + 1), true},
      {"no-fields.xml", "<Label/>", true},
      {"only-text.xml", "<Label>\r\n words \r</Label>\r", true},
      {"many-names.xml", manyNames, true},
      {"crlf-across-pieces.xml", acrossCrLf, true},
      {"character-across-pieces.xml", acrossChar, true},
      {"fails-at-its-last-line.xml", "<Label>\n  <C103>x</C103>\n</Labl>\n", false},
      {"empty.xml", "", false},
      {"utf8-mark.xml", "\xEF\xBB\xBF<Label><C103>x</C103></Label>", false},
      {"utf16.xml", std::string("\xFF\xFE<\0L\0/\0>\0", 10), false},
      {"latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Label><C103>\xE9</C103></Label>", false},
      {"not-utf8.xml", "<Label><C103>\xE9</C103></Label>", false},
      {"nul-after-root.xml", std::string("<Label/>\0", 9), false},
      {"crowded-tag.xml", crowded, false},
      {"too-deep.xml", deep, false},
      {"undeclared-entity.xml", "<Label>&nope;</Label>", false},
  };
}

TEST_F(StreamedJson, WritesTheLineOfTheTreeOrNothing) {
  ASSERT_TRUE(dir_.isValid());
  for (const Fixture& f : fixtures()) {
    const Roads roads = bothRoads(write(f.name, f.bytes));
    // The taken flag is checked before the lines, so a fixture that starts or stops being taken
    // shows up under its own name.
    EXPECT_EQ(roads.taken, f.taken) << f.name;
    expectSameLine(roads, f.name);
  }
}

// The fixture of every kind of child gives findings of every check, at columns in characters.
TEST_F(StreamedJson, TheRecordOfEveryChildHasEveryCheckAndColumnsInCharacters) {
  const Roads roads = bothRoads(write("lf.xml", kRecord));
  ASSERT_TRUE(roads.taken);
  for (const char* check :
       {"\"must-be-blank\"", "\"unknown-code\"", "\"structure\"", "\"duplicate-code\"", "\"stray-text\""})
    EXPECT_NE(roads.streamed.find(check), std::string::npos) << check;
  EXPECT_NE(roads.streamed.find(R"("name":"C104","description":"Manufactured Timestamp","value":"BLANK",)"
                                R"("kind":"blank","line":5,"column":21})"),
            std::string::npos)
      << roads.streamed;
  EXPECT_EQ(roads.outcome, Outcome::WithFindings);
}

TEST_F(StreamedJson, TakesOnlyFilesOfTheSizeItIsToldToTakeFrom) {
  const QString path = write("lf.xml", kRecord);
  // A file of exactly `from` bytes is taken and one byte short of it is not, and mayStreamJson
  // answers the same way as writeStreamedJson.
  EXPECT_FALSE(bothRoads(path, kRecord.size() + 1).taken);
  EXPECT_TRUE(bothRoads(path, kRecord.size()).taken);
  EXPECT_FALSE(mayStreamJson({"lf.xml", path, false}, kRecord.size() + 1));
  EXPECT_TRUE(mayStreamJson({"lf.xml", path, false}, kRecord.size()));
  // Even at threshold 0, the nameless "-" input, a path that does not exist and a directory are
  // all declined.
  EXPECT_FALSE(mayStreamJson({"-", QString(), true}, 0));
  EXPECT_FALSE(mayStreamJson({"missing.xml", dir_.filePath("missing.xml"), false}, 0));
  EXPECT_FALSE(mayStreamJson({"dir", dir_.path(), false}, 0));
  Outcome outcome = Outcome::Clean;
  Captured nothing;
  {
    BufferedOutput out(nothing.file());
    JsonReport json(out);
    // A missing file returns false before anything is written, so the captured file stays empty.
    EXPECT_FALSE(writeStreamedJson({"missing.xml", dir_.filePath("missing.xml"), false}, json, outcome, 0));
  }
  EXPECT_EQ(nothing.text(), "");
}

// A line cut short among its fields is still one line of JSON, with the failure.
TEST(JsonReportInParts, ALineCutShortEndsAsJsonWithTheFailure) {
  Captured captured;
  {
    BufferedOutput out(captured.file());
    JsonReport json(out);
    // The line is opened with beginFields, and endWithFailure must close the open fields array and
    // the object before the failure text is added.
    json.beginFields("big.xml", "Label");
    json.writeField(0, "C103", "Facility Code", "F1", ValueKind::Text, {2, 3});
    json.writeField(1, "X", "Not Defined", "BLANK", ValueKind::Blank, {3, 3});
    json.endWithFailure("The file changed while it was read.");
  }
  const std::string line = captured.text();
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  // Exactly one newline is allowed, and it must be the last byte, so the cut line is still a
  // single JSON line.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  rapidjson::Document document;
  // Only the size minus one bytes are parsed, which leaves out the closing newline.
  document.Parse(line.c_str(), line.size() - 1);
  ASSERT_FALSE(document.HasParseError()) << line;
  // Both fields written before the cut are kept next to the error.
  EXPECT_EQ(document["fields"].Size(), 2u);
  EXPECT_STREQ(document["error"].GetString(), "The file changed while it was read.");
}

#ifdef TARQ_GENERATED_RECORDS
TEST_F(StreamedJson, GeneratedRecordsGiveTheLineOfTheTree) {
  // TARQ_GENERATED_RECORDS is a list of paths separated by semicolons, and each generated record
  // must be taken, unlike some of the fixtures.
  std::istringstream names(TARQ_GENERATED_RECORDS);
  int records = 0;
  for (std::string path; std::getline(names, path, ';');) {
    const Roads roads = bothRoads(QString::fromStdString(path));
    EXPECT_TRUE(roads.taken) << path;
    expectSameLine(roads, path);
    ++records;
  }
  // At least two records are required, so an empty or single-entry list fails instead of passing
  // with nothing checked.
  EXPECT_GE(records, 2);
}
#endif

TEST(StreamedJsonW3C, EveryCaseGivesTheLineOfTheTreeOrNothing) {
  // If the W3C cases are absent, the test fails only when xmlconf::required() says so; otherwise
  // it is skipped.
  if (const std::string why = xmlconf::missing(TARQ_XMLCONF_DIR, "the streamed JSON of the W3C cases"); !why.empty()) {
    if (xmlconf::required()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  const std::vector<xmlconf::Case> cases = xmlconf::catalogue(TARQ_XMLCONF_DIR);
  // More than 1500 cases are required, which guards against a catalogue that was only partly read.
  ASSERT_GT(cases.size(), 1500u);
  std::size_t taken = 0, parsed = 0;
  for (const xmlconf::Case& c : cases) {
    const Roads roads = bothRoads(QString::fromStdString(c.path));
    expectSameLine(roads, c.id + " (" + c.path + ")");
    // The bool adds 1 for each case the streamed road took.
    taken += roads.taken;
    // A case counts as parsed when the tree road's line has no "error" key.
    parsed += roads.tree.find("\"error\":") == std::string::npos;
  }
  // Most cases that parse are UTF-8 ones the streamed road takes.
  EXPECT_GT(taken, parsed / 2) << taken << " taken of " << parsed << " that parse";
  // The counts are printed whether or not the expectation above held, so the share taken can be
  // followed from run to run.
  std::printf("streamed JSON: %zu of %zu W3C cases taken, %zu of them parse\n", taken, cases.size(), parsed);
}

}  // namespace

int main(int argc, char** argv) {
  // InitGoogleTest removes its own flags from argc and argv before the tests run.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
