// Runs the real tarq-label-dump over folders and lists of records: folders expanded in order,
// --files-from with either separator, -j against -j 1 byte for byte, the summary and the
// progress line, the CSV byte order mark and empty records, and output that cannot be written.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
#endif

#include "dumprun.h"

namespace {

using namespace tarq::dumptest;

class BatchRun : public DumpRun {
 protected:
  // The "file" of each line of a JSON run, in order.
  static std::vector<std::string> jsonFiles(const std::string& out) {
    std::vector<std::string> files;
    std::size_t start = 0;
    while (start < out.size()) {
      const std::size_t end = out.find('\n', start);
      rapidjson::Document document;
      if (parseJsonObject(std::string_view(out).substr(start, end - start), document))
        files.push_back(stringMember(document, "file"));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return files;
  }
};

const std::string kClean = "<Label><C103>F1</C103></Label>";
const std::string kFinding = "<Label><C312>v</C312></Label>";
const std::string kBroken = "<Label><C103>x</C104></Label>";

// ---------------------------------------------------------------------------------------------
// Folders.

TEST_F(BatchRun, AFolderStandsForTheRecordsBelowItInByteOrder) {
  for (const char* name : {"tree/b.xml", "tree/a.xml", "tree/with space.xml", "tree/caf\xC3\xA9.xml", "tree/sub/z.xml",
                           "tree/sub/deeper/y.xml", "tree/folder.xml/inner.xml"})
    makeFile(QString::fromUtf8(name), kClean);
  makeFile("tree/notes.txt", kClean);  // not a record
  makeFolder("tree/empty");
#ifndef _WIN32
  makeFile("tree/A.XML", kClean);  // a name of its own only where case tells names apart
  makeFile("tree/line\nbreak.xml", kClean);
  // Links are not followed: a record is listed once, under its own folder.
  ASSERT_TRUE(QFile::link("a.xml", dir_.filePath("tree/link.xml")));
  ASSERT_TRUE(QFile::link("sub", dir_.filePath("tree/linked")));
#endif
  std::vector<std::string> expected = {"tree/a.xml", "tree/b.xml", "tree/caf\xC3\xA9.xml", "tree/folder.xml/inner.xml"};
#ifndef _WIN32
  expected.insert(expected.begin(), "tree/A.XML");
  expected.push_back("tree/line\nbreak.xml");
#endif
  for (const char* name : {"tree/sub/deeper/y.xml", "tree/sub/z.xml", "tree/with space.xml"}) expected.push_back(name);
#ifdef _WIN32
  for (std::string& name : expected) std::replace(name.begin(), name.end(), '/', '\\');
#endif

  const Outcome json = run({"--json", "tree"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json.err, "");
  EXPECT_EQ(jsonFiles(json.out), expected);

  // As if each had been named: the text form's headers, and a folder among files.
  makeFile("one.xml", kFinding);
  const Outcome text = run({"one.xml", "tree/sub", "--check"});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.out, "one.xml:1:8: warning: C312 must be blank but holds \"v\" [must-be-blank]\n");
  const Outcome one = run({"tree/sub/deeper"});
  EXPECT_EQ(one.out, "Label\n  C103 - Facility Code\n    F1\n1 elements\n") << "one record: no header";
}

TEST_F(BatchRun, AFolderWithNoRecordIsTrouble) {
  makeFolder("none/sub");
  makeFile("none/sub/readme.txt", kClean);
  makeFile("good.xml", kClean);
  const std::string said = "tarq-label-dump: none: no *.xml record below it\n";
  struct Case {
    QStringList arguments;
    std::string out;
  } table[] = {
      {{"none"}, ""},
      {{"--json", "none", "good.xml"},
       R"({"file":"good.xml","root":"Label","fields":[{"name":"C103","description":"Facility Code",)"
       R"("value":"F1","kind":"text","line":1,"column":8}],"count":1,"findings":[]})"
       "\n"},
      {{"--csv", "good.xml", "none"},
       "file,code,description,value,line,findings\r\ngood.xml,C103,Facility Code,F1,1,\r\n"},
  };
  for (const Case& c : table) {
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.exitCode, 1) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, said);
  }
}

// ---------------------------------------------------------------------------------------------
// --files-from.

