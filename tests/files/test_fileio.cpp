/*
 * Tests the file layer: reading a file's bytes under a capacity, loading editor text with its
 * encoding, writing bytes in place of an old file, and the wording of FileError messages. FileTest
 * gives each test a fresh temporary directory. Its makeFile writes fixture bytes straight through
 * QFile, contents reads them back, and quoted and fileErrorOf build and catch the message each
 * refusal must match. LimitedDevice is a write-only QIODevice that accepts bytes a few at a time,
 * so writeAll's loop over short writes and its failure path run without a real disk. Some tests
 * run only on Linux or outside Windows, using /proc, FIFOs, devices and a file-size limit.
 */
#include "files/fileio.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using namespace tarq::files;
using tarq::rawtext::EditorText;
using tarq::rawtext::Encoding;
using namespace std::string_literals;

class FileTest : public testing::Test {
 protected:
  // The temporary directory can fail to be created; the assertion stops the test before any path
  // under it is used.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString path(const QString& name) const { return dir_.filePath(name); }

  QString makeFile(const QString& name, const std::string& bytes) const {
    const QString p = path(name);
    QFile file(p);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    return p;
  }

  static std::string contents(const QString& p) {
    QFile file(p);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
  }

  // The beginning every "Cannot open/create file" message for this path shares.
  static std::string quoted(const char* verb, const QString& p) {
    // The path is made absolute and given native separators, as fileErrorMessage shows it; the
    // table below expects "record.txt" to appear as its full path under the current directory.
    return "Cannot "s + verb + " file \"" + QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath()).toStdString() +
           "\". ";
  }

  // Runs f and returns the FileError's text. Any other exception escapes to gtest. A call that
  // throws nothing yields "no FileError", so an EXPECT_EQ against a message fails with a readable
  // difference.
  template <typename F>
  static std::string fileErrorOf(F&& f) {
    try {
      f();
    } catch (const FileError& e) {
      return e.what();
    }
    return "no FileError";
  }

  QTemporaryDir dir_;
};

TEST(FileErrorMessage, TrimsTheReasonAndShowsTheFullPath) {
  // Each reason loses its trailing line breaks, spaces and dots, so " ." leaves nothing and the
  // message ends at the period after the quoted path.
  const QString absolute = QDir::current().absoluteFilePath("record.txt");
  const std::string shown = QDir::toNativeSeparators(absolute).toStdString();
  const struct {
    FileOperation operation;
    QString path;
    QString reason;
    std::string expected;
  } table[] = {
      {FileOperation::Open, absolute, "No such file or directory",
       "Cannot open file \"" + shown + "\". No such file or directory"},
      {FileOperation::Open, "record.txt", "Access is denied.\r\n",
       "Cannot open file \"" + shown + "\". Access is denied"},
      {FileOperation::Create, absolute, "Disk full. . \n", "Cannot create file \"" + shown + "\". Disk full"},
      {FileOperation::Create, absolute, " .", "Cannot create file \"" + shown + "\"."},
  };
  for (const auto& row : table)
    EXPECT_EQ(fileErrorMessage(row.operation, row.path, row.reason), row.expected) << row.reason.toStdString();
}

TEST_F(FileTest, ReadsEveryByte) {
  std::string bytes;
  // Casting i*7 to char cycles through all 256 byte values, and 70000 bytes span more than one
  // read piece.
  for (int i = 0; i < 70000; ++i)  // longer than one read piece
    bytes += static_cast<char>(i * 7);
  EXPECT_EQ(readFileBytes(makeFile("all.bin", bytes), kEditorCapacity), bytes);
  EXPECT_EQ(readFileBytes(makeFile("empty.txt", ""), kEditorCapacity), "");
}

TEST_F(FileTest, MissingFileCannotBeOpened) {
  const QString missing = path("missing.txt");
  QFile probe(missing);
  ASSERT_FALSE(probe.open(QIODevice::ReadOnly));
  std::string reason = probe.errorString().toStdString();
  while (!reason.empty() && reason.back() == '.') reason.pop_back();  // Windows' texts end in one
  EXPECT_EQ(fileErrorOf([&] { readFileBytes(missing, kEditorCapacity); }), quoted("open", missing) + reason);
}

