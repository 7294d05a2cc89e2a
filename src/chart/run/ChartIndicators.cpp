// The chart's side of the indicator computation: it hands its bars, the
// current parameter set and its item sets to the one indicator context,
// runs the range statistics, and forwards the helpers of src/indicators
// under the chart's own method names.

#include "chart/ChartA.h"
#include "components/ErrorReport.h"
#include "datastore/market/MarketClass.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/RangeStats.h"
#include "platform/Thread.h"

// What the helpers read; cheap (no allocation), so every forwarder calls it.
void TChartA::SyncIndicatorContext() {
  TIndicatorContext& c = Ind_;
  c.Datas = &Datas;
  c.Param = &GetParam();
  c.SimThs = &GetSimThs();
  c.ChtIndexs = GetItemSets().ChtIndexs;
  c.Style = Style;
  c.SijoKbn = SijoKbn;
  c.Code = Code;
  c.HasDk = HasDk;
  c.CalcOnly = CalcOnly;
  c.Shown = !CalcOnly && View_ != nullptr && IsMainThread();
  c.FunMinutes = FunMinutes;
  c.FCdsHigh = FCdsHigh;
  c.SIndex = SIndex;
  c.EIndex = EIndex;
  c.CalcStart = GetCalcStart();
  c.LastIdx = LastIdx;
  // The simulated trading's rate sums, read by GetBuyProfit/GetSellProfit.
  c.SimBuyProfit = SimTotals.RateSum[ssLong];
  c.SimSellProfit = SimTotals.RateSum[ssShort];
  if (!c.OnProgramError)
    c.OnProgramError = [this](const QString& text, bool show) {
      // The step of the pass that reports, where the pass keeps it.
      PublishPassStep();
      if (show)
        PrgErrorMsg(text);
      else
        ErrLog(text, QStringLiteral("TChartA.AveValue"));
    };
}

// The start of a run: everything synced, the signal sets worked out once,
// and the families' pass state back to its start values.
// Every test of the chosen signals that the steps before the signal
// computation make (the pattern shift's old prices, the regression vector,
// the turning points' width) is on one of these.
TSimItems TChartA::IndicatorInputSims() const {
  static const TSimItems read{smShtk, smShtu, smVc1k, smVc1u, smTo1k, smTo1u, smDv1k};
  TSimItems sims = GetItemSets().Simulations;
  sims *= read;
  return sims;
}

void TChartA::PrepareIndicatorRun() {
  SyncIndicatorContext();
  ChooseContextSims();
  Ind_.UsCode = IsUsCd(Code, true);
  Ind_.Pass.Reset();
}

void TChartA::ChooseContextSims() {
  TIndicatorContext& c = Ind_;
  c.Simulations = GetItemSets().Simulations;
  c.SimsOn.Clear();
  c.SimsStrict.Clear();
  for (int s = 0; s < SimItemCount; ++s) {
    const auto sim = static_cast<TSimItem>(s);
    if (!c.Simulations.Contains(sim)) continue;
    c.SimsOn.Set(sim, IsSim(sim, false));
    c.SimsStrict.Set(sim, IsSim(sim, true));
  }
}

TIndicatorContext& TChartA::IndicatorContext() {
  SyncIndicatorContext();
  return Ind_;
}

// Step 1120: the statistics into the chart's fields, and the context's
// LastIdx for the steps after it.
void TChartA::RangeStatsStep() {
  SyncIndicatorContext();
  TRangeStats& s = Ind_.Stats;
  CalcRangeStats(Ind_, s);
  LastIdx = s.LastIdx;
  PricedCnt = s.PricedCnt;
  HiIdx = s.HiIdx;
  LoIdx = s.LoIdx;
  EdMin = s.EdMin;
  EdMax = s.EdMax;
  AveBody = s.AveBody;
  AveDaikin = s.AveDaikin;
  DspAveDk = s.DspAveDk;
  DkScale = s.DkScale;
  CntTbl = s.CntTbl;
  Ind_.LastIdx = LastIdx;
}

// ---- the helpers under the chart's names

Currency TChartA::AveValue(int AIndex, int AAveDsp, int AShift) {
  return ::AveValue(IndicatorContext(), AIndex, AAveDsp, AShift);
}
Currency TChartA::AveSimple(int N, int AIndex, int AAveDsp, int AShift) {
  return ::AveSimple(IndicatorContext(), N, AIndex, AAveDsp, AShift);
}
int TChartA::GetPriceDsp(int ASwitch) const { return ::GetPriceDsp(ASwitch); }
Currency TChartA::GetWeightPrice(int AIndex) { return ::GetWeightPrice(IndicatorContext(), AIndex); }
bool TChartA::GetBarPrices(int AIndex, Currency& O, Currency& H, Currency& L, Currency& E, int& AShape) {
  return ::GetBarPrices(IndicatorContext(), AIndex, O, H, L, E, AShape);
}
Currency TChartA::CalcPivot(Currency H, Currency L, Currency E, Currency& HBOP, Currency& R2, Currency& R1,
                            Currency& S1, Currency& S2, Currency& LBOP) const {
  return ::CalcPivot(H, L, E, HBOP, R2, R1, S1, S2, LBOP);
}
bool TChartA::GetPrevDiffs(int AIndex, Currency& O, Currency& H, Currency& L, Currency& E) {
  return ::GetPrevDiffs(IndicatorContext(), AIndex, O, H, L, E);
}
bool TChartA::GetOpenDiffs(int AIndex, Currency& O, Currency& H, Currency& L, Currency& E) {
  return ::GetOpenDiffs(IndicatorContext(), AIndex, O, H, L, E);
}
void TChartA::TrackRange(Currency& ALow, Currency& AHigh, Currency AValue, bool AOn) const {
  ::TrackRange(ALow, AHigh, AValue, AOn);
}
void TChartA::TrackRange10(Currency& ALow, Currency& AHigh, Currency AValue, bool AOn) const {
  ::TrackRange10(ALow, AHigh, AValue, AOn);
}
void TChartA::TrackIntRange(int& ALow, int& AHigh, Currency AValue, bool AOn) const {
  ::TrackIntRange(ALow, AHigh, AValue, AOn);
}
int TChartA::GetZoneCode(int ALowTh, int AHighTh, Currency AEd, Currency ADk) {
  return ::GetZoneCode(IndicatorContext(), ALowTh, AHighTh, AEd, ADk);
}
Currency TChartA::RootScale(Currency AValue) const { return ::RootScale(AValue); }
Currency TChartA::CompressValue(int ABase, bool AOn, Currency AValue) {
  return ::CompressValue(IndicatorContext(), ABase, AOn, AValue);
}
Currency TChartA::GetBuyProfit() { return ::GetBuyProfit(IndicatorContext()); }
Currency TChartA::GetSellProfit() { return ::GetSellProfit(IndicatorContext()); }

// The per-session results once the signal simulation ran; nothing without
// parent bars.
void TChartA::CalcKjRieki() {
  TIndicatorContext& c = IndicatorContext();
  c.KjBuyRieki = c.KjSellRieki = Currency();
  if (!IsPtCanShown(false)) return;
  std::vector<TParentRange> ranges;
  ranges.reserve(PtCans.size());
  for (const TPtCan& p : PtCans) ranges.push_back({p.First, p.Last});
  CalcSessionProfits(c, ranges, IsFunGap(), KjRiekis);
  if (IsKjRieki()) AverageSessionProfits(KjRiekis, GetParam().CalcSess, c.KjBuyRieki, c.KjSellRieki);
}