TEST_F(BatchRun, FilesFromTakesEachNameByteForByte) {
  for (const char* name : {"a.xml", " lead space.xml", "caf\xC3\xA9.xml", "-", "dir/x.xml", "dir/y.xml"})
    makeFile(QString::fromUtf8(name), kClean);
  // Every name of the list, then the folder's records; the arguments come first.
  const std::vector<std::string> names = {" lead space.xml", "caf\xC3\xA9.xml", "-", "dir"};
  std::vector<std::string> expanded = {"a.xml", " lead space.xml", "caf\xC3\xA9.xml", "-", "dir/x.xml", "dir/y.xml"};
#ifdef _WIN32
  expanded[4] = "dir\\x.xml";
  expanded[5] = "dir\\y.xml";
#endif
  struct Case {
    const char* name;
    char separator;
    bool fromStandardInput;
  } table[] = {{"lines from a file", '\n', false},
               {"lines from standard input", '\n', true},
               {"NUL from a file", '\0', false},
               {"NUL from standard input", '\0', true}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    std::string list;
    for (const std::string& name : names) list += name + c.separator + (c.separator == '\n' ? "\n" : "");
    makeFile("list", list);  // with an empty name after each: passed over
    QStringList arguments = {"--json", "a.xml", "--files-from", c.fromStandardInput ? "-" : "list"};
    if (c.separator == '\0') arguments << "-0";
    const Outcome r = c.fromStandardInput ? run(arguments, list) : run(arguments);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(jsonFiles(r.out), expanded);
  }
#ifndef _WIN32
  // A line break in a name: only NUL-separated names hold one.
  makeFile("two\nlines.xml", kFinding);
  const Outcome nul = run({"--check", "-0", "--files-from=-"}, std::string("two\nlines.xml\0a.xml", 19));
  EXPECT_EQ(nul.exitCode, 1);
  EXPECT_EQ(nul.out, "two\\nlines.xml:1:8: warning: C312 must be blank but holds \"v\" [must-be-blank]\n");
#endif
}

