// The ranges of the lower panes after the series fill: each pane's axis is
// set from the lowest and highest values of its series with a margin, or to
// a fixed span; the own-trade, own-simulation and margin series are scaled
// to fit their pane.

#include <algorithm>
#include <initializer_list>

#include "chart/ChartA.h"
#include "chart/series/PaneRange.h"
#include "components/numbers/MoneyMath.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

namespace {

// The range of several series of one pane: the low starts at the largest
// Integer, the high at 0 (so an all-negative pane still reaches 0).
struct TTracked {
  Currency Low = Currency(TrackLowStart), High;
  bool Any = false;
  TTracked(std::initializer_list<const TChartSeries*> ASeries) {
    for (const TChartSeries* s : ASeries) {
      TrackSeriesRange(s, High, Low);
      // Any tells whether at least one series exists. Without one, Low keeps its huge start value
      // and is no usable range, which is why most callers ask to skip that case.
      Any = Any || s;
    }
  }
};

// The own trades and own simulation entries: limits, then a span
// symmetric around 0.
void Symmetric(Currency& ALo, Currency& AHi) {
  // The side further from 0 sets both limits: -30..25 becomes -30..30 and -10..40 becomes -40..40.
  // Equal distances are left alone.
  const Currency absLo = ALo < 0 ? -ALo : ALo;
  if (absLo < AHi)
    ALo = -AHi;
  else if (absLo > AHi)
    AHi = -ALo;
}

// The position bars reach 80 % of the pane's upper end.
void FitBars(TChartSeries* AUp, TChartSeries* ADown, Currency AHi) {
  // The larger of the two extents decides a common factor, so up and down bars keep their
  // proportion. With an upper end of 25, a low of -200 and a high of 100, the factor is 25/200 x
  // 0.8 = 0.1 and the longest bar reaches -20.
  const Currency down = SeriesLow(ADown);
  const Currency q = std::max(down < 0 ? -down : down, SeriesHigh(AUp));
  const Currency f = DivCurrDef(AHi, q, Currency()) * Currency(0.8);
  ScaleSeriesY(AUp, f);
  ScaleSeriesY(ADown, f);
}

}  // namespace

// The leading :: is needed: inside the class the plain name finds the method first, which would
// then call itself without end. The same holds for the two forwarders below.
void TChartA::TrackSeriesRange(const TChartSeries* ASeries, Currency& AHigh, Currency& ALow) const {
  ::TrackSeriesRange(ASeries, AHigh, ALow);
}

int TChartA::GetAvZLevel(int AState) const { return ::GetAvZLevel(AState); }

bool TChartA::GetPivotZones(Currency& O, Currency& H, Currency& C, Currency& L, Currency LBOP, Currency S2, Currency S1,
                            Currency R1, Currency R2, Currency HBOP, Currency P) const {
  return ::GetPivotZones(O, H, C, L, LBOP, S2, S1, R1, R2, HBOP, P);
}

