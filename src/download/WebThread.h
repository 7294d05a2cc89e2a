#pragma once
// The read workers: one code each, on a private price-file module, reporting
// to the main thread only through blocking calls in a fixed order.
//
//   TWebThread     the per-stock price read (TWebDmF::GetKabuka) of the read
//                  dialog's pool
//   TRealThread    one code's current quote from its quote page, for the
//                  real-time and minute-bar jobs (RealThread.h)
//   TAPIFunThread  one code's minute bars from the chart interface
//                  (APIFunThread.h)
//
// A worker is created on the main thread with its job's copy of the
// settings (its module reads only that copy), which counts it into the main
// window's job status; it counts itself out exactly once, also when it is
// stopped (Terminate) before it ran or deleted without having been started
// (TJobThread). Start it once created; it then deletes itself when it ends
// (FreeOnTerminate), so nobody may WaitFor it or keep its pointer: wait for
// the main window's running-worker count instead. A worker never started is
// deleted by its creator.
//
// TWebThread reports, in this order: the summary into the stock master
// (TResultsLink::AfterGetKB), the job's progress step (JobStepIt) and the
// read dialog's row step (TWebProgress::StepIt), then its count-out.

#include <QString>
#include <memory>

#include "datastore/services/JobThread.h"
#include "download/DownloadRecords.h"

class TWebDmF;

class TWebThread final : public TJobThread {
 public:
  // ReRead: confirmed daily bars to read again; MarginOnly: read margin
  // figures only; NoProgress: write nothing into the read dialog (it lists
  // more than one code); ForceUS: read the code from the US source.
  TWebThread(TJobSettingsPtr settings, const QString& code, int reRead, bool marginOnly, bool noProgress, bool forceUS);
  ~TWebThread() override;

  const QString& Code() const { return Code_; }
  // The summary of the read; written before the reporting calls and read by
  // the main thread only during them (or after the worker ended).
  const TGetKB& GetKB() const { return GetKB_; }

 protected:
  void Work() override;
  QString ErrorRoutine() const override { return QStringLiteral("TWebThread.Execute"); }

 private:
  const QString Code_;
  const int ReRead_;
  const bool ForceUS_;
  std::unique_ptr<TWebDmF> Dm_;
  TGetKB GetKB_;
};
