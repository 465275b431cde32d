#include "files/recordfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

using tarq::files::recordFilesBelow;

class RecordFolderTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  void makeFile(const QString& relative) {
    const QString path = dir_.filePath(relative);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Label/>");
  }
  // The records found, each below the folder.
  QStringList found() const {
    QStringList names;
    for (const QString& path : recordFilesBelow(dir_.path())) {
      EXPECT_TRUE(path.startsWith(dir_.path() + '/')) << path.toStdString();
      names << path.mid(dir_.path().size() + 1);
    }
    return names;
  }

  QTemporaryDir dir_;
};

TEST_F(RecordFolderTest, RecordsBelowTheFolderInByteOrderOfTheirPaths) {
  for (const char* name : {"b.xml", "a.xml", "sub/z.xml", "sub/deeper/c.xml", "x y.xml", "caf\u00e9.xml", "Upper.XML",
                           "notes.txt", "xml", "a.xml.bak", ".hidden.xml"})
    makeFile(QString::fromUtf8(name));
  QStringList expected{".hidden.xml",      "Upper.XML", "a.xml",  "b.xml", QString::fromUtf8("caf\u00e9.xml"),
                       "sub/deeper/c.xml", "sub/z.xml", "x y.xml"};
#ifndef Q_OS_WIN
  // Where names differ by case alone (not on Windows, where they are one name).
  makeFile("B.xml");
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
  ASSERT_TRUE(QFile::link(dir_.path(), dir_.filePath("real/loop")));
  EXPECT_EQ(found(), QStringList{"real/a.xml"});
}

TEST_F(RecordFolderTest, AFolderWithoutRecordsOrThatIsMissingGivesNone) {
  makeFile("notes.txt");
  EXPECT_TRUE(recordFilesBelow(dir_.path()).empty());
  EXPECT_TRUE(recordFilesBelow(dir_.filePath("missing")).empty());
}

}  // namespace