// Three helpers cover most panes: own takes the limits of one series, tracked a range that reaches
// at least 0 at its upper end, and span the exact extremes of several series. The ranges are read
// from the series' values, so the series must be filled before the call.
void TChartA::SetPaneRanges() {
  const TChartParam& p = GetParam();
  const TSimThRec& th = GetSimThs();
  auto axis = [this](TChtItem AItem) { return GetItemAxis(AItem); };
  // A pane of one series: its own low..high.
  auto own = [&](TChtItem AItem, const TChartSeries* S, Currency AFloor = {}, Currency ACeil = {}) {
    // A hidden item or a missing series leaves the axis as it is.
    if (IsItem(AItem) && S) SetPaneRange(axis(AItem), true, 1, SeriesLow(S), SeriesHigh(S), 1, AFloor, ACeil);
  };
  auto tracked = [&](TChtItem AItem, const TTracked& T, bool ASkipEmpty) {
    // With ASkipEmpty set, a pane whose series are all missing keeps its former range instead of
    // getting the start values of the tracker.
    if (ASkipEmpty && !T.Any) return;
    SetPaneRange(axis(AItem), true, 1, T.Low, T.High);
  };

  // Comparison codes, old prices, the Ichimoku deviations.
  if (IsAnyItem({chiExCdK, chiExCd2K, chiExCd3K, chiExCd4K, chiExCd5K}))
    tracked(chiExCdK,
            {FBarSrExCdK[1], FBarSrExCdK[2], FLineSrExCdK[2], FLineSrExCdK[3], FLineSrExCdK[4], FLineSrExCdK[5]},
            false);
  own(chiExCdNT, FLineSrExCdNT);
  if (IsItem(chiOldK))
    tracked(chiOldK, {FLineSrOldK[1], FLineSrOldK[2], FLineSrOldK[3], FLineSrOldK[4], FLineSrOldK[5]}, true);
  if (IsItem(chiIchiB) && FLineSrIchiB[1] && FLineSrIchiB[2])
    tracked(chiIchiB, {FLineSrIchiB[1], FLineSrIchiB[2]}, true);

  // Averages.
  own(chiAv1S, FLineSrAv1S);
  own(chiAv2S, FLineSrAv2S);
  own(chiAv3S, FLineSrAv3S);
  own(chiAv1B, FLineSrAv1B);
  own(chiAv2B, FLineSrAv2B);
  own(chiAv3B, FLineSrAv3B);
  own(chiAvGcB, FLineSrAvGcB);
  own(chiAvDcB, FLineSrAvDcB);
  own(chiHMAS, FLineSrHMAS);
  own(chiKAMAS, FLineSrKAMAS);
  own(chiKAMAK, FLineSrKAMAK);
  own(chiMoMaD, FLineSrMoMaD);
  // The pane is shared, so one shown item is enough and the range covers every existing line of
  // the group, set through the key item's axis.
  if (IsAnyItem({chiAv1Dn, chiAv2Dn, chiAv3Dn})) tracked(chiAv1Dn, {FLineSrAv1Dn, FLineSrAv2Dn, FLineSrAv3Dn}, true);
  if (IsAnyItem({chiAvAB, chiAvBB, chiAvCB})) tracked(chiAvAB, {FLineSrAvAB, FLineSrAvBB, FLineSrAvCB}, true);
  if (IsItem(chiAvKB) && FBarSrAvKB[1] && FBarSrAvKB[2]) tracked(chiAvKB, {FBarSrAvKB[1], FBarSrAvKB[2]}, true);
  if (IsItem(chiAv4B) && FLineSrAv4B[1] && FLineSrAv4B[2]) tracked(chiAv4B, {FLineSrAv4B[1], FLineSrAv4B[2]}, true);
  if (IsItem(chiAv5) && FLineSrAv5[1] && FLineSrAv5[2]) tracked(chiAv5, {FLineSrAv5[1], FLineSrAv5[2]}, true);

  // Parabolic distance, leading-span and band widths with their thresholds.
  if (IsItem(chiParaB) && FLineSrParaB[1] && FLineSrParaB[2])
    SetPaneRange(axis(chiParaB), true, 1, SeriesLow(FLineSrParaB[1]), SeriesHigh(FLineSrParaB[2]));
  // The simulation's two thresholds go along as floor and ceiling of the pane range, as they do
  // for the next three items.
  own(chiSnkAB, FLineSrSnkAB, th.SimSeAk, th.SimSeAu);
  own(chiSnkBB, FLineSrSnkBB, th.SimSeBk, th.SimSeBu);
  own(chiBoAB, FLineSrBoAB, th.SimBo1k, th.SimBo1u);
  own(chiBoBB, FLineSrBoBB, th.SimBoB1k, th.SimBoB1u);
  own(chiSnkAW, FLineSrSnkAW);
  own(chiSnkBW, FLineSrSnkBW);
  own(chiBoAW, FLineSrBoAW);
  own(chiBoBW, FLineSrBoBW);
  if (IsItem(chiKltBo)) tracked(chiKltBo, {FLineSrKltBo[1], FLineSrKltBo[2], FBarSrKltBo[1], FBarSrKltBo[2]}, true);
  own(chiSGVaD, FLineSrSGVaD);
  if (HasDk) {
    own(chiVwp1, FLineSrVwp1);
    own(chiVwp2, FLineSrVwp2);
    own(chiVwp3, FLineSrVwp3);
  }

  // MACD: the lines and histogram, or the fixed percent span.
  if (IsItem(chiMACD)) {
    const TTracked t{FLineSrMACD[1], FLineSrMACD[2], FBarSrMACD[1], FBarSrMACD[2], FBarSrMACD[3]};
    // In this mode the limits are fixed at -100..100 and the tracked values are not used.
    if (p.MacdD == 1)
      SetPaneRange(axis(chiMACD), true, 1, Currency(-100), Currency(100));
    else
      SetPaneRange(axis(chiMACD), true, 1, t.Low, t.High);
  }
  if (IsItem(chiMACB)) {
    const TTracked t{FLineSrMACB[1], FLineSrMACB[2], FBarSrMACB[1], FBarSrMACB[2], FBarSrMACB[3]};
    if (p.MacBD == 1)
      SetPaneRange(axis(chiMACB), true, 1, Currency(-100), Currency(100));
    else
      SetPaneRange(axis(chiMACB), true, 1, t.Low, t.High);
  }

  // The lowest low and highest high of every listed series.
  auto span = [&](TChtItem AItem, std::initializer_list<const TChartSeries*> S, Currency AFloor = {},
                  Currency ACeil = {}) {
    if (!IsItem(AItem)) return;
    // Starting from the opposite extremes lets the first series set both limits, so unlike
    // TTracked an all-negative pane is not pulled up to 0. The list must name at least one series,
    // or these start values would become the range.
    Currency lo = Currency::Max(), hi = Currency::Min();
    for (const TChartSeries* s : S) {
      // One missing series gives up the whole pane and leaves its axis untouched; a range from the
      // remaining ones is not set.
      if (!s) return;
      lo = std::min(lo, SeriesLow(s));
      hi = std::max(hi, SeriesHigh(s));
    }
    SetPaneRange(axis(AItem), true, 1, lo, hi, 1, AFloor, ACeil);
  };
  span(chiDMI1, {FLineSrDMI1[1], FLineSrDMI1[2], FLineSrDMI1[3]});
  span(chiDMI2, {FLineSrDMI2[1], FLineSrDMI2[2], FLineSrDMI2[3]});
  span(chiDmiA, {FLineSrDmiA, FBarSrDmiA[1], FBarSrDmiA[2], FBarSrDmiA[3]});
  span(chiRSIBB, {FLineSrRSIBB[1], FLineSrRSIBB[2], FLineSrRSIBB[3]});
  if (IsItem(chiCaAvO)) {
    if (p.CanAD1 != 1)
      span(chiCaAvO, {FLineSrCaAvO[1], FLineSrCaAvO[2]});
    else
      SetPaneRange(axis(chiCaAvO), true, 1, Currency(-100), Currency(100));
  }
  // The two thresholds may stand in either order, so the smaller is passed as floor and the larger
  // as ceiling.
  span(chiVec, {FLineSrVec[1], FLineSrVec[2]}, Currency(std::min(th.SimVc1k, th.SimVc1u)),
       Currency(std::max(th.SimVc1k, th.SimVc1u)));
  own(chiAtrK, FLineSrAtrK);
  own(chiC1, FLineSrC1);
  own(chiC2, FLineSrC2);
  own(chiCvd, FLineSrCvd);
  own(chiCpvd, FLineSrCpvd);
  own(chiCpvS, FLineSrCpvS);
  if (IsItem(chiAtr)) {
    if (p.AtrD != 1)
      own(chiAtr, FLineSrAtr);
    else
      SetPaneRange(axis(chiAtr), true, 1, Currency(), Currency(100));
  }
  if (IsItem(chiEld))
    tracked(chiEld, {FBarSrEld[1], FBarSrEld[2], FBarSrEld[3], FBarSrEld[4], FBarSrEld[5], FBarSrEld[6]}, false);
  own(chiSRoc1, FLineSrSRoc[1]);
  // chiSRoc1 and chiSRoc2 share one axis. The call for both lines comes second, so its wider range
  // stands when both items are shown; the order matters in the same way for the Cci and Co pairs
  // below.
  span(chiSRoc2, {FLineSrSRoc[1], FLineSrSRoc[2]});
  own(chiCci1, FLineSrCci[1]);
  span(chiCci2, {FLineSrCci[1], FLineSrCci[2]});
  own(chiCo1, FLineSrCo[1]);
  span(chiCo2, {FLineSrCo[1], FLineSrCo[2]});
  if (HasDk) own(chiObv2, FLineSrObv2[1]);
  if (HasDk && IsItem(chiDkAv1) && !p.DkAvD1) {
    if (p.DkAv2 < 1)
      own(chiDkAv1, FLineSrDkAv1[1]);
    else
      span(chiDkAv1, {FLineSrDkAv1[1], FLineSrDkAv1[2]});
  }

  // Own trades: at least -25..25, symmetric; positions to 80 %.
  if (IsTradeShown()) {
    // The steps build on each other: lines from -12 to 40 become -17..45 with the margin, -25..45
    // with the minimum and -45..45 when made symmetric. FitBars needs that final upper end, so the
    // longest position bar reaches 36.
    Currency lo = std::min(SeriesLow(FLineSrTrade[1]), SeriesLow(FLineSrTrade[2])) - Currency(5);
    Currency hi = std::max(SeriesHigh(FLineSrTrade[1]), SeriesHigh(FLineSrTrade[2])) + Currency(5);
    if (lo > Currency(-25)) lo = Currency(-25);
    if (hi < Currency(25)) hi = Currency(25);
    Symmetric(lo, hi);
    SetPaneRange(axis(chiTrade), true, 1, lo, hi);
    FitBars(FBarSrTrade[1], FBarSrTrade[2], hi);
  }
  // Own simulation entries: at least -1..1 on daily and longer bars.
  if (IsItem(chiSmTr)) {
    Currency lo = std::min(SeriesLow(FLineSrSmTr[1]), SeriesLow(FLineSrSmTr[2]));
    Currency hi = std::max(SeriesHigh(FLineSrSmTr[1]), SeriesHigh(FLineSrSmTr[2]));
    // Styles for which IsFunStyle holds skip the minimum span and keep the limits of their own
    // values, which are then made symmetric as well.
    if (lo > Currency(-1) && !IsFunStyle()) lo = Currency(-1);
    if (hi < Currency(1) && !IsFunStyle()) hi = Currency(1);
    Symmetric(lo, hi);
    SetPaneRange(axis(chiSmTr), true, 1, lo, hi);
    FitBars(FBarSrSmTr[1], FBarSrSmTr[2], hi);
  }
  // The signal simulation.
  if (IsItem(chiSim) && FLineSrSim[2]) {
    // The first line joins the range only in the one display mode tested below. The tracker's
    // members are passed by reference, so the extra call widens the range already found.
    TTracked t{FLineSrSim[2], FLineSrSim[3], FBarSrSim[1], FBarSrSim[2]};
    if (p.SimD1 == 0 && p.SimD2) TrackSeriesRange(FLineSrSim[1], t.High, t.Low);
    SetPaneRange(axis(chiSim), true, 5, t.Low, t.High, Currency(3));
  }

  // The volume pane: the margin lines onto the volume axis, the volume
  // range, and the volume change bars.
  if (IsItem(chiDeki, true) && FBarSrDeki) {
    // The margin lines are brought to the scale of the volume bars: with a volume high of 1000 and
    // MaxMargin 400 the factor is 2.5 x 0.95 = 2.375, so a margin of 400 is drawn at 950. A
    // MaxMargin of 0 leaves the lines unscaled.
    const Currency volHigh = SeriesHigh(FBarSrDeki);
    if (MaxMargin != 0) {
      const Currency f = DivCurrDef(volHigh, MaxMargin, Currency()) * Currency(0.95);
      for (int k = 1; k <= 2; ++k) {
        TChartSeries* s = FLineSrDeki[size_t(k)];
        if (!s) continue;
        ScaleSeriesY(s, f);
        // The lines must hang on the very axis the volume bars use, or the scaling above would not
        // match. A custom axis has precedence over the standard one.
        if (FBarSrDeki->CustomVertAxis())
          s->SetCustomVertAxis(FBarSrDeki->CustomVertAxis());
        else
          s->VertAxis = FBarSrDeki->VertAxis;
      }
    }
    // A capped gauge takes its upper end from the DkMaxi setting, so bars above that value run
    // past the pane's range. Otherwise the highest volume counts, with 10 percent of headroom in
    // the plain mode and 2 percent cut off in the DekiSk mode.
    const Currency vmax = IsDkGaugeCapped() ? Currency(p.DkMaxi) : volHigh;
    if (p.DekiSk)
      SetPaneRange(FAxisDeki, true, 1, Currency(), vmax * Currency(0.98), Currency(0.7));
    else
      SetPaneRange(FAxisDeki, false, 1, Currency(), vmax * Currency(1.1));
    if (IsItem(chiDkFo)) {
      // The lower limit comes from the second bar series and the upper one from the first; in the
      // other mode the span is fixed. This sits inside the volume block because the pane is listed
      // only together with the volume pane.
      if (p.DkFoD != 1)
        SetPaneRange(axis(chiDkFo), true, 1, SeriesLow(FBarSrDkFo[2]), SeriesHigh(FBarSrDkFo[1]));
      else
        SetPaneRange(axis(chiDkFo), true, 1, Currency(-100), Currency(100));
    }
  }
}
