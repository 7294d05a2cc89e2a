#pragma once
// What the price readers and their workers need of the read dialog: whether
// it is shown, a status line (which also steps its progress bar), the setup
// of that progress bar, and the row step of a finished code. The dialog
// implements TWebProgress and registers itself; the readers never touch it
// directly.
//
// A reader on a worker thread must not call a widget: its status lines are
// posted to the main thread and reach the dialog there, in order, as long
// as the dialog lives. On the main thread they are delivered at once.

#include <QObject>
#include <QString>
#include <atomic>

struct TGetKB;

class TWebProgress : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The dialog sets this as it is shown and hidden; any thread reads it.
  std::atomic<bool> Shown{false};

  // Shows Text as the status line and steps the progress bar. Always called
  // on the main thread.
  virtual void StepText(const QString& Text) = 0;
  // Sets up the progress bar of a single code's read: range 0 .. Max, step
  // 1, position 0, shown. Always called on the main thread.
  virtual void ProgressSetup(int /*Max*/) {}
  // A worker finished the code of Summary: its row is marked and the
  // dialog's count steps. Called on the main thread inside the worker's
  // blocking call, so Summary stays valid only during the call.
  virtual void StepIt(const TGetKB& /*Summary*/) {}
  // A group worker finished the group of Summary (the same way).
  virtual void StepItGrp(const TGetKB& /*Summary*/) {}
};

// Registers the dialog (main thread; nullptr clears). The registration ends
// by itself when the dialog is destroyed.
void SetWebProgress(TWebProgress* Progress);
// True when a dialog is registered and shown.
bool WebProgressShown();
// Delivers Text to the registered dialog: directly on the main thread,
// queued from any other. Nothing happens when none is registered.
void PostWebStatus(const QString& Text);
// Delivers a progress-bar setup the same way.
void PostWebProgressSetup(int Max);
// The row step of a finished code; main thread only (a worker reaches it
// through its blocking call). Nothing happens when no dialog is registered.
void WebProgressStepIt(const TGetKB& Summary);
// The same for a finished group index.
void WebProgressStepItGrp(const TGetKB& Summary);
