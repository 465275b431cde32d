// The window program's command line: files and folders, and a word after "--" is a file name,
// never an option of the program's or of Qt's.

#include <QTest>

#include <vector>

#include "app/commandline.h"

namespace {

// argv as main gets it, from the words given.
struct Argv {
  explicit Argv(const QList<QByteArray>& words) : words_(words) {
    for (QByteArray& w : words_) pointers_.push_back(w.data());
    pointers_.push_back(nullptr);
  }
  int argc() const { return int(words_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  QList<QByteArray> words_;
  std::vector<char*> pointers_;
};

}  // namespace

class TestCommandLine : public QObject {
  Q_OBJECT

 private slots:
  void qtIsGivenOnlyTheWordsBeforeTheEndOfOptions_data() {
    QTest::addColumn<QList<QByteArray>>("words");
    QTest::addColumn<int>("forQt");
    QTest::newRow("the program alone") << QList<QByteArray>{"tarq-label-parser"} << 1;
    QTest::newRow("a file") << QList<QByteArray>{"tarq-label-parser", "a.xml"} << 2;
    QTest::newRow("Qt's option, then a file")
        << QList<QByteArray>{"tarq-label-parser", "-style", "fusion", "a.xml"} << 4;
    QTest::newRow("a file named as Qt's option") << QList<QByteArray>{"tarq-label-parser", "--", "-style"} << 1;
    QTest::newRow("a second \"--\" is a file name")
        << QList<QByteArray>{"tarq-label-parser", "-reverse", "--", "--"} << 2;
  }

  void qtIsGivenOnlyTheWordsBeforeTheEndOfOptions() {
    QFETCH(QList<QByteArray>, words);
    QFETCH(int, forQt);
    Argv args(words);
    QCOMPARE(tarq::app::wordsBeforeFileNames(args.argc(), args.argv()), forQt);
  }

  void theWordsLeftAreTheFilesInTheirOrder_data() {
    QTest::addColumn<QStringList>("options");    // before "--", once Qt took its own
    QTest::addColumn<QStringList>("fileNames");  // after "--"
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error");
    QTest::newRow("none") << QStringList() << QStringList() << QStringList() << "";
    QTest::newRow("a file") << QStringList{"a.xml"} << QStringList() << QStringList{"a.xml"} << "";
    QTest::newRow("\"-\" alone is a file") << QStringList{"-"} << QStringList() << QStringList{"-"} << "";
    QTest::newRow("after \"--\"") << QStringList() << QStringList{"-x.xml"} << QStringList{"-x.xml"} << "";
    QTest::newRow("--help after \"--\"") << QStringList() << QStringList{"--help"} << QStringList{"--help"} << "";
    QTest::newRow("unknown option") << QStringList{"-x"} << QStringList() << QStringList() << "unknown option \"-x\"";
    QTest::newRow("unknown long option after a file")
        << QStringList{"a.xml", "--open"} << QStringList() << QStringList() << "unknown option \"--open\"";
    QTest::newRow("two files, as given") << QStringList{"b.xml", "a.xml"} << QStringList()
                                         << QStringList{"b.xml", "a.xml"} << "";
    QTest::newRow("a folder and a file") << QStringList{"records"} << QStringList{"c.xml"}
                                         << QStringList{"records", "c.xml"} << "";
  }

  void theWordsLeftAreTheFilesInTheirOrder() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, fileNames);
    QFETCH(QStringList, files);
    QFETCH(QString, error);
    const tarq::app::WindowArguments arguments = tarq::app::readWindowArguments(options, fileNames);
    QCOMPARE(arguments.files, files);
    QCOMPARE(arguments.error, error);
  }

  void informationOptionsAreNotLookedForAfterTheEndOfOptions() {
    Argv args({"tarq-label-parser", "--", "--help", "--version"});
    QCOMPARE(tarq::app::answerInformationOption(args.argc(), args.argv()), -1);
  }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
