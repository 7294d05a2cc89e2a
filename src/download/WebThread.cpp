/*
 * Builds a private read module when the worker is created and runs one code's read on it in Work.
 * The finished summary then goes to the main thread in two blocking calls, the result before the
 * progress step.
 */
#include "download/WebThread.h"

#include <QCoreApplication>

#include "datastore/services/ServiceLinks.h"
#include "download/WebDm.h"
#include "download/WebProgress.h"

TWebThread::TWebThread(TJobSettingsPtr settings, const QString& code, int reRead, bool marginOnly, bool noProgress,
                       bool forceUS)
    : TJobThread(std::move(settings)), Code_(code), ReRead_(reRead), ForceUS_(forceUS) {
  FreeOnTerminate = true;
  Dm_ = std::make_unique<TWebDmF>();
  Dm_->UseJobSettings(Settings());
  Dm_->MarginOnly = marginOnly;
  Dm_->NoProgress = noProgress;
  // The dialog that creates the pool stays responsive between two workers.
  QCoreApplication::processEvents();
}

TWebThread::~TWebThread() = default;

void TWebThread::Work() {
  if (Terminated()) return;
  TGetKB summary;
  Dm_->GetKabuka(Code_, ReRead_, ForceUS_, summary);
  // The read fills a local summary, so GetKB_ changes once, before either call below reads it.
  GetKB_ = summary;
  Synchronize([this] { ResultsLink().AfterGetKB(GetKB_); });
  Synchronize([this] {
    JobsLink().JobStepIt();
    WebProgressStepIt(GetKB_);
  });
}
