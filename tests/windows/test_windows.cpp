// The Windows build's own behaviour, run against the real programs and the real file system.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include <windows.h>

#include "core/xmldocument.h"
#include "dumpoutput.h"
#include "files/fileio.h"
#include "files/sharedread.h"

namespace {

using tarq::dumptest::Launch;
using tarq::dumptest::Outcome;
using tarq::dumptest::runProgram;
using tarq::dumptest::writeFile;

const std::string kRecord = "<?xml version=\"1.0\"?>\n<Label>\n<C103>ABC</C103>\n</Label>\n";

const wchar_t* wide(const QString& path) { return reinterpret_cast<const wchar_t*>(path.utf16()); }

// Another program's open of the file, ended when the object goes.
class OtherOpen {
 public:
  OtherOpen(const QString& path, DWORD access, DWORD share)
      : handle_(CreateFileW(wide(QDir::toNativeSeparators(path)), access, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)),
        error_(GetLastError()) {}
  ~OtherOpen() {
    if (opened()) CloseHandle(handle_);
  }
  OtherOpen(const OtherOpen&) = delete;
  OtherOpen& operator=(const OtherOpen&) = delete;
  bool opened() const { return handle_ != INVALID_HANDLE_VALUE; }
  DWORD error() const { return error_; }

 private:
  HANDLE handle_;
  DWORD error_;
};

// The system's text for an error, as the program trims it for its message.
std::string systemText(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  QString message = QString::fromWCharArray(text).trimmed();
  LocalFree(text);
  while (message.endsWith(u'.')) message.chop(1);
  return message.toStdString();
}

class WindowsFiles : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("record.xml");
    writeFile(path_, kRecord);
  }
  QTemporaryDir dir_;
  QString path_;
};

