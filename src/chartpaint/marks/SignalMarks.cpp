// The signal marks of a priced bar in the foreground pass: the simulation
// pane's entry and exit marks, the stacks under the low and over the high
// of the price bar, the divergence marks on the price pane's bottom edge and
// one mark per fired signal kind on the line of its indicator pane.

#include "chartpaint/marks/SignalMarks.h"

#include <algorithm>
#include <array>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

namespace {

// Wraps an expression in a lambda without captures, which converts to the plain function pointer a
// constexpr row can hold. The expression may use C, b, bar and buy by those names. A row with
// nullptr instead has its value read by SignalMarks through GetItemValue.
#define VAL(expr) [](TChartA& C, const TData& b, int bar, bool buy) -> Currency { return expr; }

Currency MacdHist(const TChartA& C, const TData& b) {
  // A negative scale means the histogram is not scaled: a MACD of 3 gives 6 with scale 2, but
  // stays 3 with scale -1. A scale of 0 does count and gives 0.
  return C.MacdHistScale >= Currency() ? b.X().MACD * C.MacdHistScale : b.X().MACD;
}

// clang-format off
constexpr TPaneMarkRow kPaneMarkRows[] = {
    {smIc0k, chiIchiB, chiNone, chiNone, VAL(C.GetIchiKairi(3, bar))},
    {smAv1Sk, chiAv1S, chiNone, chiNone, nullptr},
    {smAv1k, chiAv1B, chiNone, chiNone, nullptr},
    {smAv2Sk, chiAv2S, chiNone, chiNone, nullptr},
    {smAv2k, chiAv2B, chiNone, chiNone, nullptr},
    {smAv3Sk, chiAv3S, chiNone, chiNone, nullptr},
    {smAv3k, chiAv3B, chiNone, chiNone, nullptr},
    {smAvAk, chiAvGcB, chiAvDcB, chiNone, nullptr},
    {smAvZk, chiAvZB, chiNone, chiNone, VAL(Currency(b.X().AvZB))},
    {smHm1k, chiHMAS, chiNone, chiNone, nullptr},
    {smHm2k, chiHMAR, chiNone, chiNone, nullptr},
    {smKm1k, chiKAMAS, chiNone, chiNone, nullptr},
    {smKm2k, chiKAMAK, chiNone, chiNone, nullptr},
    {smAv4k, chiAv4B, chiNone, chiNone, VAL(b.X().Av4)},
    {smAv5k, chiAv5, chiNone, chiNone, VAL(b.X().Av5Trail)},
    {smAt1k, chiAtrK, chiNone, chiNone, nullptr},
    {smPv1k, chiPivoD, chiNone, chiNone, nullptr},
    {smFP1k, chiFbPvD, chiNone, chiNone, nullptr},
    {smNr1k, chiNRD, chiNone, chiNone, nullptr},
    {smSeAk, chiSnkAB, chiNone, chiNone, nullptr},
    {smSeBk, chiSnkBB, chiNone, chiNone, nullptr},
    {smBo1k, chiBoAB, chiNone, chiNone, nullptr},
    {smBoB1k, chiBoBB, chiNone, chiNone, nullptr},
    {smChs1k, chiAvKB, chiNone, chiNone, VAL(buy ? b.X().AvKB2 : b.X().AvKB1)},
    {smMa1k, chiMACD, chiNone, chiNone, VAL(b.MacdLine)},
    {smMa2k, chiMACD, chiNone, chiNone, VAL(b.MacdLine)},
    {smMa3k, chiMACD, chiNone, chiNone, VAL(buy ? std::min(Currency(), MacdHist(C, b)) : std::max(Currency(), MacdHist(C, b)))},
    {smSc1k, chiStc1, chiNone, chiStc2, VAL(b.X().Stc1)},
    {smSc2k, chiStc1, chiNone, chiStc2, VAL(b.X().Stc1)},
    {smDm1k, chiDMI1, chiNone, chiNone, VAL(buy ? b.X().DMI1 : b.X().DmiMinus)},
    {smDmAk, chiDmiA, chiNone, chiNone, VAL(buy ? std::min(Currency(), b.X().DMI1 - b.X().DmiMinus) : std::max(Currency(), b.X().DMI1 - b.X().DmiMinus))},
    {smVc1k, chiVec, chiNone, chiNone, nullptr},
    {smMo1k, chiMoMaD, chiNone, chiNone, nullptr},
    {smAr1k, chiArn, chiNone, chiNone, VAL(buy ? b.X().ArnUp : b.X().ArnDn)},
    {smCa2k, chiCaAvO, chiNone, chiNone, nullptr},
    {smVw1k, chiVwp1, chiNone, chiNone, VAL(C.CompressValue(0, true, b.X().Vwp1))},
    {smVw2k, chiVwp2, chiNone, chiNone, VAL(C.CompressValue(0, true, b.X().Vwp2))},
    {smVw3k, chiVwp3, chiNone, chiNone, VAL(C.CompressValue(0, true, b.X().Vwp3))},
    {smPs1k, chiPsyc, chiNone, chiNone, nullptr},
    {smRs1k, chiRSI1, chiNone, chiRSI2, VAL(b.X().RSI1)},
    {smRs2k, chiRSI1, chiNone, chiRSI2, VAL(b.X().RSI1)},
    {smRsBBk, chiRSIBB, chiNone, chiNone, nullptr},
    {smRsM1k, chiRSIMA, chiNone, chiNone, VAL(buy ? std::min(b.X().RsiMaRsi, b.X().RsiMaSg) : std::max(b.X().RsiMaRsi, b.X().RsiMaSg))},
    {smSRs1k, chiSRsi1, chiNone, chiSRsi2, VAL(b.X().SRsi1)},
    {smSRs2k, chiSRsi1, chiNone, chiSRsi2, VAL(b.X().SRsi1)},
    {smVd1k, chiVd1, chiNone, chiVd2, VAL(b.X().Vd1)},
    {smVd2k, chiVd1, chiNone, chiVd2, VAL(b.X().Vd1)},
    {smQq1k, chiQQE, chiNone, chiNone, VAL(b.X().QQETrail)},
    {smRc1k, chiRCI1, chiNone, chiRCI2, VAL(b.X().RCI1)},
    {smRc2k, chiRCI1, chiNone, chiRCI2, VAL(b.X().RCI1)},
    {smSt1k, chiSto1, chiNone, chiSto2, VAL(b.X().StoK)},
    {smSt2k, chiSto1, chiNone, chiSto2, VAL(b.X().Sto1)},
    {smDs1k, chiDSto, chiNone, chiNone, nullptr},
    {smRr1k, chiR1, chiNone, chiR2, VAL(b.X().R1)},
    {smRr2k, chiR1, chiNone, chiR2, VAL(b.X().R1)},
    {smCc1k, chiC1, chiNone, chiNone, nullptr},
    {smCc2k, chiC2, chiNone, chiNone, nullptr},
    {smUo1k, chiUo1, chiNone, chiUo2, VAL(b.X().Uo1)},
    {smUo2k, chiUo1, chiNone, chiUo2, VAL(b.X().Uo1)},
    {smWa1k, chiWAD, chiNone, chiNone, nullptr},
    {smEl1k, chiEld, chiNone, chiNone, VAL(buy ? b.X().EldBear : b.X().Eld)},
    {smSR1k, chiSRoc1, chiNone, chiSRoc2, VAL(b.X().SRoc1)},
    // The sell side of the second S-ROC signal sits on the second line.
    {smSR2k, chiSRoc1, chiNone, chiSRoc2, VAL(buy ? b.X().SRoc1 : b.X().SRocLine2)},
    {smCi1k, chiCci1, chiNone, chiCci2, VAL(b.X().Cci1)},
    {smCi2k, chiCci1, chiNone, chiCci2, VAL(b.X().Cci1)},
    {smCo1k, chiCo1, chiNone, chiCo2, VAL(b.X().Co1)},
    {smCo2k, chiCo1, chiNone, chiCo2, VAL(b.X().Co1)},
    {smSh1k, chiShino, chiNone, chiShin2, VAL(b.X().Shin1)},
    {smSh2k, chiShino, chiNone, chiShin2, VAL(b.X().Shin1)},
    {smOb2k, chiObv2, chiNone, chiNone, VAL(b.X().ObvAv1)},
    {smVo1k, chiVo, chiNone, chiNone, nullptr},
    {smSv1k, chiSVR, chiNone, chiNone, nullptr},
    {smFo1k, chiFo, chiNone, chiNone, nullptr},
    {smAd1k, chiAd, chiNone, chiNone, nullptr},
    {smCpv1k, chiCpvS, chiNone, chiNone, nullptr},
    {smCv1k, chiCvd, chiNone, chiNone, nullptr},
};
// clang-format on

// The row of each kind, built once.
const std::array<const TPaneMarkRow*, SimItemCount>& RowOfKind() {
  // Built on the first call and shared from then on. Kinds that no row names stay null, and
  // callers rely on that to skip them.
  static const std::array<const TPaneMarkRow*, SimItemCount> table = [] {
    std::array<const TPaneMarkRow*, SimItemCount> t{};
    for (const TPaneMarkRow& r : kPaneMarkRows) {
      // One row serves both sides: it is entered under its buy kind and under the sell kind
      // SimPairOffset further on. That is why the rows list buy kinds only, and why code reading a
      // row must work out the side from the kind.
      t[r.Buy] = &r;
      t[r.Buy + SimPairOffset] = &r;
    }
    return t;
  }();
  return table;
}

// Only the buy kinds are listed; the sell side is reached by adding SimPairOffset to each.
constexpr TSimItem BuyExits[] = {smKt1k, smKt2k, smKt3k};
constexpr TSimItem Divergences[] = {smDv1k, smDv2k, smDv3k, smDv3Ik};

}  // namespace

