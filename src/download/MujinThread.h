#pragma once
// The writer of the daily archive's rows: one share of the read's rows,
// grouped by code and sorted by date within a code, merged code by code into
// the price files (TWebDmF::KabukasToCds) on a private module. See
// WebThread.h for what every read worker shares: the job's copy of the
// settings, the count-in and exactly one count-out, FreeOnTerminate.
//
// After each code it reports like TWebThread, in this order: the summary
// into the stock master (TResultsLink::AfterGetKB), the job's progress step
// (JobStepIt) and the read dialog's row step (TWebProgress::StepIt). It
// stops before its next code when the job is cancelled or it is asked to
// stop (StopRequested); the codes already written stay written.
//
// The margin read inside a merge may meet the Japanese quote site's read
// limit. The writer then waits for the site itself (the main thread's
// limit wait turns the event loop and is the main thread's): a pause that
// ends early on cancel, then a probe page, up to 240 times; once the site
// answers and the job goes on, the code's rows are merged again (the bars
// already written are kept, only the newest is rewritten) and the second
// summary is reported.

#include <QString>
#include <functional>
#include <memory>

#include "datastore/services/JobThread.h"
#include "download/DownloadRecords.h"

class TWebDmF;

class TMujinThread final : public TJobThread {
 public:
  TMujinThread(TJobSettingsPtr settings, std::shared_ptr<const TKabukas> rows);
  ~TMujinThread() override;

  // The pause between two probes of a read-limit wait (30 s by default,
  // ended early by a stop request). Set before Start; tests shorten it.
  std::function<void(TMujinThread&, int ms)> Pause;
  static constexpr int ProbePauseMs = 30000;
  static constexpr int MaxProbes = 240;

  // The code being written and the summary of the last code; read by the
  // main thread only during the reporting calls (or after the end).
  const QString& Code() const { return Code_; }
  const TGetKB& GetKB() const { return GetKB_; }

 protected:
  void Work() override;
  QString ErrorRoutine() const override { return QStringLiteral("TMujinThread.Execute"); }

 private:
  // True when the Japanese site answers again and the job goes on.
  bool WaitForJapaneseSite();

  const std::shared_ptr<const TKabukas> Rows_;
  std::unique_ptr<TWebDmF> Dm_;
  QString Code_;
  TGetKB GetKB_;
};
