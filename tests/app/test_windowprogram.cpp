// The window program as a process: it ends cleanly when the system asks it to, and a command
// line it cannot take is a usage error, with no window.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Whether the process has a handler of its own for the signal yet (Linux's /proc).
bool catches(qint64 pid, int signal) {
  // SigCgt is a hexadecimal mask in which bit signal - 1 is set once the process catches that
  // signal, so SIGTERM (15) is bit 14. A status that cannot be opened, or has no such line, counts
  // as not caught.
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1u;
  }
  return false;
}

}  // namespace

// settings_ is the configuration folder for every program started here, so a run neither reads nor
// changes the user's own settings.
class TestWindowProgram : public QObject {
  Q_OBJECT

  QTemporaryDir settings_;

 private slots:
  void aCommandLineItCannotTakeIsAUsageError_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::newRow("unknown option") << QStringList{"-x"} << "unknown option \"-x\"";
    QTest::newRow("unknown option after two files")
        << QStringList{"a.xml", "b.xml", "--open"} << "unknown option \"--open\"";
  }

  // The offscreen platform lets the program start with no display. A refused command line must end
  // with status 2, a usage line on standard error and nothing on standard output.
  void aCommandLineItCannotTakeIsAUsageError() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", settings_.path());  // never the user's settings
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral(TARQ_LABEL_PARSER), arguments);
    QVERIFY(window.waitForFinished(30000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 2);
    const QString errors = QString::fromLocal8Bit(window.readAllStandardError());
    QVERIFY2(errors.contains("tarq-label-parser: " + problem + "\nTry \"tarq-label-parser --help\""),
             qPrintable(errors));
    QCOMPARE(window.readAllStandardOutput(), QByteArray());
  }

  void quitsCleanlyWhenAskedToEnd_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (session end, kill)") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C in its terminal)") << int(SIGINT);
#ifdef SIGHUP
    QTest::newRow("SIGHUP (its terminal closed)") << int(SIGHUP);
#endif
  }

  // The signal is sent only once the program has a handler for it. Sent earlier, the default
  // action would end the process, and the normal exit with status 0 would not be shown.
  void quitsCleanlyWhenAskedToEnd() {
#ifndef Q_OS_LINUX
    QSKIP("Knowing when the program is ready to be asked reads Linux's /proc");
#else
    QFETCH(int, signal);
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", settings_.path());  // never the user's settings
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral(TARQ_LABEL_PARSER), {});
    QVERIFY(window.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(catches(window.processId(), signal), 30000);
    QCOMPARE(::kill(pid_t(window.processId()), signal), 0);
    QVERIFY(window.waitForFinished(30000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);
#endif
  }
};

QTEST_GUILESS_MAIN(TestWindowProgram)
#include "test_windowprogram.moc"