// The span looks into the static table, so it stays valid for the whole run.
std::span<const TPaneMarkRow> PaneMarkRows() { return kPaneMarkRows; }

// Returns null for a kind without a row. The index is not checked, so ASim must lie below
// SimItemCount.
const TPaneMarkRow* FindPaneMarkRow(TSimItem ASim) { return RowOfKind()[ASim]; }

// ---- the signal phase of a priced bar

bool TBarPhases::IsExitFired(bool ABuy, bool AEither) const {
  // Tells whether one side has an exit on this bar. A flag in the data is not enough: each kind
  // must also be switched on, the first through IsYsmOn, the three listed ones through L.Sims.
  const auto side = [this](bool buy) {
    const TData& b = *L.Bar;
    const int off = buy ? 0 : SimPairOffset;
    const TSimItem ysm = buy ? smYsmk : smYsmu;
    if (C.IsYsmOn() && b.S().SimFlags[ysm]) return true;
    for (TSimItem k : BuyExits) {
      const TSimItem s = TSimItem(k + off);
      if (L.Sims.Contains(s) && b.S().SimFlags[s]) return true;
    }
    // A reversal stop of the other side closes this one.
    const TSimItem kt1 = TSimItem(smKt1k + off);
    // This test does not ask L.Sims, so the flag counts here even when the kind itself is not
    // selected.
    return C.IsDR1On(!buy) && b.S().SimFlags[kt1];
  };
  // With AEither set, ABuy has no effect.
  return AEither ? side(true) || side(false) : side(ABuy);
}

