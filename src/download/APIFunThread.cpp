/*
 * Fetches one code's minute bars on a worker that owns its TWebDmF and frees itself, reaching the
 * displays only through Synchronize.
 */
#include "download/APIFunThread.h"

#include "datastore/services/ServiceLinks.h"
#include "download/WebDm.h"

TAPIFunThread::TAPIFunThread(TJobSettingsPtr settings, const QString& code)
    : TJobThread(std::move(settings)), Code_(code) {
  FreeOnTerminate = true;
  Dm_ = std::make_unique<TWebDmF>();
  Dm_->UseJobSettings(Settings());
  // On the main thread: the code's displays are refreshed at once.
  Synchronize([this] { ResultsLink().AfterGetFun(Code_); });
}

// Defined here since the header only forward-declares TWebDmF, which unique_ptr needs complete to
// delete.
TAPIFunThread::~TAPIFunThread() = default;

void TAPIFunThread::Work() {
  if (Terminated()) return;
  if (Dm_->GetYahooFun(Code_) > 0) Synchronize([this] { ResultsLink().AfterGetFun(Code_); });
}
