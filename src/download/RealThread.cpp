/*
 * Reads one code's quote through a private module and passes the summary to the main thread inside
 * Synchronize, so shared job state is touched there.
 */
#include "download/RealThread.h"

#include "datastore/services/ServiceLinks.h"
#include "download/WebDm.h"

TRealThread::TRealThread(TJobSettingsPtr settings, uint8_t kind, const QString& code)
    : TJobThread(std::move(settings)), Kind_(kind), Code_(code) {
  FreeOnTerminate = true;
  Dm_ = std::make_unique<TWebDmF>();
  Dm_->UseJobSettings(Settings());
}

TRealThread::~TRealThread() = default;

void TRealThread::Work() {
  // A thread terminated before it starts reads nothing and reports no step.
  if (Terminated()) return;
  TGetKB summary;
  Dm_->GetYahooReal(Kind_, Code_, summary, true, -1, true);
  GetKB_ = summary;
  Synchronize([this] {
    if (GetKB_.Ret < 0)
      JobsLink().CancelJob();  // a refused quote stops the whole job
    else
      ResultsLink().AfterGetKB(GetKB_);
  });
  StepIt();
}
