// The window program's command line: files and folders, and a word after "--" is a file name,
// never an option of the program's or of Qt's.

#include <QTest>

#include <vector>

#include "app/commandline.h"
#include "files/commandline.h"
#include "files/filenames.h"

namespace {

// argv as main gets it, from the words given.
struct Argv {
  // Each word is copied into words_, and pointers_ then points into those copies' own buffers,
  // with a closing null as main's argv has; the pointers stay good only while this Argv lives and
  // words_ is left unchanged.
  explicit Argv(const QList<QByteArray>& words) : words_(words) {
    for (QByteArray& w : words_) pointers_.push_back(w.data());
    pointers_.push_back(nullptr);
  }
  // The closing null is not counted, so argc is the number of words, as main gets it.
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
  // forQt is how many leading words Qt's application is given: the program name and every word
  // before the first "--", never the "--" itself. Example: {"tarq-label-parser", "-reverse", "--",
  // "--"} gives 2, and the second "--" is left as a file name.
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

  // The rows show that "-" alone is a file, that an unknown option is an error even after a file,
  // and that an error leaves no files. Otherwise the files are the words before "--" followed by
  // those after it.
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

  // Only the options are checked against the program's own; every name after "--" is a file
  // whatever it looks like, as the "--help" row shows.
  void theWordsLeftAreTheFilesInTheirOrder() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, fileNames);
    QFETCH(QStringList, files);
    QFETCH(QString, error);
    const tarq::app::WindowArguments arguments = tarq::app::readWindowArguments(options, fileNames);
    QCOMPARE(arguments.files, files);
    QCOMPARE(arguments.error, error);
  }

  // The rows past ASCII that are not valid UTF-8 are shown with each such byte as \xHH, for
  // example "a\xC3" as "a\\xC3". They are left out on Windows.
  void aFileNameKeepsItsBytesAndIsShownEscaped_data() {
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("a.xml") << "a.xml";
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9.xml") << QString::fromUtf8("caf\xC3\xA9.xml");
    QTest::newRow("UTF-8 beyond the BMP")
        << QByteArray("\xF0\x9F\x98\x80.xml") << QString::fromUtf8("\xF0\x9F\x98\x80.xml");
#ifndef _WIN32  // Windows hands the program UTF-8 it made itself
    QTest::newRow("Latin-1") << QByteArray("/tmp/caf\xE9.xml") << "/tmp/caf\\xE9.xml";
    QTest::newRow("a UTF-8 sequence cut short") << QByteArray("a\xC3") << "a\\xC3";
    QTest::newRow("a surrogate's UTF-8") << QByteArray("\xED\xB3\xA9") << "\\xED\\xB3\\xA9";
    QTest::newRow("every byte past ASCII") << QByteArray("\x80\xFF") << "\\x80\\xFF";
#endif
  }

  void aFileNameKeepsItsBytesAndIsShownEscaped() {
    // Each front end reads its file names through fileNameOfArgument and opens them by
    // nativeFileName: the bytes must come back as they were.
    QFETCH(QByteArray, argument);
    QFETCH(QString, shown);
    // The QString holds the argument's bytes in a form that nativeFileName turns back into exactly
    // the same bytes.
    const QString name = tarq::files::fileNameOfArgument(argument.constData());
    QCOMPARE(tarq::files::nativeFileName(name), argument);
    QCOMPARE(tarq::files::shownFileName(name), shown);
    // carriesRawBytes is true exactly for the rows whose shown form differs from the argument read
    // as UTF-8, which are the escaped ones.
    QCOMPARE(tarq::files::carriesRawBytes(name), shown != QString::fromUtf8(argument));
  }

  // After "--", "--help" and "--version" are file names, so no information option is found and -1
  // comes back.
  void informationOptionsAreNotLookedForAfterTheEndOfOptions() {
    Argv args({"tarq-label-parser", "--", "--help", "--version"});
    QCOMPARE(tarq::app::answerInformationOption(args.argc(), args.argv()), -1);
  }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
