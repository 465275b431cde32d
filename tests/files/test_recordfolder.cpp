/*
 * Tests recordFilesBelow, which returns full paths of the record files under a folder. Each test
 * gets a temporary folder and writes small files into it at relative paths. found() turns the
 * listed paths back into names relative to that folder, checking on the way that each path lies
 * below it. The tests expect only names ending in .xml in any letter case, hidden ones included,
 * listed in byte order. They also expect links not to be followed, names that are not UTF-8 and
 * FIFOs to be listed, and no records for an empty or missing folder.
 */
#include "files/recordfolder.h"

#include "files/fileio.h"
#include "files/filenames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

using tarq::files::recordFilesBelow;

class RecordFolderTest : public testing::Test {
 protected:
  // The ASSERT stops the test before any file is written when the temporary folder could not be
  // made.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  void makeFile(const QString& relative) {
    const QString path = dir_.filePath(relative);
    // mkpath makes any missing parent folders, such as sub/deeper for "sub/deeper/c.xml". An
    // ASSERT in a void helper returns only from the helper, not from the test.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Label/>");
  }
  // The records found, each below the folder.
  QStringList found() const {
    QStringList names;
    for (const QString& path : recordFilesBelow(dir_.path())) {
      // Drops the folder and its slash, so "<folder>/sub/z.xml" becomes "sub/z.xml".
      EXPECT_TRUE(path.startsWith(dir_.path() + '/')) << path.toStdString();
      names << path.mid(dir_.path().size() + 1);
    }
    return names;
  }

  QTemporaryDir dir_;
};

TEST_F(RecordFolderTest, RecordsBelowTheFolderInByteOrderOfTheirPaths) {
  // The files are made out of order, mixed with names that must not be listed: "notes.txt", a bare
  // "xml" and "a.xml.bak".
  for (const char* name : {"b.xml", "a.xml", "sub/z.xml", "sub/deeper/c.xml", "x y.xml", "caf\u00e9.xml", "Upper.XML",
                           "notes.txt", "xml", "a.xml.bak", ".hidden.xml"})
    makeFile(QString::fromUtf8(name));
  // Byte order puts '.' before upper case and upper case before lower case, so ".hidden.xml" leads
  // and "Upper.XML" precedes "a.xml". "sub/deeper/c.xml" precedes "sub/z.xml" because 'd' < 'z'.
  QStringList expected{".hidden.xml",      "Upper.XML", "a.xml",  "b.xml", QString::fromUtf8("caf\u00e9.xml"),
                       "sub/deeper/c.xml", "sub/z.xml", "x y.xml"};
#ifndef Q_OS_WIN
  // Where names differ by case alone (not on Windows, where they are one name).
  makeFile("B.xml");
  // Index 1 places "B.xml" after ".hidden.xml" and before "Upper.XML", since 'B' < 'U'.
  expected.insert(1, "B.xml");
#endif
  EXPECT_EQ(found(), expected);
}

TEST_F(RecordFolderTest, LinksAreNotFollowed) {
#ifdef Q_OS_WIN
  GTEST_SKIP() << "QFile::link makes shortcut files on Windows, not links";
#endif
  makeFile("real/a.xml");
  ASSERT_TRUE(QFile::link(dir_.filePath("real/a.xml"), dir_.filePath("link.xml")));
  ASSERT_TRUE(QFile::link(dir_.filePath("real"), dir_.filePath("linked-folder")));
  // "real/loop" points back at the top folder, so a walk that followed links would never end. None
  // of the three links is expected in the list.
  ASSERT_TRUE(QFile::link(dir_.path(), dir_.filePath("real/loop")));
  EXPECT_EQ(found(), QStringList{"real/a.xml"});
}

#ifndef Q_OS_WIN
// A name that is not UTF-8 is found with its bytes as they are, so the file opens by the path
// given; and a FIFO named as a record is listed, for its read to say what it is.
TEST_F(RecordFolderTest, NamesThatAreNotUtf8AndSpecialFilesAreListed) {
  // The folder's path as file system bytes, so the raw names below can be appended to it.
  const QByteArray folder = QFile::encodeName(dir_.path());
  for (const char* name : {"/caf\xE9.xml", "/sub/\xFF\xFE.XML", "/ok.xml"}) {
    const QByteArray path = folder + name;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QFile::decodeName(path)).path()));
    // fopen on raw bytes makes files whose names are not valid UTF-8, which a QString path could
    // not express.
    std::FILE* file = std::fopen(path.constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("<Label/>", file);
    std::fclose(file);
  }
  // A named pipe whose name ends in .xml, expected in the list like any record.
  ASSERT_EQ(::mkfifo((folder + "/pipe.xml").constData(), 0600), 0);
  const std::vector<QString> paths = recordFilesBelow(dir_.path());
  std::vector<QByteArray> bytes;
  // Each listed path is turned back into bytes, to compare with the bytes the files were made
  // with.
  for (const QString& path : paths) bytes.push_back(tarq::files::nativeFileName(path));
  const std::vector<QByteArray> expected{folder + "/caf\xE9.xml", folder + "/ok.xml", folder + "/pipe.xml",
                                         folder + "/sub/\xFF\xFE.XML"};
  EXPECT_EQ(bytes, expected);
  // Reading the first path shows that the listed name reaches the file made under its raw bytes.
  EXPECT_EQ(tarq::files::readFileBytes(paths[0], 100), "<Label/>");
}
#endif

TEST_F(RecordFolderTest, AFolderWithoutRecordsOrThatIsMissingGivesNone) {
  makeFile("notes.txt");
  // A folder holding only a non-record gives an empty list.
  EXPECT_TRUE(recordFilesBelow(dir_.path()).empty());
  // A folder that does not exist also gives an empty list rather than an error.
  EXPECT_TRUE(recordFilesBelow(dir_.filePath("missing")).empty());
}

}  // namespace
