#include "signals/SimCalc.h"

#include <algorithm>
#include <vector>

#include "chart/ChartA.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/market/Sessions.h"
#include "platform/Exception.h"
#include "signals/SignalBreakouts.h"
#include "signals/SignalChannels.h"
#include "signals/SignalDataRows.h"
#include "signals/SignalDatedSteps.h"
#include "signals/SignalDivergences.h"
#include "signals/SignalNamedRows.h"
#include "signals/MySimEntries.h"
#include "signals/SignalParabolic.h"
#include "signals/SimSearch.h"
#include "signals/TradeSim.h"

namespace {

const QString SimCalcWhere = QStringLiteral("TChartA.SimCalc");

// Step 1.1: the wait-and-see exits take part exactly when SimYosumi is 1.
void ChooseYosumi(TChartA& C) {
  TSimItems& sims = C.ItemSetsForCalc().Simulations;
  const bool on = C.GetParam().SimYosumi == 1;
  sims.Set(smYsmk, on);
  sims.Set(smYsmu, on);
}

// Step 1.2, first half: a computation starts from clear flags, run counts
// and channel lines on every bar it covers.
void ClearBar(TData& b) {
  b.SimFlags.fill(false);
  b.SimRuns.fill(0);
  b.SenkA.fill(Currency());
  b.SenkB.fill(Currency());
  b.TreSk.fill(Currency());
  b.HlCnt = 0;
  b.HlExit = Currency();
  b.DrStop = Currency();
  b.DrTrack = 0;
  b.AnWtCd = 0;
  b.Sanyaku.fill('-');
  b.IchiKumo = Currency();
  b.ScalSt = 0;
  b.DStoSt = 0;
  b.SgvCnt = 0;
  b.TrLnDir = 0;
  b.SnkAB = b.SnkAW = b.SnkBB = b.SnkBW = Currency();
  b.SnkAR = b.SnkAS = b.SnkBR = b.SnkBS = Currency();
  b.KgBrk = b.KgH = b.KgL = Currency();
  b.KgCnt = 0;
  b.PfSgCnt = 0;
}

// The (fast, slow) pair of a comparison mode; False for an unknown mode.
bool PickPair(int AMode, const TData& B, Currency& AFast, Currency& ASlow) {
  switch (AMode) {
    case 0:
      AFast = B.Ed, ASlow = B.Av1;
      return true;
    case 1:
      AFast = B.Ed, ASlow = B.Av2;
      return true;
    case 2:
      AFast = B.Ed, ASlow = B.Av3;
      return true;
    case 3:
      AFast = B.Av1, ASlow = B.Av2;
      return true;
    case 4:
      AFast = B.Av1, ASlow = B.Av3;
      return true;
    case 5:
      AFast = B.Av2, ASlow = B.Av3;
      return true;
    default:
      return false;
  }
}

// Step 1.3: the buy and sell comparison pairs and their spreads.
void CopyCrossPair(const TSimThRec& th, TData& b) {
  PickPair(th.SimAvAk, b, b.AvGcF, b.AvGcU);
  PickPair(th.SimAvAu, b, b.AvDcF, b.AvDcU);
  b.AvGcB = PairRate(b.AvGcU, b.Ed) - PairRate(b.AvGcF, b.Ed);
  b.AvDcB = PairRate(b.AvDcU, b.Ed) - PairRate(b.AvDcF, b.Ed);
}

// Steps 1.2 and 1.3 in one walk over the bars (each bar's record is large,
// so every separate walk is a walk through memory): the bars AFrom..ATo
// are cleared and get their comparison pairs, and the priced bars from the
// first displayed one to ATo are counted, the last of them, the bars that
// open a minute session, and the mean of close / (high - low) x 100 over
// them. Each step reads and writes only the bar it is on (and the date of
// the bar before), none reads what another writes, and the mean adds in
// bar order, so the walk gives what the steps one after the other gave.
void PrepareBars(TChartA& C, int AFrom, int ATo) {
  C.LastIdx = -1;
  C.PricedCnt = 0;
  C.NewSessCnt = 0;
  C.AvRangeRate = Currency();
  const bool minutes = C.Style == chtFun;
  const TSimThRec& th = C.GetSimThs();
  const int firstCounted = std::max(C.SIndex, 0);
  Currency sum;
  for (int i = std::min(AFrom, firstCounted); i <= ATo; ++i) {
    TData& b = C.Datas[size_t(i)];
    const bool prepared = i >= AFrom;
    if (prepared) ClearBar(b);
    if (i >= firstCounted && b.Ed > Currency()) {
      C.LastIdx = i;
      ++C.PricedCnt;
      if (minutes) {
        bool dayStart = false;
        const TDateTime before = i > 0 ? C.Datas[size_t(i - 1)].Dt : TDateTime(0);
        if (IsNewSession(C.Code, dayStart, before, b.Dt)) ++C.NewSessCnt;
      }
      // The money division of close x 100 by the range, in 64 bits where
      // the operands fit (every evaluation of a search runs this over all
      // bars).
      sum += TradePercent(b.Ed, b.Hi - b.Lo);
    }
    if (prepared) CopyCrossPair(th, b);
  }
  C.AvRangeRate = DivCurrDef(sum, Currency(C.PricedCnt), Currency());
}

// The chart-wide extremes the per-bar rows track start empty on every run.
void ResetChartExtremes(TChartA& C) {
  const Currency hi = Currency(TrackHighStart), lo = Currency(TrackLowStart);
  C.BoAWMax = C.BoBWMax = C.SnkAWMax = hi;
  C.BoAWMin = C.BoBWMin = C.SnkAWMin = lo;
  C.SanyakuLast.fill('-');
}

}  // namespace

