// Termination signals reach the event loop through a socket the handler writes to.

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>

#include <unistd.h>

#include "app/quitonsignal.h"

namespace {

// A window that counts the times it is asked to close, and stays while `stays` (as the main
// window does when its edited text is kept).
class CountingWindow : public QWidget {
 public:
  bool stays = true;
  int asked = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++asked;
    event->setAccepted(!stays);
  }
};

}  // namespace

class TestQuitOnSignal : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tarq::app::quitOnTerminationSignals(); }

  // One signal, one question: a window that stays is not asked again, and the loop goes on.
  // A window that closes ends the loop, with status 0.
  void oneSignalAsksEachWindowOnce_data() {
    QTest::addColumn<bool>("stays");
    QTest::newRow("the window stays") << true;
    QTest::newRow("the window closes") << false;
  }

  void oneSignalAsksEachWindowOnce() {
    QFETCH(bool, stays);
    CountingWindow window;
    window.stays = stays;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool endedBySignal = true;
    QTimer::singleShot(0, qApp, [] { std::raise(SIGTERM); });
    // Once asked, whatever the loop holds for it then (a second question, the quit) is run
    // before the loop is ended here.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, qApp, [&] {
      endedBySignal = false;
      QCoreApplication::exit(3);
    });
    deadline.start(30000);
    QTimer settled;
    connect(&settled, &QTimer::timeout, qApp, [&] {
      if (window.asked == 0) return;
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      endedBySignal = false;
      QCoreApplication::exit(4);
    });
    settled.start(50);
    const int status = QApplication::exec();
    QCOMPARE(window.asked, 1);
    QCOMPARE(window.isVisible(), stays);
    QCOMPARE(endedBySignal, !stays);
    QCOMPARE(status, stays ? 4 : 0);
  }

  // Far more signals than the socket holds bytes arrive before the event loop reads one: a
  // handler that waited for room would hang here for ever.
  void aFloodOfSignalsNeverBlocksTheHandler() {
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
