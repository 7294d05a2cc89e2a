/*
 * Carries one screening run from the code list to the stored master. With child processes the
 * codes are divided: parts 1 to Parts_ - 1 go out through split files, and the last part stays in
 * Codes_ for the worker threads here. Run then waits for the threads, waits for the children,
 * merges their files and stores. JobCancelled is the shared stop flag, checked between steps
 * because Cancel can arrive whenever events are processed. Failed_ gathers partial failures, which
 * do not stop the run but make it end as Incomplete.
 */
#include "screening/ScreeningRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/Exception.h"
#include "screening/ResultClear.h"
#include "screening/ScreeningHost.h"
#include "screening/ScreeningSplits.h"
#include "screening/SplitFiles.h"

namespace {

const QString RunRtn = QStringLiteral("TScrF.Screening");

QString Count(int n) { return FormatFloat(QStringLiteral(",0"), n); }

void ProcessMessages() {
  // Handling events in the middle of a loop is what lets a click on cancel reach JobCancelled.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

TScreeningRun::TScreeningRun(TScreeningPlan plan, TJobSettingsPtr settings, TScreeningView* view)
    : Plan_(std::move(plan)), Settings_(std::move(settings)), View_(view ? view : &NoView_) {
  // Run dereferences the settings without a check, so a null is refused here.
  if (!Settings_) throw Exception(QStringLiteral("TScreeningRun: no settings copy"));
}

TScreeningRun::~TScreeningRun() {
  // A run left by an exception: its workers end at their next check before
  // they are freed, its children do not outlive it.
  for (auto& w : Workers_) w->Terminate();
  // All workers were told to stop before the first wait, so they wind down side by side and not
  // one after another.
  for (auto& w : Workers_) w->WaitFor();
  if (Children_) Children_->KillAll();
}

QString TScreeningRun::MasterFileName() {
  // The open master's own path comes first, because the split file names are derived from it. In a
  // child, ReadCodes takes its codes from this path.
  if (LibDmF && LibDmF->cdsCd && !LibDmF->cdsCd->FileName().isEmpty()) return LibDmF->cdsCd->FileName();
  return GetDatFileName(QStringLiteral("Cd"));
}

const std::vector<TScrChildState>& TScreeningRun::Children() const {
  // Static, so the returned reference stays valid when the run has no children.
  static const std::vector<TScrChildState> none;
  return Children_ ? Children_->States() : none;
}

void TScreeningRun::Trace(int step) { SetErrRtn(RunRtn, step); }

TScreeningEnd TScreeningRun::Run() {
  TJobGate gate;
  // A flag left over from an earlier run would end this one at its first check.
  JobCancelled = false;
  Trace(7000);
  // The search and the chart settings, copied before any worker starts.
  Step_ = CurrentScreeningStep();
  ChartCopy_ = TChartSettingsCopy::Take();
  ChartCopy_->ScrOldLimT = Settings_->Chart.ScrOldLim;
  ChartCopy_->ScrOldDayE = Settings_->Chart.ScrOldDayE;

  Trace(7100);
  if (!ReadCodes()) return TScreeningEnd::NotRun;
  if (Codes_.isEmpty()) {
    WuviWav(0);
    return TScreeningEnd::NotRun;
  }
  ShowStatusMsg(true, QStringLiteral("*** スクリーニング中です ***"));
  if (!Plan_.InChild && Plan_.ScrExe) View_->ShowBottom(QStringLiteral("*** 事前準備中(Exe) ***"));
  View_->RunStarted();

  Trace(7200);
  Parts_ = CpuWorkers(Plan_.CpuKind);
  UseChildren_ = UseChildProcesses(Plan_.InChild, Plan_.ScrExe, Parts_, static_cast<int>(Codes_.size()));
  if (UseChildren_ && !StartChildren()) {
    // StartChildren can stop halfway, with some children already running.
    if (Children_) Children_->KillAll();
    ShowStatusMsg(true, QString());
    return JobCancelled ? TScreeningEnd::Cancelled : TScreeningEnd::NotRun;
  }
  if (JobCancelled) {
    if (Children_) Children_->KillAll();
    ShowStatusMsg(true, QString());
    return TScreeningEnd::Cancelled;
  }

  Trace(7300);
  TJobsLink& mainLink = JobsLink();
  if (!mainLink.JobStart(5, static_cast<int>(Codes_.size()), true)) {
    if (Children_) Children_->KillAll();
    ShowStatusMsg(true, QString());
    return TScreeningEnd::NotRun;
  }
  // Ends the job on every way out from here, exceptions included. It is declared only after
  // JobStart succeeded, so a refused start is not ended.
  struct TJobEnd {
    ~TJobEnd() { JobsLink().JobEnd(); }
  } jobEnd;
  View_->SetProgress(0, static_cast<int>(Codes_.size()),
                     UseChildren_ ? QStringLiteral("(合計：%1 銘柄)").arg(Count(Total_)) : QString());
  View_->ShowBottom(QStringLiteral("*** [ %1 ] 銘柄、事前準備中 ***").arg(Count(Total_)));
  // Clears the master up front only for sources 2 and 3; the workers are told whether that was
  // completed.
  const bool cleared = Plan_.BeforeCls && (Plan_.Source == 2 || Plan_.Source == 3) && PreClear();
  if (JobCancelled) {
    if (Children_) Children_->KillAll();
    ShowStatusMsg(true, QString());
    return TScreeningEnd::Cancelled;
  }

  Trace(7310);
  StartWorkers(cleared);
  for (auto& w : Workers_) w->Start();
  WaitWorkers();

  if (UseChildren_) {
    Trace(7400);
    if (!WaitChildren()) {
      ShowStatusMsg(true, QString());
      return TScreeningEnd::Cancelled;
    }
    Trace(7410);
    MergeChildren();
    if (JobCancelled) {
      ShowStatusMsg(true, QString());
      return TScreeningEnd::Cancelled;
    }
  }

  Trace(7500);
  // Runs even after a child failed, so the results of the other parts are kept.
  const bool stored = Store();
  PagesLink().ApplyColumns();
  // Read after the save, so a cancel during it changes the returned end although Store has already
  // run.
  const bool cancelled = JobCancelled;
  if (Failed_) {
    FailureText_ = FailedChildrenText(Children());
    // Serves failures without a failed child record, such as a save that left the master dirty.
    if (FailureText_.isEmpty()) FailureText_ = QStringLiteral("スクリーニング未完了：結果を保存できませんでした");
    ShowStatusMsg(true, FailureText_);
  } else {
    ShowStatusMsg(true, QString());
  }
  if (cancelled) return TScreeningEnd::Cancelled;
  return stored && !Failed_ ? TScreeningEnd::Complete : TScreeningEnd::Incomplete;
}

bool TScreeningRun::ReadCodes() {
  Codes_.clear();
  if (Plan_.InChild) {
    const QString path = MasterFileName();
    try {
      Codes_ = ReadSplitCodes(path);
    } catch (const std::exception&) {
      ReportError(nullptr, QStringLiteral("Not Found: %1").arg(path), RunRtn + QStringLiteral("-1"));
      return false;
    }
  } else {
    for (const TCdNam& c : StockChoiceLink().CdNams(Plan_.Source)) Codes_.append(c.Code);
  }
  // Taken before StartChildren cuts Codes_ down to this process's part, so the messages show the
  // count of the whole run.
  Total_ = static_cast<int>(Codes_.size());
  return true;
}

bool TScreeningRun::StartChildren() {
  Trace(7210);
  // The children are separate processes and cannot see data held only in this one's memory.
  SaveAll();
  const std::vector<QStringList> lists = ExeListsAdd(Codes_, Parts_);
  const QString master = MasterFileName();
  const TFieldDefs fields =
      LibDmF && LibDmF->cdsCd && LibDmF->cdsCd->Active() ? LibDmF->cdsCd->DataLayout() : TFieldDefs();
  if (fields.IsEmpty()) throw Exception(QStringLiteral("スクリーニング：株価マスタが開いていません"));
  Trace(7220);
  for (int j = 1; j < Parts_; ++j) {
    const QString path = SplitFileName(master, j);
    // Removing an old file first makes the existence test below speak for this run's file.
    QFile::remove(path);
    WriteSplitFile(path, fields, lists[static_cast<size_t>(j - 1)]);
    ProcessMessages();
    if (JobCancelled) return false;
  }
  // Part j uses lists[j - 1]: with Parts_ at 4, children 1 to 3 take lists 0 to 2 and this process
  // keeps lists[3].
  Codes_ = lists[static_cast<size_t>(Parts_ - 1)];

  Trace(7230);
  Children_ = std::make_unique<TScrChildren>(Plan_.ChildProgram);
  for (int j = 1; j < Parts_; ++j) {
    const QString path = SplitFileName(master, j);
    if (QFileInfo::exists(path)) {
      // A failed launch does not stop the run. Start has recorded it, so State(j) is not null
      // here, and MergeChildren later counts it as failed.
      if (!Children_->Start(j, static_cast<int>(lists[static_cast<size_t>(j - 1)].size())))
        ReportError(nullptr, FailedChildReport(*Children_->State(j)), RunRtn + QStringLiteral("-2"));
    } else {
      ReportError(nullptr, QStringLiteral("Not Found: %1").arg(path), RunRtn + QStringLiteral("-2"));
    }
    ProcessMessages();
    if (JobCancelled) return false;
  }
  return true;
}

bool TScreeningRun::PreClear() {
  if (!LibDmF || !LibDmF->cdsCd || !LibDmF->cdsCd->Active()) return false;
  TClientDataSet& cds = *LibDmF->cdsCd;
  for (cds.First(); !cds.Eof(); cds.Next()) {
    ::ClearCdResultFields(cds, false, true);
    ProcessMessages();
    if (JobCancelled) return false;
  }
  return true;
}

void TScreeningRun::StartWorkers(bool clear) {
  const int split = ThreadSplitCount(Plan_.CpuKind, static_cast<int>(Codes_.size()));
  WorkerLists_.clear();
  if (split > 0) {
    WorkerLists_ = ListsAdd(Codes_, split);
    // The empty entry creates no worker, because the loop below skips empty lists.
    WorkerLists_.insert(WorkerLists_.begin(), QStringList());  // slot 0 unused
  } else {
    WorkerLists_.push_back(Codes_);
  }
  // Holds the view pointer itself, so the view must live until the workers have ended.
  auto onStock = [view = View_](const QString& code) { view->StockDone(code); };
  // As many workers as the split has lists, all taking from the one list
  // in its order.
  const auto queue = std::make_shared<TScreeningQueue>(Codes_);
  for (const QStringList& list : WorkerLists_)
    if (!list.isEmpty())
      Workers_.push_back(
          std::make_unique<TChartThread>(queue, Plan_.Styles, clear, Settings_, *ChartCopy_, Step_, onStock));
}

void TScreeningRun::WaitWorkers() {
  WaitForWorkers(Workers_);
  Workers_.clear();
}

bool TScreeningRun::WaitChildren() {
  View_->ShowBottom(QStringLiteral("終了処理中 (合計：%1 銘柄)").arg(Count(Total_)));
  while (!JobCancelled && Children_->AnyRunning()) WaitProcessing(10);
  if (JobCancelled) {
    // Repeating the kill after Cancel does no harm, since ended children are skipped.
    Children_->KillAll();
    return false;
  }
  return true;
}

void TScreeningRun::MergeChildren() {
  View_->SetProgress(0, Parts_, QStringLiteral("終了処理"));
  View_->StepProgress();
  const QString master = MasterFileName();
  for (int j = 1; j < Parts_; ++j) {
    ProcessMessages();
    if (JobCancelled) return;
    const QString path = SplitFileName(master, j);
    TScrChildState* state = Children_->State(j);
    if (!state) {  // its split file was missing at the start
      Failed_ = true;
      continue;
    }
    // Exit status 0 alone is not enough. Setting NoResults makes Succeeded false, so the next test
    // handles this child as failed.
    if (state->Succeeded() && !SplitFileHasResults(path)) state->NoResults = true;
    if (!state->Succeeded()) {
      ReportError(nullptr, FailedChildReport(*state), RunRtn);
      Failed_ = true;
      View_->StepProgress();
      continue;
    }
    try {
      const TMergeResult r = MergeSplitFile(path, *LibDmF->cdsCd_);
      // Codes the master lacks are reported but do not mark the run as failed.
      for (const QString& code : r.UnknownCodes)
        ReportError(nullptr, QStringLiteral("LibDmF.cdsCd_ Not Found: %1").arg(code), RunRtn);
    } catch (const std::exception& e) {
      ReportError(nullptr, ExceptionMessage(e), RunRtn, path);
      // Only this part is lost; the loop goes on with the next child.
      Failed_ = true;
    }
    View_->StepProgress();
  }
  // Goes up to ChildMaxParts and not just Parts_, so files left by a run with more parts disappear
  // too.
  for (int j = 1; j <= ChildMaxParts; ++j) {
    const QString path = SplitFileName(master, j);
    if (QFileInfo::exists(path)) QFile::remove(path);
  }
  View_->StepProgress();
}

bool TScreeningRun::Store() {
  if (!LibDmF || !LibDmF->cdsCd || !LibDmF->cdsCd->Active()) return false;
  SaveCdsCd(true, false, false, false, false);
  // The dirty flag serves as the save's result: still set means the master was not stored.
  const bool stored = !LibDmF->CdDirty;
  if (stored)
    ScreeningHost().ShowReadTimes();
  else
    Failed_ = true;
  return stored;
}

void TScreeningRun::Cancel() {
  // Set before anything else, so loops that check the flag stop at their next test. Workers are
  // only asked to end here and are waited for elsewhere, while the children are killed at once.
  JobCancelled = true;
  JobsLink().ShowCancelling();
  for (auto& w : Workers_)
    if (!w->Finished()) w->Terminate();
  if (Children_) Children_->KillAll();
}
