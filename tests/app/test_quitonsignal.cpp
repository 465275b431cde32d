// Termination signals reach the event loop through a socket the handler writes to.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <unistd.h>

#include "app/quitonsignal.h"

class TestQuitOnSignal : public QObject {
  Q_OBJECT

 private slots:
  // Far more signals than the socket holds bytes arrive before the event loop reads one: a
  // handler that waited for room would hang here for ever.
  void aFloodOfSignalsNeverBlocksTheHandler() {
    tarq::app::quitOnTerminationSignals();
    ::alarm(60);  // a hang ends the test as a failure
    for (int i = 0; i < 100000; ++i) std::raise(SIGTERM);
    ::alarm(0);
    bool quitBySignal = true;
    QTimer::singleShot(30000, qApp, [&] {
      quitBySignal = false;
      QApplication::quit();
    });
    QApplication::exec();
    QVERIFY(quitBySignal);
  }
};

QTEST_MAIN(TestQuitOnSignal)
#include "test_quitonsignal.moc"