// True as soon as one divergence kind of the side is both flagged on the bar and selected; the
// flag is tested first, so IsSim is asked only for kinds that fired.
bool TBarPhases::IsDvrFired(bool ABuy) const {
  const int off = ABuy ? 0 : SimPairOffset;
  for (TSimItem k : Divergences) {
    const TSimItem s = TSimItem(k + off);
    if (L.Bar->S().SimFlags[s] && C.IsSim(s, false)) return true;
  }
  return false;
}

// Stacks marks away from the price: buy marks go down, sell marks go up, 8 rows apart. Three buy
// marks on a value at row 200 stand at 203, 211 and 219, three sell marks at 197, 189 and 181. An
// AY other than 0 replaces the row taken from AValue, so row 0 can't be asked for.
void TBarPhases::DrawMarkStack(bool ABuy, int ACount, int AY, bool AExit, bool AYs, Currency AValue) {
  if (ACount < 1) return;
  int y = AY != 0 ? AY : YPos(AValue.ToDouble()) + (ABuy ? 3 : -3);
  // 9999 is a marker value, not a number of marks, and draws a single one.
  const int n = ACount == 9999 ? 1 : ACount;
  for (int k = 0; k < n; ++k) {
    P.DrawSignalMark(ABuy, L.X, false, AExit, AYs, false, false, smNone, y);
    y += ABuy ? 8 : -8;
  }
}

