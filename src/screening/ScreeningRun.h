#pragma once
// One screening run of a code list, from the list to the stored stock
// master: child processes for long lists (their split files written,
// started, waited for and merged back), the pre-clear of old results, the
// worker threads, the waits, the store. The screening form checks the input
// and drives one run; the run reaches the form only through TScreeningView.
//
// The run shuts the job gate for its whole length (set-up, children,
// pre-clear, workers, merge, store), so no timer-started job slips in while
// its waits keep the event loop turning. The job's settings are copied
// before any worker starts; workers read only that copy.
//
// Main thread only.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "chart/ChartSettingsCopy.h"
#include "datastore/services/JobSettings.h"
#include "screening/ChartThread.h"
#include "screening/ScreeningChildren.h"
#include "screening/ScreeningSearch.h"

// The screening form's displays during a run.
class TScreeningView {
 public:
  virtual ~TScreeningView() = default;
  // The bottom panel's text.
  virtual void ShowBottom(const QString& /*text*/) {}
  // The progress bar: position, maximum and its added text.
  virtual void SetProgress(int /*position*/, int /*max*/, const QString& /*addText*/) {}
  virtual void StepProgress() {}
  // A worker finished Code (after its write-back).
  virtual void StockDone(const QString& /*code*/) {}
  // The run has its list: the start button gives way to the cancel button.
  virtual void RunStarted() {}
};

// What a run does, fixed by the form before it starts.
struct TScreeningPlan {
  int Source = 2;  // 2 market list, 3 thumbnail list, 6 the chart's stock
  TScrStyles Styles;
  int CpuKind = 2;        // CPUkubun
  bool ScrExe = true;     // child processes allowed
  bool BeforeCls = true;  // clear old results first (sources 2 and 3)
  bool InChild = false;   // this process is a screening child
  QString ChildProgram;   // the program file children are started from
};

// How a run ended.
enum class TScreeningEnd {
  NotRun,      // refused before its start (empty list, busy job status, missing child file)
  Cancelled,   // the cancel flag stopped it
  Incomplete,  // it ran to its end, but a part failed (a child) or the store failed
  Complete,    // every code screened, every part merged, the master stored
};

class TScreeningRun {
 public:
  TScreeningRun(TScreeningPlan plan, TJobSettingsPtr settings, TScreeningView* view = nullptr);
  ~TScreeningRun();
  TScreeningRun(const TScreeningRun&) = delete;
  TScreeningRun& operator=(const TScreeningRun&) = delete;

  // Runs from the code list to the store.
  TScreeningEnd Run();
  // The cancel button: sets the job's cancel flag, asks every running
  // worker to stop and kills every child. The run then stops at its next
  // check without merging.
  void Cancel();

  // After Run: the codes, the sub-lists of the split (slot 0: one worker
  // over the whole list) and the child processes. Each non-empty sub-list
  // is one worker; the workers take their codes from the whole list in its
  // order, whichever is free (TScreeningQueue).
  const QStringList& Codes() const { return Codes_; }
  int Total() const { return Total_; }
  const std::vector<QStringList>& WorkerLists() const { return WorkerLists_; }
  const std::vector<TScrChildState>& Children() const;
  // The Japanese status text of an incomplete run ("" otherwise).
  const QString& FailureText() const { return FailureText_; }

  // The split-file master: the stock master's file name.
  static QString MasterFileName();

 private:
  bool ReadCodes();
  bool StartChildren();
  bool PreClear();
  void StartWorkers(bool clear);
  void WaitWorkers();
  bool WaitChildren();
  void MergeChildren();
  bool Store();
  void Trace(int step);

  TScreeningPlan Plan_;
  TJobSettingsPtr Settings_;
  TScreeningView* View_;
  TScreeningView NoView_;
  TScreeningStep Step_;
  std::shared_ptr<TChartSettingsCopy> ChartCopy_;
  QStringList Codes_;
  int Total_ = 0;
  int Parts_ = 1;
  bool UseChildren_ = false;
  std::vector<QStringList> WorkerLists_;
  std::vector<std::unique_ptr<TChartThread>> Workers_;
  std::unique_ptr<TScrChildren> Children_;
  QString FailureText_;
  bool Failed_ = false;
};