TEST_F(FileTest, DirectoryCannotBeOpened) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  const QString folder = path("folder");
  const std::string message = fileErrorOf([&] { readFileBytes(folder, kEditorCapacity); });
  const std::string prefix = quoted("open", folder);
  ASSERT_EQ(message.substr(0, prefix.size()), prefix) << message;
  EXPECT_GT(message.size(), prefix.size()) << "no reason given";
  // The reason's final dot is trimmed, so the message must not end with one.
  EXPECT_NE(message.back(), '.');
  EXPECT_THROW(loadEditorText(folder), FileError);
}

TEST_F(FileTest, CapacityIsCheckedAgainstFileAndEditorText) {
  // Capacity counts the converted editor text as well as the file. "a\nb\n" is 4 bytes, but each
  // LF becomes CRLF, giving 6, so a capacity of 5 fails and 6 fits. The two 0xE9 bytes become four
  // UTF-8 bytes, which is over 3.
  const struct {
    const char* name;
    std::string bytes;
    qint64 capacity;
    bool fits;
  } table[] = {
      {"exact", "0123456789", 10, true},
      {"one over", "0123456789", 9, false},
      {"breaks grow past capacity", "a\nb\n", 5, false},
      {"breaks fit", "a\nb\n", 6, true},
      {"windows-1252 grows as UTF-8", "\xE9\xE9", 3, false},
      {"empty", "", 0, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    const QString p = makeFile("capacity.txt", row.bytes);
    if (row.fits)
      EXPECT_NO_THROW(loadEditorText(p, row.capacity));
    else
      EXPECT_EQ(fileErrorOf([&] { loadEditorText(p, row.capacity); }), "Text exceeds memo capacity");
  }
  // readFileBytes checks only the raw size: ten bytes against a capacity of 9 fail with no
  // conversion involved.
  EXPECT_EQ(fileErrorOf([&] { readFileBytes(makeFile("big.txt", "0123456789"), 9); }), "Text exceeds memo capacity");
}

#ifdef Q_OS_LINUX
// /proc files report size 0 yet hold text: the capacity must hold while reading, not only
// against the size taken at open.
TEST(ReadFileBytes, FileWithoutSizeIsReadAndLimited) {
  ASSERT_EQ(QFileInfo("/proc/self/status").size(), 0);
  EXPECT_NE(readFileBytes("/proc/self/status", kEditorCapacity).find("Name:"), std::string::npos);
  EXPECT_THROW(readFileBytes("/proc/self/status", 10), FileError);
}
#endif

#ifndef Q_OS_WIN
// A FIFO or a device is refused before a byte is read: a FIFO's open would wait for a writer
// and block the window, a device could be read without end. Should the open wait after all,
// a writer comes after two seconds, so that the test fails rather than hangs.
TEST_F(FileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  const QString fifo = path("fifo.xml");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  std::atomic<bool> done{false};
  // Polls done every 10 ms for up to 200 rounds, about two seconds. Only if loadEditorText is
  // still waiting does the thread open the FIFO for writing without blocking, which releases a
  // blocked reader so the test fails on its message instead of hanging.
  std::thread rescuer([&] {
    for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done) return;
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  const std::string fifoMessage = fileErrorOf([&] { loadEditorText(fifo); });
  // Setting done before join makes the rescuer return at its next poll without touching the FIFO.
  done = true;
  rescuer.join();
  EXPECT_EQ(fifoMessage, quoted("open", fifo) + "Not a regular file");
  for (const char* device : {"/dev/null", "/dev/zero"}) {
    EXPECT_EQ(fileErrorOf([&] { readFileBytes(device, 1000); }), quoted("open", device) + "Not a regular file");
  }
}
#endif

TEST_F(FileTest, LoadEditorTextConverts) {
  const QString p = makeFile("latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\xE9");
  const EditorText text = loadEditorText(p);
  EXPECT_EQ(text.encoding, Encoding::Latin1);
  EXPECT_EQ(text.utf8, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n\u00E9");
}

TEST_F(FileTest, WritesExactlyTheBytes) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  bytes += "\r\n\n\r\0"s;
  const struct {
    const char* name;
    std::string bytes;
  } table[] = {{"every byte", bytes}, {"empty", ""}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    const QString p = path("new.bin");
    QFile::remove(p);
    writeFileBytes(p, row.bytes);
    EXPECT_EQ(contents(p), row.bytes);
  }
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"new.bin"}) << "temporary file left";
}

