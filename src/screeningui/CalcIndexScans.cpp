// The optimiser window's scans: the signal and divergence scans enumerated
// here on the main thread and evaluated on the run's pool, and the
// minute-chart scan on worker threads (signals/FunCalcThread), with the day or
// night question and the score file it writes.

#include <QApplication>
#include <QThread>
#include <memory>

#include "components/Dialogs.h"
#include "components/numbers/Dates.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/market/MarketClock.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "screeningui/CalcIndexF.h"
#include "signals/FunCalcThread.h"
#include "signals/optimiser/ScoreFile.h"
#include "signals/optimiser/SignalScans.h"

namespace CalcIndexScansUnit {
namespace {

// Processes pending events and rests a little: the wait of the minute scan.
void PumpABit() {
  // Handles events for at most about 10 ms and then sleeps 5 ms, so a loop around it keeps the
  // window repainting and the cancel button working without using a whole core.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QThread::msleep(5);
}

}  // namespace
}  // namespace CalcIndexScansUnit

// Needs a source chart of style chtFun and a scan index from 4 to 6. With no chart it is false,
// and RunScan then takes the candidate path.
bool TCalcIndexF::IsMinuteScan() const {
  return State_.FSrcChart && State_.FSrcChart->Style == chtFun && CalcIdx >= 4 && CalcIdx <= 6;
}

// The index alone does not decide: at 2 or 3 an item outside these four makes RunScan use the
// signal scan instead.
bool TCalcIndexF::IsDivergenceScan() const {
  const TSimItem s = State_.FSimItem;
  return (CalcIdx == 2 || CalcIdx == 3) && (s == smDv1k || s == smDv2k || s == smDv3k || s == smDv3Ik);
}

// Returns 0 for the day session, 1 for the night session and -1 for any other way of leaving the
// dialog.
int TCalcIndexF::AskNiYa() {
  // After noon the night session is the likelier choice.
  const TDateTime now = JapanNow();
  // The whole part of a TDateTime is the day and the fraction the time: 45000.75 leaves 0.75,
  // which is 18:00, so it counts as afternoon.
  const bool afternoon = now - static_cast<double>(static_cast<int64_t>(now)) >= 0.5;
  const int r =
      ShowMsgDlgCaps(QStringLiteral("パラメータ計算するのは、\r\n\r\n日中ですか？　夜間ですか？"), mtConfirmation,
                     QStringLiteral("mbYes:日中(&N),mbOK:夜間(&Y),mbCancel:キャンセル(&C)"), afternoon ? mbOK : mbYes);
  if (r == mrYes) return 0;
  if (r == mrOk) return 1;
  return -1;
}

// On true the gate stays held in FScanGate after the return and CalcNiYa is set, which
// WriteScoreLines needs later. On false nothing is held and CalcNiYa is unchanged.
bool TCalcIndexF::MinuteScanStart() {
  // Workers of another job would share the counter the scan throttles by.
  if (JobGateBusy(QStringLiteral("最適パラメータ計算"), true)) return false;
  // Made before the question is shown, as events still run while the dialog is open. A cancelled
  // question has to drop it again.
  FScanGate = std::make_unique<TJobGate>();
  const int niya = AskNiYa();
  if (niya < 0) {
    FScanGate.reset();
    return false;
  }
  CalcNiYa = niya;
  return true;
}

// Lines pile up in order of arrival, not in order of the minute values. RunMinuteScan empties the
// list before the first worker and reads it after the last one has ended.
void TCalcIndexF::AddWorkerLines(const QStringList& lines) { FWorkerLines += lines; }

void TCalcIndexF::StepProgress() { ProgressBar->setValue(std::min(ProgressBar->value() + 1, ProgressBar->maximum())); }

