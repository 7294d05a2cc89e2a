/*
 * Carries process signals to the main thread through a pipe: the handler writes a byte, the
 * notifier wakes the event loop, and its slot empties the pipe and emits the Qt signal. The pipe
 * is global because a signal handler is given no object.
 */
#include "app/program/ShutdownSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <array>

namespace {

// The handler only writes a byte into this pipe (all a signal handler may
// safely do); the main thread reads it through a socket notifier.
int gPipe[2] = {-1, -1};
constexpr std::array<int, 3> Handled = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int) {
  // The interrupted code may be about to read errno, which write can change.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

TShutdownSignals::TShutdownSignals(QObject* parent) : QObject(parent) {
  // Non-blocking, so a full pipe cannot hang the handler and the reading loop ends when the pipe
  // is empty. Without a pipe no handler is installed.
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  Notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
  connect(Notifier_, &QSocketNotifier::activated, this, [this] {
    char buf[16];
    while (::read(gPipe[0], buf, sizeof buf) > 0) {
    }
    TerminateWasRequested_ = true;
    emit TerminateRequested();
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : Handled) ::sigaction(sig, &sa, nullptr);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { emit SessionSaveRequested(); });
}

TShutdownSignals::~TShutdownSignals() {
  // The handlers go first, so none writes to a closed pipe.
  for (int sig : Handled) ::signal(sig, SIG_DFL);
  delete Notifier_;
  for (int& fd : gPipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void ExitAfterDialogs(int code) {
  QTimer::singleShot(100, QCoreApplication::instance(), [code] {
    if (QApplication::activeModalWidget())
      ExitAfterDialogs(code);
    else
      QCoreApplication::exit(code);
  });
}