TEST_F(FileTest, ReplacingKeepsPermissions) {
  // Owner execute and other-read make the mode unusual, so a file recreated with default
  // permissions would not match before.
  const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther;
  // The old contents are longer than "new", so any leftover tail from an in-place overwrite would
  // show in contents().
  const QString p = makeFile("old.txt", "old contents that are longer");
  ASSERT_TRUE(QFile::setPermissions(p, permissions));
  const QFile::Permissions before = QFileInfo(p).permissions();

  writeFileBytes(p, "new");
  EXPECT_EQ(contents(p), "new");
  EXPECT_EQ(QFileInfo(p).permissions(), before);

  writeFileBytes(p, "");
  EXPECT_EQ(QFileInfo(p).size(), 0);
}

TEST_F(FileTest, UncreatablePathIsRefused) {
  // A folder in the way must be refused and left alone, not replaced.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  // The first path has a parent that does not exist; the second is an existing directory that
  // writeFileBytes must leave in place.
  for (const QString& p : {path("no such folder/record.txt"), path("folder")}) {
    const std::string message = fileErrorOf([&] { writeFileBytes(p, "x"); });
    const std::string prefix = quoted("create", p);
    ASSERT_EQ(message.substr(0, prefix.size()), prefix) << message;
    EXPECT_GT(message.size(), prefix.size()) << "no reason given";
  }
  EXPECT_TRUE(QFileInfo(path("folder")).isDir());
}

#ifdef Q_OS_LINUX
// A file-size limit stands in for a full disk: the write past it fails with the system's
// reason, which the message names with the file; the old file stays whole.
TEST_F(FileTest, AFailedWriteNamesTheFileAndTheReason) {
  const QString target = makeFile("old.xml", "<old/>");
  // Past RLIMIT_FSIZE the kernel raises SIGXFSZ, which would end the process. With it ignored, the
  // write fails instead with "File too large".
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string message = fileErrorOf([&] { writeFileBytes(target, std::string(20000, 'n')); });
  // The limit is restored before the expectations, so a failure here does not leave later tests
  // limited.
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(message, quoted("write", target) + "File too large");
  EXPECT_EQ(contents(target), "<old/>");
  // Only old.xml remains, so nothing written beside it outlives the failed write.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList({"old.xml"}));
}
#endif

// A device that takes at most `perCall` bytes a write and, once `limit` bytes are in, answers
// every write with `whenFull` (-1 for an error, 0 for a write that took nothing).
class LimitedDevice : public QIODevice {
 public:
  LimitedDevice(qint64 perCall, qint64 limit, qint64 whenFull = -1)
      : perCall_(perCall), limit_(limit), whenFull_(whenFull) {
    // Unbuffered, so each write reaches writeData directly and writeAll sees the per-call limit.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  std::string written;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    // n is the smallest of the request, perCall_ and the room left. For example, with a limit of
    // 10, 9 bytes written and a request of 16, n is 1.
    const qint64 n = std::min({size, perCall_, limit_ - qint64(written.size())});
    // Once the device is full, it answers with whenFull_: -1 as an error or 0 as a write that took
    // nothing. The test below requires both to end in a FileError.
    if (n <= 0) return whenFull_;
    written.append(data, std::size_t(n));
    return n;
  }

 private:
  qint64 perCall_;
  qint64 limit_;
  qint64 whenFull_;
};

TEST(WriteAll, FinishesShortWritesAndReportsFailure) {
  const std::string bytes = "0123456789abcdef";
  // With 3 bytes per call, 16 bytes arrive in six calls (3,3,3,3,3,1), so writeAll has to keep
  // looping until every byte is in.
  LimitedDevice trickle(3, 1000);
  writeAll(trickle, bytes);
  EXPECT_EQ(trickle.written, bytes);

  for (const qint64 whenFull : {qint64(-1), qint64(0)}) {
    SCOPED_TRACE(whenFull);
    // With a limit of 10, the first call takes 10 of the 16 bytes, and the next call gets
    // whenFull.
    LimitedDevice full(100, 10, whenFull);
    try {
      writeAll(full, bytes);
      ADD_FAILURE() << "short write accepted";
    } catch (const FileError& e) {
      EXPECT_STREQ(e.what(), "Stream write error");
    }
  }
}

}  // namespace
