/*
 * Scans one stock's minute chart for buy and sell signals whose session profits pass the
 * optimiser's filters, on a worker thread. Work loads a chart of its own, runs the signal loop on
 * it and passes the collected lines to the main thread. The loop sets one signal pair and variant
 * at a time on that one chart, so each evaluation depends on the selection made just before it.
 * The chart must be loaded before the loop starts.
 */
#include "signals/FunCalcThread.h"

#include "datastore/chartshared/ChartTexts.h"
#include "datastore/services/ServiceLinks.h"
#include "signals/optimiser/FunCalcStats.h"
#include "signals/optimiser/OptimiserLines.h"
#include "signals/optimiser/OptimiserRun.h"
#include "signals/optimiser/SignalScans.h"

// The skip list wins over every setting. The performer lists narrow the scan only with CalcJoIndex
// 1, and a CalcIdx outside 4 to 6 then lets every remaining signal through.
bool FunWorkerTriesSim(TSimItem ASim, const TOptimiserSettings& ASettings) {
  if (IsScanSkippedSim(ASim)) return false;
  if (ASettings.CalcJoIndex != 1) return true;
  switch (ASettings.CalcIdx) {
    case 4:
      return InWorkerTrendList(ASim) || InWorkerContraList(ASim);
    case 5:
      return InWorkerTrendList(ASim);
    case 6:
      return InWorkerContraList(ASim);
    default:
      return true;
  }
}

// Applies whatever CalcJoIndex is, unlike the lists above. A variant with neither flag is dropped
// under both 5 and 6.
bool FunWorkerTriesVariant(bool ATrend, bool AContra, const TOptimiserSettings& ASettings) {
  if (ASettings.CalcIdx == 5 && !ATrend) return false;
  if (ASettings.CalcIdx == 6 && !AContra) return false;
  return true;
}

bool LoadFunChart(TChartA& AChart, const TFunCalcJob& AJob) {
  // The job's copy is const and shared, so the chart gets a duplicate of its own.
  if (AJob.Copy) AChart.SetSettingsCopy(std::make_shared<TChartSettingsCopy>(*AJob.Copy));
  AChart.Code = AJob.Code;
  AChart.Style = chtFun;
  AChart.IniMode = FunCalcIniMode;
  AChart.OptRun = true;
  AChart.CalcOnly = true;
  TChartParam param = AJob.Param;
  // 52 sessions, so that the statistics find their 48.
  param.ComboVal = -52;
  if (AJob.Settings.CalcSetSess >= 1) {
    // The sessions the run sums, as the driver's own run sets them.
    param.FunGap = 2;
    param.bCalcSess = AJob.Settings.CalcSetSess == 2;
    // Only mode 2 takes the count from the session list; with mode 1 CalcSess keeps the value the
    // job's parameters brought.
    if (AJob.Settings.CalcSetSess == 2) param.CalcSess = SessionChoiceOf(2, AJob.Sessions).Count;
  }
  LoadWorkerChart(AChart, AJob.Code, FunCalcIniMode, param, AJob.Items, AJob.Ths,
                  int(AJob.Values[0].Trunc()));
  AChart.CalcOnly = true;
  return AChart.HasData();
}

std::optional<QString> EvaluateFunVariant(TChartA& AChart, const TFunCalcJob& AJob, const TParaVector& AValues) {
  const TOptimiserSettings& set = AJob.Settings;
  TSimItems sims;
  AChart.GetSimulations(sims);
  if (NeedsFullRecalc(sims))
    AChart.ShowKabuka(-1, -1, false);
  else
    AChart.SimCalc();

  const TSessionChoice choice = SessionChoiceOf(set.CalcSetSess, AJob.Sessions);
  const TCandidateFigures fig = ChartFigures(AChart, choice);
  std::vector<Currency> sums, risks;
  sums.reserve(AChart.Sessions.size());
  risks.reserve(AChart.Sessions.size());
  // Both vectors are filled in session order, so equal indexes mean the same session.
  for (const TSession& s : AChart.Sessions) {
    sums.push_back(s.BuyRateSum + s.SellRateSum);
    risks.push_back(s.RiskRatio);
  }
  const std::optional<TFunStats> st = FunSessionStats(sums, risks, AJob.Kind, set);
  if (!st || !st->Pass) return std::nullopt;
  // At least one trade, a positive total and the least trade count.
  if (!AcceptCandidate(fig, false, Currency(), set.CalcUKCnt)) return std::nullopt;
  return FunResultLine(fig, AValues, set.CalcSetSess >= 1, AJob.HighSess, *st);
}

void RunFunSignals(TChartA& AChart, const TFunCalcJob& AJob, QStringList& ALines, const std::function<bool()>& AStop,
                   const std::function<void()>& AStep) {
  const TOptimiserSettings& set = AJob.Settings;
  TParaVector values = AJob.Values;
  for (int si = ScanFirstSim; si <= ScanLastSim; ++si) {
    if (AStop && AStop()) break;
    const auto s = static_cast<TSimItem>(si);
    if (FunWorkerTriesSim(s, set)) {
      values[1] = Currency(si);
      AChart.SetSimulations(TSimItems{s, GetPairSimItem(s)});
      int amax = 0;
      const int kept = AChart.GetSimParam(s, amax, true);
      for (int g = 0; g <= amax; ++g) {
        // A signal without variants still runs once, noted as -1: amax 0 gives only -1, amax 2
        // gives 0, 1 and 2.
        values[2] = Currency(amax >= 1 ? g : -1);
        AChart.SetSimParam(s, g);
        bool trend = false, contra = false;
        QString label;
        GetSimItemFlags(s, g, trend, contra, label);
        if (!FunWorkerTriesVariant(trend, contra, set)) continue;
        std::optional<QString> line = EvaluateFunVariant(AChart, AJob, values);
        // At the limit further lines are dropped but the scan goes on, so the progress steps still
        // come.
        if (line && ALines.size() < FunLineLimit) ALines.push_back(*line);
      }
      // Puts back the rule mode read before the variants, also when the last ones were skipped.
      AChart.SetSimParam(s, kept);
    }
    // Skipped signals step too, so an unstopped scan makes the same number of steps whatever the
    // filters.
    if (AStep) AStep();
  }
}

TFunCalcThread::TFunCalcThread(TFunCalcJob job, TJobSettingsPtr settings, std::function<void()> onStep,
                               std::function<void(const QStringList&)> onLines)
    : TJobThread(std::move(settings)),
      Job_(std::move(job)),
      OnStep_(std::move(onStep)),
      OnLines_(std::move(onLines)) {}

void TFunCalcThread::Work() {
  QStringList lines;
  {
    // The lines found so far reach the window however the loop ends.
    struct THandBack {
      TFunCalcThread* Self;
      QStringList& Lines;
      ~THandBack() {
        if (Self->OnLines_) Synchronize([this] { Self->OnLines_(Lines); });
      }
    } handBack{this, lines};
    // Declared after handBack, so the chart is destroyed before the lines are handed over.
    TChartA chart(true);
    // A failed load still hands back an empty list through handBack.
    if (!LoadFunChart(chart, Job_)) return;
    RunFunSignals(
        chart, Job_, lines, [this] { return StopRequested(); },
        [this] {
          Synchronize([this] {
            JobsLink().JobStepIt();
            if (OnStep_) OnStep_();
          });
        });
  }
}