// Takes one of three paths: the minute scan, which returns early and leaves the seed untouched, or
// the divergence or signal scan, which fill the seed and share the run at the end. The source
// chart must exist, since it is dereferenced at once.
QStringList TCalcIndexF::RunScan(const TSearchSpec& spec, std::shared_ptr<TWorkerSeed> seed, bool& cancelled) {
  const int mode = CalcIdx;
  TChartA& calc = State_.CalcChart();
  TChartA& src = *State_.FSrcChart;
  const bool minuteChart = src.Style == chtFun;

  if (IsMinuteScan()) {
    const std::vector<Currency> minutes = ScanMinuteValues(spec.Start[0], spec.End[0], spec.Step[0], true, false);
    return RunMinuteScan(minutes, cancelled);
  }

  std::vector<TCandidate> candidates;
  // The seed is shared with the evaluators, so the kind, threshold and base sets must all be in it
  // before FEvaluators(seed) is called below.
  seed->ScanMode = mode;
  seed->BaseSims = State_.FSimulations;
  seed->BaseItems = State_.FChtIndexs;
  seed->MinuteSweep = minuteChart;
  seed->Graph = false;
  if (IsDivergenceScan()) {
    seed->Scan = TScanKind::Divergence;
    seed->Threshold = Currency();
    candidates = EnumerateDivergenceScan(ScanMinuteValues(spec.Start[0], spec.End[0], spec.Step[0], minuteChart, false),
                                         State_.FChtIndexs, calc.GetParam().DekiSk);
  } else {
    seed->Scan = TScanKind::Signals;
    // An added signal must improve on what the chart's signals earn now.
    seed->Threshold = ScanProfitThreshold(mode, calc.GetParam().SimYosumi, src.GetBuyProfit() + src.GetSellProfit());
    TSignalScanSpec scan;
    scan.Mode = mode;
    scan.JoIndex = CalcJoIndex;
    scan.KaIndex = CalcKaIndex;
    scan.Current = State_.FSimulations;
    scan.Minutes = ScanMinuteValues(spec.Start[0], spec.End[0], spec.Step[0], minuteChart, minuteChart);
    TScanVariants variants;
    // Only the amax output of GetSimParam matters here; it becomes the highest mode the
    // enumeration may try for that signal.
    variants.MaxMode = [&calc](TSimItem s) {
      int amax = 0;
      calc.GetSimParam(s, amax, true);
      return amax;
    };
    variants.Flags = [](TSimItem s, int g, bool& trend, bool& contra) {
      QString label;
      GetSimItemFlags(s, g, trend, contra, label);
    };
    candidates = EnumerateSignalScan(scan, variants);
  }
  // The maximum is at least 1 even with no candidates, because a Qt progress bar with a range of 0
  // to 0 shows a busy state.
  ProgressBar->setMaximum(std::max<int>(1, int(candidates.size())));
  ProgressBar->setValue(0);
  TRunHooks hooks;
  hooks.IsCancelled = [this] { return IsCancelled(); };
  hooks.Progress = [this](int64_t n) {
    // Clamped while still 64 bits wide, and set only when the value differs, which saves needless
    // repaints.
    if (ProgressBar->value() != int(n)) ProgressBar->setValue(int(std::min<int64_t>(n, ProgressBar->maximum())));
  };
  TSearchOutcome out = RunCandidates(candidates, FWorkers, FEvaluators(seed), hooks);
  // The lines found so far are returned even after a cancel, so the caller must look at the flag.
  // The minute scan returns an empty list in that case.
  cancelled = out.Cancelled || FCancel;
  return out.Lines;
}

