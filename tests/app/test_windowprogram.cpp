// The window program as a process: it ends cleanly when the system asks it to.

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// Whether the process has a handler of its own for the signal yet (Linux's /proc).
bool catches(qint64 pid, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1u;
  }
  return false;
}

}  // namespace

class TestWindowProgram : public QObject {
  Q_OBJECT

 private slots:
  void quitsCleanlyWhenAskedToEnd_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (session end, kill)") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C in its terminal)") << int(SIGINT);
#ifdef SIGHUP
    QTest::newRow("SIGHUP (its terminal closed)") << int(SIGHUP);
#endif
  }

  void quitsCleanlyWhenAskedToEnd() {
#ifndef Q_OS_LINUX
    QSKIP("Knowing when the program is ready to be asked reads Linux's /proc");
#else
    QFETCH(int, signal);
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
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
