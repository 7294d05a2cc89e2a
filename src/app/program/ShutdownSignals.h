#pragma once
// The system's requests to end the program, turned into one Qt signal on the
// main thread: SIGTERM (logout, shutdown, kill), SIGINT (Ctrl+C in a
// terminal) and SIGHUP (the terminal closed). The desktop session's end
// (its request to save) comes as a second signal. The main window answers
// both like the user's close: everything is saved first.

#include <QObject>

class QSocketNotifier;

class TShutdownSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers; only one object may exist at a time.
  explicit TShutdownSignals(QObject* parent = nullptr);
  // Restores the system's default handlers.
  ~TShutdownSignals() override;

  // A request arrived already (before anything was connected: a nested event
  // loop during the start-up can deliver it that early).
  bool TerminateWasRequested() const { return TerminateWasRequested_; }

 signals:
  // SIGTERM, SIGINT or SIGHUP arrived.
  void TerminateRequested();
  // The desktop session is about to end and asks the program to save.
  void SessionSaveRequested();

 private:
  QSocketNotifier* Notifier_ = nullptr;
  bool TerminateWasRequested_ = false;
};

// Ends the event loops with Code once no modal dialog is open, so that the
// stop box of a failed start stays until the user has read it.
void ExitAfterDialogs(int code);