TEST_F(WindowsFiles, OpenLetsOthersReadButNotWrite) {
  QFile file;
  QString reason;
  ASSERT_TRUE(tarq::files::openSharedForReading(file, path_, reason)) << reason.toStdString();
  {
    const OtherOpen reader(path_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_TRUE(reader.opened()) << reader.error();
  }
  {
    const OtherOpen writer(path_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(writer.opened());
    EXPECT_EQ(writer.error(), DWORD(ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(file.readAll().toStdString(), kRecord);
}

TEST_F(WindowsFiles, AFileAnotherProgramWritesIsRefusedWithTheSystemsReason) {
  const OtherOpen writer(path_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer.opened()) << writer.error();
  try {
    tarq::files::readFileBytes(path_, tarq::files::kEditorCapacity);
    ADD_FAILURE() << "read";
  } catch (const tarq::files::FileError& e) {
    const std::string shown = QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath()).toStdString();
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + shown + "\". " + systemText(ERROR_SHARING_VIOLATION));
  }
}

TEST_F(WindowsFiles, AFileOthersOnlyReadIsRead) {
  const OtherOpen reader(path_, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(reader.opened()) << reader.error();
  EXPECT_EQ(tarq::files::readFileBytes(path_, tarq::files::kEditorCapacity), kRecord);
}

TEST_F(WindowsFiles, AMissingFileGivesTheSystemsReason) {
  const QString missing = dir_.filePath("missing.xml");
  try {
    tarq::files::readFileBytes(missing, tarq::files::kEditorCapacity);
    ADD_FAILURE() << "read";
  } catch (const tarq::files::FileError& e) {
    const std::string shown = QDir::toNativeSeparators(missing).toStdString();
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + shown + "\". " + systemText(ERROR_FILE_NOT_FOUND));
  }
}

// Names no ANSI code page holds all of: Greek, Japanese and an emoji outside the BMP.
TEST_F(WindowsFiles, TheBatchCommandTakesAnyFileName) {
  const QString names[] = {QString::fromUtf8("\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.xml"),
                           QString::fromUtf8("\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB \xF0\x9F\x8F\xB7.xml")};
  Launch launch{QStringLiteral(TARQ_LABEL_DUMP)};
  launch.directory = dir_.path();
  for (const QString& name : names) {
    writeFile(dir_.filePath(name), kRecord);
    launch.arguments << name;
  }
  const Outcome outcome = runProgram(launch);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  for (const QString& name : names)
    EXPECT_NE(outcome.out.find("== " + name.toStdString() + " ==\nLabel\n"), std::string::npos) << outcome.out;

  launch.arguments.prepend("--json");
  const Outcome json = runProgram(launch);
  EXPECT_EQ(json.exitCode, 0) << json.err;
  for (const QString& name : names)
    EXPECT_NE(json.out.find("\"file\":\"" + name.toStdString() + "\""), std::string::npos) << json.out;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Line ends as on other systems, with no CR put before each LF: LF alone in the text and
// JSON forms and on standard error, CR LF (the CSV rule) in the CSV form.
TEST_F(WindowsFiles, TheBatchCommandWritesLineEndsAsOnOtherSystems) {
  const Outcome json = runProgram({QStringLiteral(TARQ_LABEL_DUMP), {"--json", path_}});
  EXPECT_EQ(count(json.out, "\n"), 1u) << json.out;
  EXPECT_EQ(count(json.out, "\r"), 0u) << json.out;

  const Outcome csv = runProgram({QStringLiteral(TARQ_LABEL_DUMP), {"--csv", path_}});
  EXPECT_EQ(count(csv.out, "\n"), 2u) << csv.out;  // the header and the one field
  EXPECT_EQ(count(csv.out, "\r\n"), 2u) << csv.out;
  EXPECT_EQ(count(csv.out, "\r"), 2u) << csv.out;

  const Outcome text = runProgram({QStringLiteral(TARQ_LABEL_DUMP), {path_, dir_.filePath("missing.xml")}});
  EXPECT_EQ(text.exitCode, 1);
  // The record that fails has its block too, with its message.
  EXPECT_EQ(
      text.out.rfind("== " + path_.toStdString() + " ==\nLabel\n  C103 - Facility Code\n    ABC\n1 elements\n\n== ", 0),
      0u)
      << text.out;
  EXPECT_EQ(count(text.out, "\r"), 0u) << text.out;
  EXPECT_NE(text.err.find('\n'), std::string::npos) << text.err;
  EXPECT_EQ(text.err.find('\r'), std::string::npos) << text.err;
}

// A windowed program has no console; on a pipe, --help and --version still print.
TEST(WindowProgram, AnswersVersionAndHelpOnAPipe) {
  const Outcome version = runProgram({QStringLiteral(TARQ_LABEL_PARSER), {"--version"}});
  EXPECT_EQ(version.exitCode, 0);
  // A console's text mode: the line may end in CR LF.
  EXPECT_EQ(QString::fromStdString(version.out).trimmed().toStdString(), "tarq-label-parser " TARQ_VERSION);
  const Outcome help = runProgram({QStringLiteral(TARQ_LABEL_PARSER), {"--help"}});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: tarq-label-parser", 0), 0u) << help.out;
}

}  // namespace

namespace {

// Windows has no iconv: an encoding that neither libxml2 nor the program decodes is
// refused with a reason that names it (on Linux iconv reads these).
TEST(WindowsEncodings, AnEncodingWithoutADecoderIsRefusedByName) {
  // (IBM037, whose letters are not ASCII bytes, is refused on every system: see prescreen.)
  for (const char* name : {"Shift_JIS", "EUC-JP", "KOI8-R", "windows-1251"}) {
    tarq::XmlDocument document;
    try {
      document.loadFromBytes(std::string("<?xml version='1.0' encoding='") + name + "'?>\n<L><C103>x</C103></L>");
      ADD_FAILURE() << name << " parsed";
    } catch (const tarq::XmlParseError& e) {
      EXPECT_EQ(e.reason(), std::string("Unsupported encoding ") + name);
      EXPECT_EQ(e.line(), 1) << name;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // QProcess wants one
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