TEST_F(BatchRun, AListThatCannotBeReadIsTrouble) {
  makeFile("a.xml", kClean);
  const Outcome r = run({"--json", "a.xml", "--files-from", "no-such-list"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(jsonFiles(r.out), std::vector<std::string>{"a.xml"});
#ifdef _WIN32
  EXPECT_EQ(r.err.rfind("tarq-label-dump: no-such-list: ", 0), 0u) << r.err;  // the system's own words follow
#else
  EXPECT_EQ(r.err, "tarq-label-dump: no-such-list: No such file or directory\n");
#endif
}

// ---------------------------------------------------------------------------------------------
// -j: the same bytes as one after the other.

TEST_F(BatchRun, WorkersWriteWhatOneWorkerWrites) {
  // Clean records, findings, failures, empty records, empty files, a large one among them
  // (it ends last on its worker; past a megabyte, its JSON is written while it is read, in its
  // turn), and files that cannot be read.
  std::string large = "<Label>";
  for (int i = 0; i < 70000; ++i) large += "<C103>" + std::to_string(i) + "</C103>";
  ASSERT_GT(large.size(), std::size_t(1) << 20);
  makeFile("corpus/m/large.xml", large + "</Label>");
  for (int i = 0; i < 240; ++i) {
    const QString name = QString("corpus/%1/r%2.xml").arg(i % 7).arg(i, 3, 10, QChar('0'));
    switch (i % 6) {
      case 0:
        makeFile(name, "<Label><C103>F" + std::to_string(i) + "</C103><C104/></Label>");
        break;
      case 1:
        makeFile(name, "<Label>\n<C312>v</C312>\n<c103>" + std::to_string(i) + "</c103></Label>");
        break;
      case 2:
        makeFile(name, "<Label>\n<C103>" + std::to_string(i) + "</C104></Label>");
        break;
      case 3:
        makeFile(name, "<Label/>");
        break;
      case 4:
        makeFile(name, "");
        break;
      default:
        makeFile(name, "<?xml version='1.0' encoding='ISO-8859-1'?><Label><C111>caf\xE9 " + std::to_string(i) +
                           "</C111></Label>");
    }
  }
  const QStringList inputs = {"corpus", "missing.xml", "corpus/3", "also-missing.xml"};
  for (const QStringList& form : {QStringList{}, {"--json"}, {"--csv"}, {"--check"}}) {
    SCOPED_TRACE(form.join(' ').toStdString());
    const Outcome one = run(form + QStringList{"-j", "1", "--summary"} + inputs);
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_GT(one.out.size(), 1000u);
    for (const char* jobs : {"--jobs=2", "-j4", "-j16"}) {
      const Outcome many = run(form + QStringList{jobs, "--summary"} + inputs);
      EXPECT_EQ(many.exitCode, one.exitCode) << jobs;
      EXPECT_TRUE(many.out == one.out) << jobs << ": the output differs";
      // The summary's time aside, standard error too.
      const std::regex time(R"(\(\d+\.\d\d s\)\n$)");
      EXPECT_EQ(std::regex_replace(many.err, time, ""), std::regex_replace(one.err, time, "")) << jobs;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The summary and the progress line.

TEST_F(BatchRun, SummaryCountsTheRecords) {
  makeFile("clean.xml", kClean);
  makeFile("empty-record.xml", "<Label/>");
  makeFile("finding.xml", kFinding);
  makeFile("bad.xml", kBroken);
  const std::regex summary(R"(^(.*) \(\d+\.\d\d s\)\n$)");
  struct Case {
    QStringList arguments;
    std::string line;  // without its time; empty: no summary
  } table[] = {
      {{"--summary", "clean.xml", "empty-record.xml", "finding.xml", "bad.xml", "missing.xml"},
       "5 records: 2 clean, 1 with findings, 2 failed"},
      {{"--check", "--summary", "clean.xml"}, "1 record: 1 clean, 0 with findings, 0 failed"},
      {{"--json", "clean.xml", "--summary", "--no-summary"}, ""},
      {{"--json", "clean.xml"}, ""},  // standard error is no terminal here
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Outcome r = run(c.arguments);
    // The summary is the last line; the text form's failures come before it.
    const std::size_t lastLine = r.err.rfind('\n', r.err.size() - 2);
    const std::string last = r.err.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
    std::smatch match;
    if (c.line.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      ASSERT_TRUE(std::regex_match(last, match, summary)) << shown(r.err);
      EXPECT_EQ(match[1], c.line);
    }
  }
}

#ifdef __linux__
// Standard error on a pseudo-terminal; standard output stays a pipe. The list comes slowly, so
// that the run lasts longer than a second.
struct SlowRun {
  int exitCode = -1;
  std::string out;
  std::string err;  // as the terminal got it (a line feed reaches it as CR LF)
};

// What the terminal holds so far, waiting at most `ms` for the first of it; it reads EIO once
// the program's side is closed and read out.
void readTerminal(int master, std::string& into, int ms) {
  char buffer[4096];
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, ms) <= 0) return;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return;
    into.append(buffer, std::size_t(n));
    ms = 0;
  }
}

// The first names at once; after a second and a bit the others, one at a time until the
// terminal shows something (the program's own second may have begun later than the test's),
// then the rest.
SlowRun runWithSlowList(const QString& directory, const QStringList& arguments, const std::vector<std::string>& names,
                        bool terminal) {
  SlowRun result;
  QProcess process;
  process.setWorkingDirectory(directory);
  int master = -1;
  if (terminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    process.setStandardErrorFile(QString::fromLocal8Bit(ptsname(master)));
  }
  process.start(QStringLiteral(TARQ_LABEL_DUMP), arguments);
  EXPECT_TRUE(process.waitForStarted());
  const auto send = [&](const std::string& name) {
    process.write((name + "\n").c_str());
    process.waitForBytesWritten();
  };
  std::size_t sent = 0;
  for (; sent < names.size() / 3; ++sent) send(names[sent]);
  EXPECT_FALSE(process.waitForFinished(1300)) << "the program waits for the rest of the list";
  for (; sent < names.size(); ++sent) {
    send(names[sent]);
    if (!terminal) continue;
    readTerminal(master, result.err, 300);
    if (!result.err.empty()) break;
  }
  for (; sent < names.size(); ++sent) send(names[sent]);
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(60000));
  result.exitCode = process.exitCode();
  result.out = process.readAllStandardOutput().toStdString();
  if (terminal) {
    readTerminal(master, result.err, 1000);
    close(master);
  } else {
    result.err = process.readAllStandardError().toStdString();
  }
  return result;
}

TEST_F(BatchRun, ProgressLineOnlyOnATerminal) {
  std::vector<std::string> names;
  for (int i = 0; i < 30; ++i) {
    names.push_back("r" + std::to_string(i) + ".xml");
    makeFile(QString::fromStdString(names.back()), kClean);
  }
  const QStringList arguments = {"--json", "--files-from", "-"};

  // A root without /dev/pts (a chroot) has no pseudo-terminal to offer.
  if (const int probe = posix_openpt(O_RDWR | O_NOCTTY); probe >= 0) {
    close(probe);
  } else {
    GTEST_SKIP() << "no pseudo-terminal can be opened here";
  }
  const SlowRun terminal = runWithSlowList(dir_.path(), arguments, names, true);
  EXPECT_EQ(terminal.exitCode, 0);
  EXPECT_EQ(jsonFiles(terminal.out).size(), 30u);
  // Records counted in place, the line cleared, then the summary (on by default here).
  const std::regex shape(
      R"(^(\r\d+ records?)+ *\r *\r30 records: 30 clean, 0 with findings, 0 failed \(\d\.\d\d s\)\r\n$)");
  EXPECT_TRUE(std::regex_match(terminal.err, shape)) << shown(terminal.err);

  const SlowRun pipe = runWithSlowList(dir_.path(), arguments, names, false);
  EXPECT_EQ(pipe.exitCode, 0);
  EXPECT_EQ(pipe.out, terminal.out);
  EXPECT_EQ(pipe.err, "") << "neither a progress line nor a summary";
}
#endif

// ---------------------------------------------------------------------------------------------
// CSV: the byte order mark, records with no field.

TEST_F(BatchRun, CsvByteOrderMarkOnlyWhenAskedAndARowForARecordWithNoField) {
  makeFile("empty-record.xml", "<Label/>");
  makeFile("one.xml", "<Label><C111>\xC3\xA9t\xC3\xA9</C111></Label>");
  const std::string rows =
      "file,code,description,value,line,findings\r\n"
      "empty-record.xml,,,,,\r\n"
      "one.xml,C111,Stamped Serial Number,\xC3\xA9t\xC3\xA9,1,\r\n";
  const Outcome plain = run({"--csv", "empty-record.xml", "one.xml"});
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(plain.out, rows);
  const Outcome marked = run({"--bom", "--csv", "empty-record.xml", "one.xml"});
  EXPECT_EQ(marked.exitCode, 0);
  EXPECT_EQ(marked.out, "\xEF\xBB\xBF" + rows);
}

// ---------------------------------------------------------------------------------------------
// The command line and output that cannot be written.

TEST_F(BatchRun, NewOptionsMisusedAreUsageErrors) {
  makeFile("a.xml", kClean);
  const QStringList table[] = {{"-j", "0", "a.xml"},
                               {"--jobs=many", "a.xml"},
                               {"a.xml", "-j"},
                               {"-j", "1025", "a.xml"},
                               {"-0", "a.xml"},
                               {"--bom", "a.xml"},
                               {"--json", "--bom", "a.xml"},
                               {"--files-from"},
                               {"--files-from", "-", "-"},
                               {"--files-from=a", "--files-from=b"}};
  for (const QStringList& arguments : table) {
    const Outcome r = run(arguments);
    EXPECT_EQ(r.exitCode, 2) << arguments.join(' ').toStdString();
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: tarq-label-dump"), std::string::npos) << r.err;
  }
}

#ifdef __linux__
TEST_F(BatchRun, OutputThatCannotBeWrittenIsSaid) {
  makeFile("a.xml", kClean);
  makeFile("b.xml", kFinding);  // something for --check to write
  for (const QStringList& form : {QStringList{}, {"--json"}, {"--csv"}, {"--check", "--summary"}}) {
    SCOPED_TRACE(form.join(' ').toStdString());
    const Outcome full = run(form + QStringList{"a.xml", "b.xml"}, std::nullopt, QStringLiteral("/dev/full"));
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_EQ(full.err, std::string("tarq-label-dump: cannot write the output: ") + std::strerror(ENOSPC) + "\n");
  }
  // A standard output that is closed.
  const Outcome closed =
      runProgram({.program = QStringLiteral("/bin/sh"),
                  .arguments = {"-c", "exec \"$0\" \"$@\" >&-", QStringLiteral(TARQ_LABEL_DUMP), "a.xml"},
                  .directory = dir_.path()});
  EXPECT_EQ(closed.exitCode, 2);
  EXPECT_EQ(closed.err, std::string("tarq-label-dump: cannot write the output: ") + std::strerror(EBADF) + "\n");
}
#endif

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // QProcess wants one
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