QStringList TCalcIndexF::RunMinuteScan(const std::vector<Currency>& minutes, bool& cancelled) {
  using CalcIndexScansUnit::PumpABit;
  TChartA& src = *State_.FSrcChart;
  // Sized for one step per minute value and signal: 5 minute values with 20 signals in the range
  // would give 100 steps.
  ProgressBar->setMaximum(int(minutes.size()) * (ScanLastSim - ScanFirstSim + 1));
  ProgressBar->setValue(0);
  if (!JobsLink().JobStart(10, ProgressBar->maximum(), true)) {
    // Workers of another job still count.
    JobsLink().JobBusy(QStringLiteral("最適パラメータ計算"), true);
    // Nothing has been started yet, so this exit reports a cancel and must not call JobEnd.
    cancelled = true;
    return {};
  }
  FWorkerLines.clear();
  FWorkerCount = 0;

  // The workers compute under the chart's set 33: its copies as they stand.
  TFunCalcJob base;
  base.Code = src.Code;
  src.ReadParam(FunCalcIniMode, base.Param);
  src.ReadItemSets(FunCalcIniMode, base.Items);
  src.ReadSimThs(FunCalcIniMode, base.Ths);
  base.Settings = State_.Settings;
  // Kind and HighSess are both derived from this one trimmed text, so they describe the same
  // session choice.
  base.Sessions = SessionsE->Value().toString().trimmed();
  base.Kind = CorrKindOf(CalcSetSess, base.Sessions);
  base.HighSess = SessionChoiceOf(CalcSetSess, base.Sessions).HighNo;
  base.Copy = State_.CalcChart().SettingsCopy();
  // Kept beyond the scan: WriteScoreLines passes it to ScoreFileLines.
  State_.FCorrKind = base.Kind;
  ColorResultColumns();

  std::vector<std::unique_ptr<TFunCalcThread>> workers;
  const auto stopAll = [&] {
    // This only asks the workers to stop. They may still be running afterwards, so each path that
    // calls it also waits for them.
    for (auto& w : workers) w->Terminate();
  };
  try {
    for (Currency m : minutes) {
      if (FCancel || JobCancelled) break;
      // Each worker gets its own copy of the base job, differing only in the first value, the
      // minute.
      TFunCalcJob job = base;
      job.Values[0] = m;
      // Both callbacks capture this window, so no path may leave the method while a worker can
      // still call them.
      auto w = std::make_unique<TFunCalcThread>(
          job, TJobSettings::Take(), [this] { StepProgress(); },
          [this](const QStringList& lines) { AddWorkerLines(lines); });
      w->Start();
      workers.push_back(std::move(w));
      // The wait below holds back the next worker while the limit is reached: with a limit of 4, a
      // fifth starts once the count falls to 3. The limit must be at least 1, or only a cancel
      // would end the wait.
      ++FWorkerCount;
      while (JobsLink().RunningWorkers() >= FMinuteJobLimit && !IsCancelled() && !JobCancelled) PumpABit();
    }
  } catch (...) {
    // A failure part way must not leave threads behind: they are stopped, counted down and joined,
    // and the job is closed before the exception goes on.
    stopAll();
    while (JobsLink().RunningWorkers() >= 1) PumpABit();
    for (auto& w : workers) w->WaitFor();
    JobsLink().JobEnd();
    throw;
  }
  // Every worker ends (a cancel stops them at their next signal) before the
  // lines are read.
  while (JobsLink().RunningWorkers() >= 1) {
    if (IsCancelled() || JobCancelled) stopAll();
    PumpABit();
  }
  // The running count reaching 0 does not prove that the threads have finished, so each is joined
  // before its object is destroyed.
  for (auto& w : workers) w->WaitFor();
  workers.clear();
  JobsLink().JobEnd();
  cancelled = cancelled || FCancel || JobCancelled;
  // A partial set of lines is dropped, so a cancelled scan yields no scores.
  if (cancelled) return {};
  return FWorkerLines;
}

void TCalcIndexF::WriteScoreLines(const QStringList& lines) {
  FCorrLines = ScoreFileLines(lines, State_.FCorrKind, DateToQDate(JapanToday()), CalcNiYa);
  // With one line or none there are no scores beyond the heading, and the file on disk is left as
  // it was.
  if (FCorrLines.size() <= 1) return;
  QString error;
  if (!WriteScoreFile(CalcNiYa, FCorrLines, &error))
    WarningMsg(QStringLiteral("スコアファイルを書き込めません\r\n%1").arg(error), this);
}
