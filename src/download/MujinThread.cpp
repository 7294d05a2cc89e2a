/*
 * Merges a shared, read-only list of price rows into the price files, one run of equal codes after
 * another. Work cuts out a run, lets the private module write it, and reports the summary on the
 * main thread before it goes on. When SiteOkJP is found cleared after a merge, it waits for the
 * site and merges the same run again.
 */
#include "download/MujinThread.h"

#include <QThread>

#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "download/WebDm.h"
#include "download/WebProgress.h"

namespace {

// Sleeps in steps of 100 ms, so a stop request ends the wait within about one step.
void StoppableSleep(TMujinThread& worker, int ms) {
  for (int waited = 0; waited < ms && !worker.StopRequested(); waited += 100) QThread::msleep(100);
}

}  // namespace

TMujinThread::TMujinThread(TJobSettingsPtr settings, std::shared_ptr<const TKabukas> rows)
    : TJobThread(std::move(settings)), Rows_(std::move(rows)) {
  FreeOnTerminate = true;
  Dm_ = std::make_unique<TWebDmF>();
  // The parameter was moved into the base class, so the settings are taken from there.
  Dm_->UseJobSettings(Settings());
  Dm_->MarginOnly = false;
  Dm_->NoProgress = true;
}

TMujinThread::~TMujinThread() = default;

bool TMujinThread::WaitForJapaneseSite() {
  for (int probe = 0; probe < MaxProbes; ++probe) {
    if (Pause)
      Pause(*this, ProbePauseMs);
    else
      StoppableSleep(*this, ProbePauseMs);
    if (StopRequested()) return false;
    // The probe page clears the flag again while the site still limits.
    SiteOkJP = true;
    Dm_->InetReadHTML_(SiteUrl(Dm_->Options.JPSiteUrl, QStringLiteral("quote/8301")), 1, QStringLiteral("8301"));
    if (SiteOkJP.load()) return !StopRequested();
  }
  return false;
}

void TMujinThread::Work() {
  if (StopRequested() || !Rows_) return;
  const TKabukas& rows = *Rows_;
  size_t first = 0;
  while (first < rows.size() && !StopRequested()) {
    // A run ends where the code changes, so a code that came back later would be reported twice.
    size_t end = first + 1;
    while (end < rows.size() && rows[end].Cd == rows[first].Cd) ++end;
    const TKabukas group(rows.begin() + static_cast<std::ptrdiff_t>(first),
                         rows.begin() + static_cast<std::ptrdiff_t>(end));
    Code_ = group.front().Cd;
    TGetKB summary;
    Dm_->KabukasToCds(group, summary);
    if (!SiteOkJP.load() && !StopRequested() && WaitForJapaneseSite()) {
      TGetKB again;
      Dm_->KabukasToCds(group, again);
      summary = again;
    }
    GetKB_ = summary;
    Synchronize([this] { ResultsLink().AfterGetKB(GetKB_); });
    Synchronize([this] {
      JobsLink().JobStepIt();
      WebProgressStepIt(GetKB_);
    });
    first = end;
  }
}
