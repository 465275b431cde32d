// tarq-label-dump --compare: two records, or the records below two folders, in every form,
// with the exit status diff has.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "dumprun.h"

namespace {

using namespace tarq::dumptest;

// The OLD record: C104 is blank, C212 holds "x" where it must be blank, and C105 holds markup, so
// its value shows as ERROR. C103 sits at 2:3, C107 at 4:3, C212 at 5:3 and C105 at 6:3, which are
// the positions the expected outputs quote.
const std::string kOld =
    "<Label>\n"
    "  <C103>F1</C103>\n"
    "  <C104/>\n"
    "  <C107>M</C107>\n"
    "  <C212>x</C212>\n"
    "  <C105><y>2024</y></C105>\n"
    "</Label>\n";
const std::string kNew =
    "<Label>\n"
    "  <C103>F2</C103>\n"
    "  <C104/>\n"
    "  <C108>K</C108>\n"
    "  <C212/>\n"
    "  <C312>v</C312>\n"
    "  <C105><y>2025</y></C105>\n"
    "</Label>\n";
// kOld again, its fields in another order and indented otherwise.
const std::string kOldMoved =
    "<Label>\n"
    "<C104/>\n"
    "<C103>F1</C103>\n"
    "<C107>M</C107>\n"
    "<C105>\n    <y>2024</y>\n</C105>\n"
    "<C212>x</C212>\n"
    "</Label>\n";
// What the text form says of kOld against kNew, below its header.
const std::string kOldToNew =
    "changed C103 - Facility Code: F1 -> F2\n"
    "added C108 - Stamped Class: K\n"
    "changed C212 - Extended Codes - Must be blank: x -> BLANK\n"
    "added C312 - Must be blank: v\n"
    "changed C105 - Stamped Year: ERROR -> ERROR\n"
    "removed C107 - Stamped Mfg Code: M\n"
    "introduced 6:3: C312 must be blank but holds \"v\" [must-be-blank]\n"
    "resolved 5:3: C212 must be blank but holds \"x\" [must-be-blank]\n"
    "3 changed, 2 added, 1 removed, 1 unchanged; 1 finding introduced, 1 resolved\n";
const std::string kBroken = "<Label>\n<C103>x</C104>\n</Label>";
// The parse message as standard error carries it, with LF between its lines. The JSON form holds
// the same text with escaped CR LF pairs instead.
const std::string kBrokenMessage = "Opening and ending tag mismatch: C103 line 2 and C104\nLine: 2\n<C103>x</C104>.\n";

// Member names in document order, so a test can check the order of the keys and not only that they
// are there.
std::vector<std::string> memberNames(const rapidjson::Value& object) {
  std::vector<std::string> names;
  for (const auto& member : object.GetObject()) names.emplace_back(member.name.GetString());
  return names;
}

// Before each test, writes the four records under these names for the runs to open.
class Compare : public DumpRun {
 protected:
  void SetUp() override {
    DumpRun::SetUp();
    makeFile("old.xml", kOld);
    makeFile("new.xml", kNew);
    makeFile("moved.xml", kOldMoved);
    makeFile("broken.xml", kBroken);
  }
};

TEST_F(Compare, EachFormOfTwoRecords) {
  // One row per invocation: the arguments in any order around --compare, the expected exit status,
  // and all of standard output. Standard error must stay empty in every row.
  struct Case {
    const char* name;
    QStringList arguments;
    int exitCode;
    std::string out;
  } table[] = {
      {"text", {"--compare", "old.xml", "new.xml"}, 1, "== old.xml -> new.xml, white space: trim ==\n" + kOldToNew},
      {"csv",
       {"old.xml", "new.xml", "--csv", "--compare"},
       1,
       "old file,new file,code,description,change,old value,new value,old line,new line\r\n"
       "old.xml,new.xml,C103,Facility Code,changed,F1,F2,2,2\r\n"
       "old.xml,new.xml,C108,Stamped Class,added,,K,,4\r\n"
       "old.xml,new.xml,C212,Extended Codes - Must be blank,changed,x,BLANK,5,5\r\n"
       "old.xml,new.xml,C312,Must be blank,added,,v,,6\r\n"
       "old.xml,new.xml,C105,Stamped Year,changed,ERROR,ERROR,6,7\r\n"
       "old.xml,new.xml,C107,Stamped Mfg Code,removed,M,,4,\r\n"},
      {"check: a place in NEW, in OLD for a removed field",
       {"--compare", "--check", "old.xml", "new.xml"},
       1,
       "new.xml:2:3: note: C103 (Facility Code) changed: F1 -> F2\n"
       "new.xml:4:3: note: C108 (Stamped Class) added: K\n"
       "new.xml:5:3: note: C212 (Extended Codes - Must be blank) changed: x -> BLANK\n"
       "new.xml:6:3: note: C312 (Must be blank) added: v\n"
       "new.xml:7:3: note: C105 (Stamped Year) changed: ERROR -> ERROR\n"
       "old.xml:4:3: note: C107 (Stamped Mfg Code) removed: M\n"
       "new.xml:6:3: warning: introduced: C312 must be blank but holds \"v\" [must-be-blank]\n"
       "old.xml:5:3: note: resolved: C212 must be blank but holds \"x\" [must-be-blank]\n"},
      {"a record against itself",
       {"--compare", "old.xml", "old.xml"},
       0,
       "== old.xml -> old.xml, white space: trim ==\n"
       "0 changed, 0 added, 0 removed, 5 unchanged; 0 findings introduced, 0 resolved\n"},
      {"moved and re-indented under trim: the order alone differs",
       {"--compare", "old.xml", "moved.xml"},
       1,
       "== old.xml -> moved.xml, white space: trim ==\n"
       "the order of the fields changed\n"
       "0 changed, 0 added, 0 removed, 5 unchanged; 0 findings introduced, 0 resolved\n"},
      {"moved and re-indented under exact",
       {"--compare", "--whitespace=exact", "old.xml", "moved.xml"},
       1,
       "== old.xml -> moved.xml, white space: exact ==\n"
       "changed C105 - Stamped Year: ERROR -> ERROR\n"
       "the order of the fields changed\n"
       "1 changed, 0 added, 0 removed, 4 unchanged; 0 findings introduced, 0 resolved\n"},
      {"check: the order on NEW's line of its own",
       {"--compare", "--check", "old.xml", "moved.xml"},
       1,
       "moved.xml: note: the order of the fields changed\n"},
      {"check of records that do not differ", {"--compare", "--check", "old.xml", "old.xml"}, 0, ""},
      {"csv of records that do not differ",
       {"--compare", "--csv", "old.xml", "old.xml"},
       0,
       "old file,new file,code,description,change,old value,new value,old line,new line\r\n"},
      {"standard input as NEW", {"--compare", "--check", "old.xml", "-"}, 0, ""},
  };
  // SCOPED_TRACE names the row in any failure, since all rows share one test.
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    // Every run gets kOld on standard input, but only the last row reads it. There "-" stands for
    // NEW, so old.xml is compared with itself and the exit status is 0.
    const Outcome r = run(c.arguments, kOld);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// With --json, one comparison gives a single JSON object on a single line. The exit status is
// still 1 because the records differ.
TEST_F(Compare, JsonOfAPairIsOneObject) {
  const Outcome r = run({"--compare", "--json", "old.xml", "new.xml"});
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_FALSE(r.out.empty());
  // The only line feed must be the final byte; an earlier one would split the object over two
  // lines.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
  rapidjson::Document d;
  // The trailing line feed is cut off before parsing.
  ASSERT_TRUE(parseJsonObject(r.out.substr(0, r.out.size() - 1), d));
  EXPECT_EQ(memberNames(d),
            (std::vector<std::string>{"old", "new", "whitespace", "order_changed", "fields", "findings"}));
  EXPECT_EQ(stringMember(d, "old"), "old.xml");
  EXPECT_EQ(stringMember(d, "new"), "new.xml");
  EXPECT_EQ(stringMember(d, "whitespace"), "trim");
  // False here, since the fields both records share keep their relative order.
  EXPECT_TRUE(d["order_changed"].IsFalse());
  // Every field of either record, NEW's order first, each side only where the field is.
  std::vector<std::string> fields;
  // Each field is condensed to its code, its change and value@line:column for each side present.
  // An added field has no "old" member and a removed one no "new". Unlike the text form, this list
  // includes the unchanged C104.
  for (const auto& f : d["fields"].GetArray()) {
    std::string row = stringMember(f, "code") + " " + stringMember(f, "change");
    for (const char* side : {"old", "new"}) {
      if (!f.HasMember(side)) continue;
      const auto& s = f[side];
      EXPECT_EQ(memberNames(s), (std::vector<std::string>{"value", "line", "column"}));
      row += std::string(" ") + side + "=" + stringMember(s, "value") + "@" + std::to_string(s["line"].GetUint()) +
             ":" + std::to_string(s["column"].GetUint());
    }
    fields.push_back(row);
    // Whatever sides follow, "description" is always the second member, after "code".
    EXPECT_EQ(memberNames(f)[1], "description");
  }
  EXPECT_EQ(fields, (std::vector<std::string>{
                        "C103 changed old=F1@2:3 new=F2@2:3",
                        "C104 unchanged old=BLANK@3:3 new=BLANK@3:3",
                        "C108 added new=K@4:3",
                        "C212 changed old=x@5:3 new=BLANK@5:3",
                        "C312 added new=v@6:3",
                        "C105 changed old=ERROR@6:3 new=ERROR@7:3",
                        "C107 removed old=M@4:3",
                    }));
  EXPECT_EQ(stringMember(d["fields"][0], "description"), "Facility Code");
  // Findings as --json writes them.
  const auto& findings = d["findings"];
  EXPECT_EQ(memberNames(findings), (std::vector<std::string>{"introduced", "resolved"}));
  // These ASSERTs stop the test before [0] could index an empty array.
  ASSERT_EQ(findings["introduced"].Size(), 1u);
  ASSERT_EQ(findings["resolved"].Size(), 1u);
  const auto& introduced = findings["introduced"][0];
  EXPECT_EQ(memberNames(introduced), (std::vector<std::string>{"line", "column", "check", "text"}));
  EXPECT_EQ(introduced["line"].GetUint(), 6u);
  EXPECT_EQ(stringMember(introduced, "check"), "must-be-blank");
  EXPECT_EQ(stringMember(introduced, "text"), "C312 must be blank but holds \"v\"");
  EXPECT_EQ(stringMember(findings["resolved"][0], "text"), "C212 must be blank but holds \"x\"");
}

// A record that cannot be parsed gives exit status 2 in every form, and no field is compared. Text
// and CSV repeat the message on standard error, prefixed with the file's name. JSON and --check
// write only to standard output. JSON keys "error" by the side that failed, with "old" before
// "new" when both fail.
TEST_F(Compare, ARecordThatDoesNotParseIsReportedAndNothingCompared) {
  struct Case {
    const char* name;
    QStringList arguments;
    std::string out;
    std::string err;
  } table[] = {
      {"text",
       {"--compare", "broken.xml", "new.xml"},
       "== broken.xml -> new.xml, white space: trim ==\nnot compared\n",
       "broken.xml: " + kBrokenMessage},
      {"json",
       {"--compare", "--json", "new.xml", "broken.xml"},
       R"({"old":"new.xml","new":"broken.xml","whitespace":"trim","error":{"new":")" +
           std::string("Opening and ending tag mismatch: C103 line 2 and C104\\r\\nLine: 2\\r\\n<C103>x</C104>.") +
           "\"}}\n",
       ""},
      {"json, both failing",
       {"--compare", "--json", "broken.xml", "broken.xml"},
       R"({"old":"broken.xml","new":"broken.xml","whitespace":"trim","error":{"old":")" +
           std::string("Opening and ending tag mismatch: C103 line 2 and C104\\r\\nLine: 2\\r\\n<C103>x</C104>.") +
           R"(","new":")" +
           std::string("Opening and ending tag mismatch: C103 line 2 and C104\\r\\nLine: 2\\r\\n<C103>x</C104>.") +
           "\"}}\n",
       ""},
      {"csv",
       {"--compare", "--csv", "broken.xml", "new.xml"},
       "old file,new file,code,description,change,old value,new value,old line,new line\r\n"
       "broken.xml,new.xml,,,error,error: Opening and ending tag mismatch: C103 line 2 and C104,,2,\r\n",
       "broken.xml: " + kBrokenMessage},
      {"check",
       {"--compare", "--check", "old.xml", "broken.xml"},
       "broken.xml:2:15: error: Opening and ending tag mismatch: C103 line 2 and C104\n",
       ""},
      {"a file that cannot be read", {"--compare", "--check", "old.xml", "missing.xml"}, "", ""},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.exitCode, 2);
    // A missing file's reason comes from the platform, so only the start of the line is checked.
    // The row's own out and err are then skipped.
    if (c.arguments.contains("missing.xml")) {
      EXPECT_EQ(r.out.rfind("missing.xml: error: Cannot open file \"", 0), 0u) << r.out;
      continue;
    }
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// Two folders: the *.xml files paired by their path below each, in path order; one in a folder
// alone is a record added or removed.
class CompareFolders : public Compare {
 protected:
  // Both folders hold same.xml and sub/edited.xml. gone.xml exists only in a and new.xml only in
  // b. notes.txt is no *.xml file and takes no part.
  void SetUp() override {
    Compare::SetUp();
    makeFile("a/same.xml", kOld);
    makeFile("b/same.xml", kOld);
    makeFile("a/sub/edited.xml", kOld);
    makeFile("b/sub/edited.xml", kNew);
    makeFile("a/gone.xml", "<Label><C103>F1</C103></Label>");
    makeFile("b/new.xml", "<Label><C312>v</C312></Label>");
    makeFile("b/notes.txt", "not a record");
  }
};

TEST_F(CompareFolders, PairsByPathAndReportsRecordsOnOneSide) {
#ifdef _WIN32
  const std::string edited = "sub\\edited.xml";          // a path below a folder has the system's separators
  const std::string editedInText = "sub\\\\edited.xml";  // the text form escapes a backslash
#else
  const std::string edited = "sub/edited.xml";
  const std::string editedInText = edited;
#endif
  // The trailing separator on "b/" leaves the shown names as "b/new.xml", not "b//new.xml". Blocks
  // follow the relative paths' order (gone, new, same, sub/edited), separated by an empty line.
  // The added record has no OLD, so its finding is placed at 1:8 in b/new.xml.
  const Outcome text = run({"--compare", "a", "b/"});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.out,
            "== removed record a/gone.xml, white space: trim ==\n"
            "removed C103 - Facility Code: F1\n"
            "0 changed, 0 added, 1 removed, 0 unchanged; 0 findings introduced, 0 resolved\n"
            "\n"
            "== added record b/new.xml, white space: trim ==\n"
            "added C312 - Must be blank: v\n"
            "introduced 1:8: C312 must be blank but holds \"v\" [must-be-blank]\n"
            "0 changed, 1 added, 0 removed, 0 unchanged; 1 finding introduced, 0 resolved\n"
            "\n"
            "== a/same.xml -> b/same.xml, white space: trim ==\n"
            "0 changed, 0 added, 0 removed, 5 unchanged; 0 findings introduced, 0 resolved\n"
            "\n" +
                std::string("== a/") + editedInText + " -> b/" + editedInText + ", white space: trim ==\n" + kOldToNew);