Currency PairRate(Currency AValue, Currency ABase) {
  // Both below 2^41 in raw units: their difference stays below 2^42, where
  // the trade rate's division runs in 64 bits with the same rounding.
  constexpr int64_t Fits = int64_t(1) << 41;
  const int64_t v = AValue.Raw(), b = ABase.Raw();
  if (b == 0 || v <= -Fits || v >= Fits || b <= -Fits || b >= Fits) return GetUpDownRate(AValue, ABase);
  return TradePercent(AValue - ABase, ABase);
}

void TSimCalc::SearchSimulation(TChartA& AChart) { ::SearchSimulation(AChart); }

void TSimCalc::ApplyMySim(TChartA& AChart) { ::ApplyMySim(AChart); }

bool TSimCalc::SimCalc(TChartA& AChart) {
  try {
    Run(AChart);
    return true;
  } catch (const std::exception& e) {
    AChart.ErrLog(ExceptionMessage(e), SimCalcWhere);
  } catch (...) {
    AChart.ErrLog(QStringLiteral("unknown exception"), SimCalcWhere);
  }
  return false;
}

void TSimCalc::Run(TChartA& C) const {
  ChooseYosumi(C);
  const int from = C.GetCalcStart();
  const int to = std::min(C.EIndex, int(C.Datas.size()) - 1);
  PrepareBars(C, from, to);
  InverseWatchCodes(C.Datas, C.GetSimThs(), C.SIndex, C.LastIdx, from, to);
  ResetChartExtremes(C);
  DatedSignals(C, from);
  ParabolicPass(C.Datas, C.GetParam(), from, C.LastIdx, to);
  TrendPointSignals(C.Datas, C.TrendDatas);
  TSimThRec& ths = C.GetSimThs();
  RegressionChannel(C.Datas, C.GetParam(), ths, false, C.SIndex, C.LastIdx, C.ChannelWins[0]);
  RegressionChannel(C.Datas, C.GetParam(), ths, true, C.SIndex, C.LastIdx, C.ChannelWins[1]);
  // The trend channel runs over the segments between the zigzag's points.
  std::vector<int> points;
  points.reserve(C.TrendDatas.size());
  for (const TTrendData& t : C.TrendDatas) points.push_back(t.Idx);
  TrendChannels(C.Datas, points, C.SIndex, C.ChannelWins[2]);
  if (C.GetParam().Fitting) DefaultFittedLevels(ths);
  KagiBreakouts(C.Datas, C.Kagis, C.SIndex, to);
  PointFigureBreakouts(C.Datas, C.PfDatas, C.GetPFBoxSize(), C.SIndex, to);
  ZoneSteps(C);
  BarRules(C, from, to);
  SimulateTrades(C, from, to);
}

