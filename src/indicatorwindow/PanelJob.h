#pragma once
// A long computation of the indicator panel (a result list, the automatic
// search) run as a job of the program's job status: refused while another
// job runs, its progress and remaining time in the main window's status
// bar, stopped by the cancel button or Esc. While it runs the calling
// thread keeps the windows painting (Poll); mouse, wheel and key input is
// dropped meanwhile, not queued to run once the job ends, except on the
// cancel button.

#include <QString>
#include <cstdint>
#include <memory>

#include "signals/CandidatePool.h"

// The job kind of the indicator panel's computations.
inline constexpr int PanelJobKind = 11;

class TPanelJob {
 public:
  // Starts a job of ACount steps; not started (the busy warning naming
  // AName shown) while another job runs.
  TPanelJob(const QString& AName, int64_t ACount);
  ~TPanelJob();
  TPanelJob(const TPanelJob&) = delete;
  TPanelJob& operator=(const TPanelJob&) = delete;

  bool Started() const { return Started_; }
  // Processes pending events; true once the job was cancelled.
  bool Poll();
  // ADone steps of the count are finished.
  void Progress(int64_t ADone);
  // Poll and Progress as the pooled searches call them.
  TCandidatePoolHooks Hooks();

  // A panel job runs now (on this thread's event loop).
  static bool Running();

 private:
  class TInputFilter;
  bool Started_ = false;
  int64_t Done_ = 0;
  std::unique_ptr<TInputFilter> Filter_;
};