  // Over folders, --json writes an array of pair objects, with null for a side that has no record.
  // The field count is the union of both sides: the edited pair's 7 are kOld's 5 plus C108 and
  // C312.
  const Outcome json = run({"--compare", "--json", "a", "b"});
  EXPECT_EQ(json.exitCode, 1);
  rapidjson::Document d;
  d.Parse(json.out.c_str());
  ASSERT_FALSE(d.HasParseError()) << json.out;
  ASSERT_TRUE(d.IsArray());
  std::vector<std::string> pairs;
  for (const auto& pair : d.GetArray()) {
    const auto name = [&](const char* side) { return pair[side].IsNull() ? "null" : stringMember(pair, side); };
    pairs.push_back(name("old") + " " + name("new") + " " + std::to_string(pair["fields"].Size()));
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"a/gone.xml null 1", "null b/new.xml 1", "a/same.xml b/same.xml 5",
                                             "a/" + edited + " b/" + edited + " 7"}));
}

// e and f are identical, so the status is 0. c and d differ only in field order, which still gives
// 1. In g and h, the unparsable h/x.xml raises the whole run to 2 although h/y.xml merely differs.
// Folders without *.xml files compare as equal.
TEST_F(CompareFolders, ExitStatusOverFolders) {
  makeFile("c/same.xml", kOld);
  makeFile("d/same.xml", kOldMoved);
  makeFile("e/same.xml", kOld);
  makeFile("f/same.xml", kOld);
  makeFile("g/x.xml", kOld);
  makeFile("g/y.xml", kOld);
  makeFile("h/x.xml", kBroken);
  makeFile("h/y.xml", kNew);
  makeFile("empty1/notes.txt", "");
  makeFile("empty2/notes.txt", "");
  struct Case {
    QStringList folders;
    int exitCode;
  } table[] = {
      {{"e", "f"}, 0},
      {{"c", "d"}, 1},  // the order alone differs
      {{"g", "h"}, 2},  // trouble outweighs a difference
      {{"empty1", "empty2"}, 0},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.folders.join(' ').toStdString());
    const Outcome r = run(QStringList{"--compare", "--check"} + c.folders);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
  }
  // Two folders with nothing to pair still give a valid JSON document: an empty array.
  EXPECT_EQ(run({"--compare", "--json", "empty1", "empty2"}).out, "[]\n");
  // A removed field and a resolved finding point into OLD (g/y.xml). Everything else points into
  // NEW, including the parse error of h/x.xml.
  const Outcome g = run({"--compare", "--check", "g", "h"});
  EXPECT_EQ(g.out,
            "h/x.xml:2:15: error: Opening and ending tag mismatch: C103 line 2 and C104\n"
            "h/y.xml:2:3: note: C103 (Facility Code) changed: F1 -> F2\n"
            "h/y.xml:4:3: note: C108 (Stamped Class) added: K\n"
            "h/y.xml:5:3: note: C212 (Extended Codes - Must be blank) changed: x -> BLANK\n"
            "h/y.xml:6:3: note: C312 (Must be blank) added: v\n"
            "h/y.xml:7:3: note: C105 (Stamped Year) changed: ERROR -> ERROR\n"
            "g/y.xml:4:3: note: C107 (Stamped Mfg Code) removed: M\n"
            "h/y.xml:6:3: warning: introduced: C312 must be blank but holds \"v\" [must-be-blank]\n"
            "g/y.xml:5:3: note: resolved: C212 must be blank but holds \"x\" [must-be-blank]\n");
}

