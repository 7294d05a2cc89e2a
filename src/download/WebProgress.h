#pragma once
// What the price readers need of the read dialog: whether it is shown, and
// a status line (which also steps its progress bar). The dialog implements
// TWebProgress and registers itself; the readers never touch it directly.
//
// A reader on a worker thread must not call a widget: its status lines are
// posted to the main thread and reach the dialog there, in order, as long
// as the dialog lives. On the main thread they are delivered at once.

#include <QObject>
#include <QString>
#include <atomic>

class TWebProgress : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The dialog sets this as it is shown and hidden; any thread reads it.
  std::atomic<bool> Shown{false};

  // Shows Text as the status line and steps the progress bar. Always called
  // on the main thread.
  virtual void StepText(const QString& Text) = 0;
};

// Registers the dialog (main thread; nullptr clears). The registration ends
// by itself when the dialog is destroyed.
void SetWebProgress(TWebProgress* Progress);
// True when a dialog is registered and shown.
bool WebProgressShown();
// Delivers Text to the registered dialog: directly on the main thread,
// queued from any other. Nothing happens when none is registered.
void PostWebStatus(const QString& Text);
