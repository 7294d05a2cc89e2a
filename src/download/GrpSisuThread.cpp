/*
 * Runs one group's index build on a worker thread and hands the summary to the main thread. The
 * constructor prepares a private data module from the job's settings; Work builds, closes the data
 * sets and then reports through Synchronize, so the build has finished writing GetKB_ before the
 * main thread reads it.
 */
#include "download/GrpSisuThread.h"

#include <cmath>

#include "components/ErrorReport.h"
#include "components/text/CsvFields.h"
#include "datastore/services/ServiceLinks.h"
#include "download/GrpIndex.h"
#include "download/WebDm.h"
#include "download/WebProgress.h"
#include "download/WebReport.h"
#include "platform/Exception.h"

TGrpSisuThread::TGrpSisuThread(TJobSettingsPtr settings, const QString& members, const QString& weights)
    : TJobThread(std::move(settings)), Members_(members), Weights_(weights), GroupCd_(GetCsvField(members, 0)) {
  FreeOnTerminate = true;
  Dm_ = std::make_unique<TWebDmF>();
  Dm_->UseJobSettings(Settings());
  Dm_->NoProgress = true;
  InitGetKB(GetKB_, 4, GroupCd_);
}

TGrpSisuThread::~TGrpSisuThread() = default;

bool TGrpSisuThread::Cancelled() {
  Cancelled_ = StopRequested();
  return Cancelled_;
}

void TGrpSisuThread::Work() {
  if (Terminated()) return;
  const int baseDt = static_cast<int>(std::floor(Settings().Globals.GrpSisuBi));
  try {
    BuildGrpIndex(
        *Dm_, Members_, Weights_, baseDt, Settings().Globals.DekiSuitei, [this] { return Cancelled(); }, GetKB_);
  } catch (const std::exception& e) {
    // A failed build still reports, so the summary is reset first and carries no partial figures.
    InitGetKB(GetKB_, 4, GroupCd_);
    ReportWebError(nullptr, ExceptionMessage(e), QStringLiteral("TGrpSisuThread.Execute"), GroupCd_);
  }
  for (TClientDataSet* ds : {Dm_->cdsKabu, Dm_->cdsWeek, Dm_->cdsMon, Dm_->cdsDt, Dm_->cdsTemp}) Dm_->CloseCds(ds);
  // Asked again because a cancel can arrive during the build; the summary is then held back, but
  // the progress step still runs.
  const bool cancelled = Cancelled();
  if (!cancelled) Synchronize([this] { ResultsLink().AfterGetKB(GetKB_); });
  Synchronize([this] {
    JobsLink().JobStepIt();
    WebProgressStepItGrp(GetKB_);
  });
}
