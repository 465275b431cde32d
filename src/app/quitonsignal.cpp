#include "app/quitonsignal.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a descriptor: the event loop reads the other end.
int wakeUp[2] = {-1, -1};

void onSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeUp[0], &byte, 1);
  errno = saved;
}

}  // namespace

void tarq::app::quitOnTerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, wakeUp) != 0) return;
  for (int fd : wakeUp) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // A handler must never wait: once the event loop has bytes enough to wake up, more signals
  // before it reads them are dropped, not queued behind a full buffer.
  ::fcntl(wakeUp[0], F_SETFL, ::fcntl(wakeUp[0], F_GETFL) | O_NONBLOCK);
  auto* notifier = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeUp[1], &byte, 1);
    // Each window is asked once. QApplication::quit() would ask them all again, so a window
    // that stays (its edited text kept) is left alone, and only one that closed ends the loop.
    QApplication::closeAllWindows();
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::none_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); }))
      QApplication::exit(0);
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

#else

// Windows ends a window program through its window messages, which Qt handles already.
void tarq::app::quitOnTerminationSignals() {}

#endif
