#pragma once
// The application object whose event delivery catches what escapes an event
// handler, a slot called by a queued connection or a timer: such an
// exception would otherwise unwind through Qt's event loop and end the
// program. The main thread hands it to the exception handler (by default the
// application's AppEventException); another thread's event loop only logs
// it.

#include <QApplication>
#include <exception>
#include <functional>

// Delivers one event through Deliver; an exception that escapes it goes to
// the handler and the event counts as handled (false). Out of memory is
// handed on as the system's out-of-memory text, anything that is no
// std::exception as an unknown exception.
bool DeliverGuarded(QObject* receiver, const std::function<bool()>& deliver);

// The handler of escaped exceptions; an empty function restores the default.
using TAppExceptionHandler = std::function<void(QObject* receiver, const std::exception& e)>;
void SetAppExceptionHandler(TAppExceptionHandler handler);

class TGuardedApplication : public QApplication {
 public:
  TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};
