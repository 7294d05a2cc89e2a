// The phases of a display run in their fixed order, and the phases that
// belong to the run itself: the session anchor of per-session computation
// of minute bars, the shift-pattern list and the own-simulation entries,
// the signal simulation's call. The indicator, series and pane phases live
// in their own units (the computations in src/indicators); the comments
// below name the file of each.

#include "chart/run/ChartPhases.h"

#include <array>
#include <atomic>
#include <span>

#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "datastore/market/Sessions.h"
#include "indicators/DisplayNormalise.h"
#include "indicators/PassSteps.h"
#include "indicators/ThresholdFitting.h"
#include "indicators/WindowSums.h"

namespace {

const QString PhaseRtn = QStringLiteral("ShowKabuka(SIndex,");

}  // namespace

std::span<const TChartPhase> TChartA::PhaseTable() {
  using K = TPhaseKind;
  static const std::array<TChartPhase, 27> table{{
      {1120, "range statistics", K::Both, &TChartA::PhaseRangeStats},
      {1125, "old-price projection", K::Both, &TChartA::PhaseOldPrices},
      {1128, "comparison codes", K::Both, &TChartA::PhaseExCdReload},
      {1130, "parent bars", K::Both, &TChartA::PhaseParentBars},
      {1132, "MACD pre-pass", K::Both, &TChartA::PhaseMacdPre},
      {1133, "CCI and Coppock pre-passes", K::Both, &TChartA::PhaseCciCoppockPre},
      {1133, "new-price bars", K::Both, &TChartA::PhaseNewPrice},
      {1134, "kagi, renko, point and figure", K::Both, &TChartA::PhaseKagiRenkoPF},
      {1135, "inverse watch", K::Both, &TChartA::PhaseInvWatch},
      {1136, "generation bars", K::ShownOnly, &TChartA::PhaseGenBars},
      {1136, "session anchor", K::Both, &TChartA::PhaseSessAnchor},
      {1140, "pass reset", K::Both, &TChartA::PhasePassReset},
      {1200, "per-bar pass", K::Both, &TChartA::PhaseBarPass},
      {1295, "normalisation and thresholds", K::Both, &TChartA::PhaseNormalise},
      {1300, "series construction", K::ShownOnly, &TChartA::PhaseBuildSeries},
      {1390, "turning points", K::Both, &TChartA::PhaseTrendPoints},
      {1400, "signal simulation", K::Both, &TChartA::PhaseSimCalc},
      {1410, "shift patterns and own simulation", K::Both, &TChartA::PhaseAfterSim},
      {1420, "calculation-only exit", K::CalcOnlyExit, nullptr},
      {1420, "side charts", K::ShownOnly, &TChartA::PhaseSideCharts},
      {1420, "market cap, own trades, trend table", K::ShownOnly, &TChartA::PhaseJikaTrades},
      {1420, "fill set-up", K::ShownOnly, &TChartA::PhaseFillSetup},
      {1430, "series fill", K::ShownOnly, &TChartA::PhaseFill},
      {1440, "automatic trend line", K::ShownOnly, &TChartA::PhaseAutoTrendLine},
      {1450, "price-band volume", K::ShownOnly, &TChartA::PhaseBandVolume},
      {1450, "pane ranges", K::ShownOnly, &TChartA::PhasePaneRanges},
      {1480, "logarithmic time axis", K::ShownOnly, &TChartA::PhaseLogTimeAxis},
  }};
  return table;
}

void TChartA::RunPhase(const TChartPhase& APhase) {
  SetErrRtn(PhaseRtn, APhase.Step);
  (this->*APhase.Run)();
}

// ---- phases of the indicator, series and pane units

// The statistics of the displayed bars (ChartIndicators.cpp).
void TChartA::PhaseRangeStats() { RangeStatsStep(); }
// PhaseOldPrices, PhaseExCdReload: ChartOldPrices.cpp.
// PhaseParentBars, PhaseGenBars: ChartParentBars.cpp; PhaseKagiRenkoPF,
// PhaseInvWatch, PhaseNewPrice, PhaseSideCharts: ChartBoxCharts.cpp.
void TChartA::PhaseNormalise() {
  DekiCenter = DekiCenterOf(Ind_);
  NormaliseBars(Ind_);
  // The trend-point step and the signal computation refill these lists
  // later in the run.
  TrendDatas.clear();
  TrExDatas.clear();
  Seasons.clear();
  KindSeasons.clear();
  Dvr1Zones.clear();
  Dvr2Zones.clear();
  Dvr3Items.clear();
  // Fitting writes only the chart's own fitted record of the set.
  if (GetParam().Fitting) ThresholdFittingPhase(Ind_);
  ThresholdBands(Ind_);
}
// PhaseBuildSeries: ChartSeriesBuild.cpp.
void TChartA::PhaseTrendPoints() {
  TrendPointsPhase(Ind_, {TrendDatas, TrExDatas, TrendLastEd, TrendTurnLevel, TrendLastPeak, TrendLastTrough});
}
// PhaseJikaTrades: ChartOwnTrades.cpp.
// The gap table and the fill's start values: FillSeries sets them first.
void TChartA::PhaseFillSetup() {}
void TChartA::PhaseFill() { FillSeries(); }
// PhaseAutoTrendLine: ChartSeriesFill.cpp.
// PhaseBandVolume: ChartPriceBands.cpp.
void TChartA::PhasePaneRanges() { SetPaneRanges(); }
// PhaseLogTimeAxis: ChartLogTimeAxis.cpp.