// Puts a mark 3 rows below the series' line for a buy and 3 above it for a sell. Without a series
// there is no axis to place it on, so nothing is drawn.
void TBarPhases::DrawPaneMark(bool ABuy, const TChartSeries* ASeries, TSimItem ASim, Currency AValue) {
  if (!ASeries) return;
  double v = AValue.ToDouble();
  // This series does not plot the raw value; it goes through MapMarkKind first so that the mark
  // meets the line.
  if (ASeries == C.FLineSrAvZB) v = TChartPainting::MapMarkKind(int(AValue.ToDouble()));
  const int y = SeriesY(ASeries, v) + (ABuy ? 3 : -3);
  P.DrawSignalMark(ABuy, L.X, !L.Sims.Contains(ASim), false, false, false, true, ASim, y);
}

// Works in two parts. The simulation pane, the stacks and the divergences depend on the SimDtn
// setting; the marks on the indicator panes do not, and are drawn for every flagged kind that
// TakeMarkKinds has listed.
void TBarPhases::SignalMarks() {
  const TData& b = *L.Bar;
  const TDataSim& bS = b.S();
  const TDataIdx& bX = b.X();
  const bool buyExit = IsExitFired(true, false), sellExit = IsExitFired(false, false);
  const int dtn = P.P.Param->SimDtn;
  // With SimDtn 0 every bar passes. With 1 only a bar with an entry, an exit or a count of 9999
  // does, so a bar that merely has a SimBuyCnt of 2 gets no stack. Any other value turns this part
  // off.
  const bool go =
      dtn == 0 ||
      (dtn == 1 && (std::abs(bS.SimSide) == 1 || bS.SimBuyCnt == 9999 || bS.SimSellCnt == 9999 || buyExit || sellExit));
  if (go) {
    // The simulation pane: entries and exits at its edges.
    const TChartAxis* sim = C.IsItem(chiSim) ? C.FAxis(chiSim) : nullptr;
    if (sim) {
      // The axis may run either way, so the edges are taken by size, not by start and end.
      const int top = std::min(sim->IStartPos(), sim->IEndPos()), bottom = std::max(sim->IStartPos(), sim->IEndPos());
      // Entry and exit on one bar would cover each other, so the exit moves 2 pixels left and the
      // entry 2 right, 4 apart.
      const bool both = bS.SimSide == 1 && buyExit;
      if (buyExit) P.DrawSignalMark(true, both ? L.X - 2 : L.X, false, true, false, false, false, smNone, bottom - 7);
      if (bS.SimSide == 1)
        P.DrawSignalMark(true, both ? L.X + 2 : L.X, false, false, false, false, false, smNone, bottom - 7);
      const bool bothSell = bS.SimSide == -1 && sellExit;
      if (sellExit)
        P.DrawSignalMark(false, bothSell ? L.X - 2 : L.X, false, true, false, false, false, smNone, top + 7);
      if (bS.SimSide == -1)
        P.DrawSignalMark(false, bothSell ? L.X + 2 : L.X, false, false, false, false, false, smNone, top + 7);
    }
    // The stacks under the low and over the high.
    Currency low = b.Lo, high = b.Hi;
    if (P.CandleKind == chiCanAv) {
      // The open and close of an averaged candle can lie outside the bar's own range. Taking the
      // extremes of both keeps the stacks clear of the drawn body.
      low = std::min({bX.CaAv[1].Op, bX.CaAv[1].Ed, b.Lo});
      high = std::max({bX.CaAv[1].Op, bX.CaAv[1].Ed, b.Hi});
    }
    if (buyExit) {
      DrawMarkStack(true, 1, 0, true, false, low);
      low = low - Currency(8);
    }
    // The count is also the height of the stack: a SimBuyCnt of 3 gives three marks, while 9999
    // gives one, passed on with AYs set.
    if (bS.SimBuyCnt >= 1) DrawMarkStack(true, bS.SimBuyCnt, 0, false, bS.SimBuyCnt == 9999, low);
    if (sellExit) {
      DrawMarkStack(false, 1, 0, true, false, high);
      high = high + Currency(8);
    }
    if (bS.SimSellCnt >= 1) DrawMarkStack(false, bS.SimSellCnt, 0, false, bS.SimSellCnt == 9999, high);
    // Divergences: apex on the price pane's bottom edge, pointing down.
    const int edge = C.LeftAxis()->IEndPos();
    if (IsDvrFired(true)) P.DrawSignalMark(true, L.X, false, false, false, true, false, smNone, edge);
    if (IsDvrFired(false)) P.DrawSignalMark(false, L.X, false, false, false, false, false, smNone, edge);
  }
  // One mark per fired kind on its indicator's line (the kinds whose pane
  // is shown, in their order).
  for (int k = 0; k < L.MarkKindCount; ++k) {
    // The list and the series come from TakeMarkKinds, which must have run before the bars are
    // painted.
    const int s = L.MarkKinds[size_t(k)];
    if (!bS.SimFlags[size_t(s)]) continue;
    const TPaneMarkRow* row = RowOfKind()[size_t(s)];
    // Kinds up to smYsmk are the buy side, the later ones the sell side.
    const bool buy = s <= smYsmk;
    // Must pick the same pane as TakeMarkKinds, or the value would belong to another line than the
    // stored series.
    const TChtItem pane = !buy && row->SellPane != chiNone ? row->SellPane : row->Pane;
    // The value is that of the main pane even when the series was taken from AltPane.
    const Currency v = row->Value ? row->Value(C, b, L.I, buy) : C.GetItemValue(pane, L.I, 0);
    DrawPaneMark(buy, L.MarkSeries[size_t(s)], TSimItem(s), v);
  }
}