namespace {
thread_local const TChartA* CandidateChart = nullptr;
}  // namespace

TCandidateEvaluation::TCandidateEvaluation(const TChartA& AChart) : Old_(CandidateChart) { CandidateChart = &AChart; }
TCandidateEvaluation::~TCandidateEvaluation() { CandidateChart = Old_; }
bool TCandidateEvaluation::Covers(const TChartA& AChart) { return CandidateChart == &AChart; }

// The rows whose flags a computation reads. A shown chart draws the flags
// of every signal, and the majority vote of set 1 reads every signal that
// fires; otherwise only the chosen pairs count (see TradeSim), so a data
// row, which writes nothing but its own pair's flags, runs only for a
// chosen pair. The named rows also keep state on the bars and run always,
// except in a candidate search's evaluations, which read only the totals:
// there a named row runs for its chosen pairs, the HL band and Dip and
// Rally rows also where they set the exits the trading reads, and the
// pattern forecast always: a redraw keeps its flags as the dated signals of
// the computations after it (TChartA::ShiftSims).
std::vector<const TSignalRow*> TSimCalc::RowsToRun(TChartA& C) const {
  std::vector<const TSignalRow*> rows;
  rows.reserve(Rows_.size());
  const bool all = !C.CalcOnly || (C.IniMode == 1 && C.MajorityVote) || C.GetDspAnalyze() == 2;
  const bool totalsOnly = !all && TCandidateEvaluation::Covers(C);
  const TSimItems& sims = C.ItemSetsForCalc().Simulations;
  auto chosen = [&sims](TSimItem ABuy) {
    return ABuy != smNone && (sims.Contains(ABuy) || sims.Contains(GetPairSimItem(ABuy)));
  };
  const bool hlExits = totalsOnly && C.IsYsmOn() && C.IsHlOnly();
  const bool drExits = totalsOnly && C.IsSimPair(smDR1k);
  for (const TSignalRow& row : Rows_) {
    bool run = all || chosen(row.Buy) || chosen(row.Also[0]) || chosen(row.Also[1]);
    if (!run && row.Run)
      run = !totalsOnly || row.Buy == smShtk || (row.Buy == smHl1k && hlExits) || (row.Buy == smDR1k && drExits);
    if (run) rows.push_back(&row);
  }
  return rows;
}

void TSimCalc::BarRules(TChartA& C, int AFrom, int ATo) const {
  if (Rows_.empty()) return;
  const std::vector<const TSignalRow*> rows = RowsToRun(C);
  const TChartParam& param = C.GetParam();
  const TSimThRec& ths = C.GetSimThs();
  // No row writes the parameters or thresholds, so what a data row reads
  // of them holds for the whole walk.
  std::vector<TDataRowPlan> plans(rows.size());
  for (size_t r = 0; r < rows.size(); ++r)
    if (!rows[r]->Run)
      plans[r] = PlanDataRow(rows[r]->Data, param, ths, rows[r]->Data.Need.MaxPeriod ? C.GetMaxPeriod() : 0);
  for (int w = std::max(AFrom, 2); w <= ATo; ++w) {
    TData& cur = C.Datas[size_t(w)];
    const TData& prev = C.Datas[size_t(w - 1)];
    const TData& prev2 = C.Datas[size_t(w - 2)];
    // A bar without a close, or after one, gets no signal.
    if (cur.Ed <= Currency() || prev.Ed <= Currency() || prev2.Ed <= Currency()) continue;
    TSignalBar bar{C, param, ths, C.Datas, w, cur, prev, prev2};
    for (size_t r = 0; r < rows.size(); ++r) {
      const TSignalRow* row = rows[r];
      if (row->Run)
        row->Run(bar);
      else
        RunDataRow(bar, row->Buy, row->Data, plans[r]);
    }
  }
}

TSimCalc& SimCalcService() {
  static TSimCalc service;
  return service;
}