// ---- the per-bar pass

namespace {

// Every bar from First to Last with every step of the pass; AStep is the
// trace step the pass writes (the process-wide one, or the unattended
// chart's own).
template <bool Unattended>
void WalkBars(TIndicatorContext& C, TDatas& Bars, int First, int Last, std::atomic<int>& AStep) {
  // The steps read the bar before in place: no step writes a field of it
  // that a later step of the same bar reads (the results guard of the
  // calculation-only display holds that), so no copy of the record is made.
  static const TData none{};
  for (int i = First; i <= Last; ++i) {
    const TDataIdx* ahead = PassAheadRecord(Bars, i + PassPrefetchAhead);
    const TData& prev = i == 0 ? none : Bars[size_t(i - 1)];
    const bool prevOk = prev.Ed > 0;
    RunPassBar<Unattended>(C, i, prev, prevOk, Bars[size_t(i)].Ed > 0, AStep, ahead);
  }
}

}  // namespace

void TChartA::PublishPassStep() {
  if (StepSink_ == &PassStep_) ErrNo.store(PassStep_.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// Every bar from the first computed one to the last of the array, future
// bars included. The steps up to the bands run for every bar and test the
// close themselves; the others only for a priced bar (PassSteps.h).
void TChartA::PhaseBarPass() {
  const int last = int(Datas.size()) - 1;
  const bool unattended = CalcOnly && !View_;
  if (unattended) PassStep_.store(ErrNo.load(std::memory_order_relaxed), std::memory_order_relaxed);
  std::atomic<int>& step = unattended ? PassStep_ : ErrNo;
  StepSink_ = &step;
  // The pass's last step becomes the process-wide one, also when a step
  // throws (before the run reports it).
  struct TPublish {
    TChartA& C;
    explicit TPublish(TChartA& AC) : C(AC) {}
    TPublish(const TPublish&) = delete;
    TPublish& operator=(const TPublish&) = delete;
    ~TPublish() {
      C.PublishPassStep();
      C.StepSink_ = nullptr;
    }
  } publish{*this};
  const TWindowSumsScope sums(Ind_);
  // The routine text stays the run's; only the step moves.
  if (unattended)
    WalkBars<true>(Ind_, Datas, GetCalcStart(), last, step);
  else
    WalkBars<false>(Ind_, Datas, GetCalcStart(), last, step);
}

// ---- phases of the run itself

// The opening of the CalcSess-th newest session, but never before the
// first displayed bar: per-session computation of minute bars starts there.
void TChartA::PhaseSessAnchor() {
  CalcSessDt = 0;
  CalcSessIdx = 0;
  if (!IsCalcSess(false) || FCdsHigh < 0 || FCdsHigh >= int(Datas.size())) return;
  const int want = GetParam().CalcSess;
  CalcSessDt = EncodeDate(2199, 12, 31);
  const TDateTime sMin = TruncToMinute(SDate);
  int n = 0;
  for (int i = FCdsHigh; i >= 0; --i) {
    const TDateTime t = Datas[size_t(i)].Dt;
    bool dayStart = false;
    if (TruncToMinute(t) < CalcSessDt && sMin < CalcSessDt && IsNewSession(Code, dayStart, CalcSessDt, t)) {
      ++n;
      CalcSessDt = GetSessionStartAt(Code, t);
      const TDateTime anchor = TruncToMinute(CalcSessDt);
      for (int j = i; j >= 0; --j) {
        if (TruncToMinute(Datas[size_t(j)].Dt) == anchor) {
          CalcSessIdx = j;
          break;
        }
      }
      if (n >= want) break;
    }
  }
  if (n == 0 || SameMinute(CalcSessDt, SDate)) {
    CalcSessDt = 0;
    CalcSessIdx = 0;
  }
}

void TChartA::PhaseSimCalc() { SimCalc(); }

void TChartA::PhaseAfterSim() {
  ShiftSims.clear();
  const int last = std::min(LastIdx, int(Datas.size()) - 1);
  for (int i = GetCalcStart(); i <= last; ++i) {
    const TData& b = Datas[size_t(i)];
    const bool buy = b.S().SimFlags[smShtk];
    const bool sell = b.S().SimFlags[smShtu];
    if (buy || sell) ShiftSims.push_back({b.Dt, buy, sell});
  }
  CalcKjRieki();
  ChartSignals().ApplyMySim(*this);
}