// Collects the kinds whose pane is shown, so that SignalMarks need not look up every kind on every
// bar. The result holds for the panes shown at the time of the call and must be taken again when
// they change.
void TBarPhases::TakeMarkKinds() {
  L.MarkKindCount = 0;
  for (int s = 2; s < SimItemCount; ++s) {
    const TPaneMarkRow* row = RowOfKind()[size_t(s)];
    if (!row) continue;
    const bool buy = s <= smYsmk;
    // A sell kind uses SellPane where the row has one: the smAvAk row puts buys on chiAvGcB and
    // sells on chiAvDcB.
    const TChtItem pane = !buy && row->SellPane != chiNone ? row->SellPane : row->Pane;
    const TChartSeries* series = C.GetItemSeries(pane);
    // If the first line is hidden, its partner carries the mark: smSc1k moves from chiStc1 to
    // chiStc2. With neither shown the kind is left out.
    if (!series && row->AltPane != chiNone) series = C.GetItemSeries(row->AltPane);
    if (!series) continue;
    L.MarkKinds[size_t(L.MarkKindCount++)] = int16_t(s);
    // Indexed by kind, while MarkKinds is packed. Entries of kinds left out are not cleared, so
    // read this only for kinds found in MarkKinds.
    L.MarkSeries[size_t(s)] = series;
  }
}

#undef VAL
