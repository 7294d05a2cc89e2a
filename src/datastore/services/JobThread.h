#pragma once
// The base of every worker thread of a long job (price, quote and
// minute-bar reads, screening, the optimiser's minute scan).
//
// A worker is created on the main thread by its job's starter and takes the
// job's copy of the settings (TJobSettings), which it reads instead of the
// settings globals. Creating it counts it into the main window's job status
// (IncJobCount); it counts itself out (DecJobCount) exactly once: when its
// work ends, also by an exception (reported to the error log), or when it is
// deleted without ever having been started. A second job can therefore
// never find a counter that is stuck above 0 or driven below it.
//
// Work runs on the worker's own thread. It checks StopRequested between two
// codes (the job's cancel request JobCancelled, or the worker's own stop
// request Terminate) and calls StepIt for each finished code. Everything
// that reaches the main window goes through Synchronize.

#include <QString>
#include <atomic>

#include "datastore/services/JobSettings.h"
#include "platform/Thread.h"

class TJobThread : public TThread {
 public:
  // On the main thread. Settings must not be null.
  explicit TJobThread(TJobSettingsPtr settings);
  // Counts out a worker that never started; a started one must have
  // finished (WaitFor) before it is deleted.
  ~TJobThread() override;

  const TJobSettings& Settings() const { return *Settings_; }
  const TJobSettingsPtr& SettingsPtr() const { return Settings_; }

  // The job was cancelled or this worker was asked to stop.
  bool StopRequested() const;
  // Whether the worker has counted itself out.
  bool CountedOut() const { return CountedOut_; }

 protected:
  // The work of the thread, between its count-in and its count-out.
  virtual void Work() = 0;
  // The routine name under which an exception of Work is reported.
  virtual QString ErrorRoutine() const { return QStringLiteral("TJobThread.Execute"); }
  // One code finished: the job status steps (synchronised).
  void StepIt();

 private:
  void Execute() final;
  void CountOut();

  TJobSettingsPtr Settings_;
  std::atomic<bool> CountedOut_{false};
};
