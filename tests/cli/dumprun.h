#pragma once

// A folder of the test's own in which the real tarq-label-dump runs, so that relative names
// are what it is given.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "dumpoutput.h"

namespace tarq::dumptest {

class DumpRun : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // A file at a path relative to the folder, its folders made as needed.
  void makeFile(const QString& path, const std::string& bytes) const {
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QFileInfo(dir_.filePath(path)).path()));
    writeFile(dir_.filePath(path), bytes);
  }
  void makeFolder(const QString& path) const { ASSERT_TRUE(QDir(dir_.path()).mkpath(path)); }

  std::string absolutePath(const QString& name) const {
    return QDir::toNativeSeparators(QFileInfo(dir_.filePath(name)).absoluteFilePath()).toStdString();
  }

  // `input`: written to standard input; none: the null device. `outputFile`: where standard
  // output goes; none: read back.
  Outcome run(const QStringList& arguments, const std::optional<std::string>& input = std::nullopt,
              const std::optional<QString>& outputFile = std::nullopt) const {
    const Outcome r = runProgram({.program = QStringLiteral(TARQ_LABEL_DUMP),
                                  .arguments = arguments,
                                  .directory = dir_.path(),
                                  .input = input,
                                  .outputFile = outputFile});
    if (r.finished && !r.normalExit) ADD_FAILURE() << "the program did not exit normally";
    return r;
  }

  QTemporaryDir dir_;
};

}  // namespace tarq::dumptest