// Each row must fail with status 2, print nothing on standard output, and show the usage on
// standard error. The rows cover a missing or extra path, an unknown whitespace rule, two output
// forms, an unknown option, a record paired with a folder, standard input on both sides, and
// --whitespace without --compare.
TEST_F(Compare, UsageErrorsExitWithTwo) {
  makeFile("folder/a.xml", kOld);
  const std::vector<QStringList> table = {
      {"--compare"},
      {"--compare", "old.xml"},
      {"--compare", "old.xml", "new.xml", "moved.xml"},
      {"--compare", "--whitespace=none", "old.xml", "new.xml"},
      {"--compare", "--json", "--csv", "old.xml", "new.xml"},
      {"--compare", "--bogus", "old.xml", "new.xml"},
      {"--compare", "old.xml", "folder"},
      {"--compare", "-", "-"},
      {"--whitespace=exact", "old.xml"},  // only with --compare
  };
  for (const QStringList& arguments : table) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const Outcome r = run(arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: tarq-label-dump"), std::string::npos) << r.err;
  }
  // The general help lists both options; after --compare, --help begins with the compare form's
  // own usage line.
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("  --compare "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("  --whitespace=RULE "), std::string::npos) << help.out;
  const Outcome compareHelp = run({"--compare", "--help"});
  EXPECT_EQ(compareHelp.exitCode, 0);
  EXPECT_EQ(compareHelp.out.rfind("Usage: tarq-label-dump --compare [--whitespace=trim|exact] [--json | --csv | "
                                  "--check] OLD NEW\n",
                                  0),
            0u)
      << compareHelp.out;
  // After "--" it is a file's name.
  makeFile("--compare", kOld);
  // After "--" the text "--compare" is a file name: the file is dumped as a record, with status 0.
  EXPECT_EQ(run({"--json", "--", "--compare"}).exitCode, 0);
}

}  // namespace
