// The table of the lower panes' backgrounds, captions, levels and rules.

#include "chartpaint/panes/LowerPaneTable.h"

#include <algorithm>

namespace {

// Keeps the lower panes' settings as constant data, so painting is one loop over rows and not a
// branch per item. The TH, GJ and FIXED macros store levels and rules as plain function pointers,
// so thresholds and parameters are read while a pane is painted and a changed setting needs no
// rebuilt table. PaintLowerPanes walks the rows in the order written here, which decides how the
// pane colours alternate and which row of a shared group is painted; FindLowerPaneRow answers
// lookups by item.
Currency Lv(Currency v) { return v; }
// Takes whole-number thresholds, so 70 becomes the Currency 70. With the overload above, TH works
// on fields of either type without the row saying which.
Currency Lv(int v) { return Currency(v); }

// Expands to a lambda that reads field f from the threshold record handed in at the call. It
// captures nothing, which lets it convert to the plain pointer TPaneLevel. The first TH of a row
// is the upper level and the second the lower one; the place decides, not the field name: chiNRD
// and chiVwp1 put their k field first, the other rows their u field.
#define TH(f) [](const TSimThRec& t, const TChartParam&) { return Lv(t.f); }
// Adds a fixed offset to parameter field k. An offset of 10 moves 0..2 to 10..12, which
// IsContrarianRule accepts too: Rsi1GJ of 1 gives 11, contrarian, and 3 gives 13, not contrarian.
// Below zero the offset matters more: -1 stays -1 with offset 0, which PaintSubPane paints without
// bands, but becomes 9 with offset 10 and gets them.
#define GJ(k, add) [](const TChartParam& p) { return p.k + (add); }
// A rule that no setting changes: 0 is contrarian and puts the sell colours above the upper level,
// 3 puts the buy colours there. The unused argument is needed to match TPaneRule.
#define FIXED(n) [](const TChartParam&) { return (n); }

using F = TPaneFill;
using G = TPaneGate;

// clang-format off
constexpr TLowerPaneRow kLowerPaneRows[] = {
    {chiPvDn, "Pivot", F::Plain},
    {chiKjEd, "End-Kj", F::Plain},
    {chiKjSt, "Start-Kj", F::Plain},
    {chiIchiB, "Ichimoku", F::Plain},
    {chiIchiY, "Sanyaku", F::Special},
    {chiAv1S, "", F::Bands, TH(SimAv1Su), TH(SimAv1Sk), GJ(Av1SGJ, 10)},
    {chiAv1B, "", F::Bands, TH(SimAv1u), TH(SimAv1k), GJ(Av1KGJ, 10), G::Ave1},
    {chiAv2S, "", F::Bands, TH(SimAv2Su), TH(SimAv2Sk), GJ(Av2SGJ, 10)},
    {chiAv2B, "", F::Bands, TH(SimAv2u), TH(SimAv2k), GJ(Av2KGJ, 10), G::Ave2},
    {chiAv3S, "", F::Bands, TH(SimAv3Su), TH(SimAv3Sk), GJ(Av3SGJ, 10)},
    {chiAv3B, "", F::Bands, TH(SimAv3u), TH(SimAv3k), GJ(Av3KGJ, 10), G::Ave3},
    {chiAv1Dn, "Ave", F::Plain, nullptr, nullptr, nullptr, G::Ave1, 1},
    {chiAv2Dn, "Ave", F::Plain, nullptr, nullptr, nullptr, G::Ave2, 1},
    {chiAv3Dn, "Ave", F::Plain, nullptr, nullptr, nullptr, G::Ave3, 1},
    {chiAvGcB, "GC", F::Plain, nullptr, nullptr, nullptr, G::AveAny},
    {chiAvDcB, "DC", F::Plain, nullptr, nullptr, nullptr, G::AveAny},
    {chiAvZB, "Pos", F::Plain, nullptr, nullptr, nullptr, G::AveZ3, 0, true},
    {chiAvAB, "Ave", F::Plain, nullptr, nullptr, nullptr, G::AveA, 2},
    {chiAvBB, "Ave", F::Plain, nullptr, nullptr, nullptr, G::AveB, 2},
    {chiAvCB, "Ave", F::Plain, nullptr, nullptr, nullptr, G::AveC, 2},
    {chiAv4B, "", F::Plain},
    {chiAv5, "Average Divergence", F::Plain},
    {chiHMAS, "HMA SlopeMA", F::Bands, TH(SimHm1u), TH(SimHm1k), GJ(Hma1GJ, 0)},
    {chiHMAR, "HMA %R", F::Bands, TH(SimHm2u), TH(SimHm2k), GJ(Hma2GJ, 0)},
    {chiKAMAS, "KAMA Slope", F::Bands, TH(SimKm1u), TH(SimKm1k), GJ(KmSGJ, 0)},
    {chiKAMAK, "KAMA Divergence", F::Bands, TH(SimKm2u), TH(SimKm2k), GJ(KmaGJ, 0)},
    {chiMoMaD, "Momentum MA", F::Bands, TH(SimMo1u), TH(SimMo1k), GJ(MomGJ, 0)},
    {chiAvKB, "Gator Oscillator", F::Pane},
    {chiParaB, "Parabolic", F::Plain},
    {chiPivoD, "Pivot", F::Bands,
     [](const TSimThRec&, const TChartParam& p) { return Currency(3 - p.PivoU1); },
     [](const TSimThRec&, const TChartParam& p) { return Currency(3 - p.PivoK1); }, GJ(PivoGJ, 0)},
    {chiFbPvD, "FiboPivot", F::Bands,
     [](const TSimThRec&, const TChartParam& p) { return Currency(4 - p.FbPvU1); },
     [](const TSimThRec&, const TChartParam& p) { return Currency(4 - p.FbPvK1); }, GJ(FbPvGJ, 0)},
    {chiNRD, "Narrow range", F::Bands, TH(SimNr1k), TH(SimNr1u), FIXED(3)},
    {chiSnkAB, "Linear1 Regression", F::Bands, TH(SimSeAu), TH(SimSeAk), GJ(SeAGJ, 0)},
    {chiSnkAW, "Linear1 Regression Width", F::Plain},
    {chiSnkBB, "Linear2 Regression", F::Bands, TH(SimSeBu), TH(SimSeBk), GJ(SeBGJ, 0)},
    {chiSnkBW, "Linear2 Regression Width", F::Plain},
    {chiBoAB, "", F::Bands, TH(SimBo1u), TH(SimBo1k), GJ(BoAGJ, 10)},
    {chiBoAW, "Bollinger1 Band Width", F::Plain},
    {chiBoBB, "", F::Bands, TH(SimBoB1u), TH(SimBoB1k), GJ(BoBGJ, 10)},
    {chiBoBW, "Bollinger2 Band Width", F::Plain},
    {chiKltBo, "ATR & Bollinger", F::Plain},
    {chiMACD, "MACD-1", F::Plain},
    {chiMACB, "MACD-2", F::Plain},
    {chiStc1, "STC", F::Bands, TH(SimStc1u), TH(SimStc1k), GJ(Stc1GJ, 10)},
    {chiStc2, "STC Closs", F::Bands, TH(SimStc2u), TH(SimStc2k), GJ(Stc2GJ, 0)},
    {chiDMI1, "DMI", F::Plain},
    {chiDmiA, "Dmi(改)", F::Plain},
    {chiDMI2, "DMI2", F::Pane},
    {chiVec, "Vector", F::Bands, TH(SimVc1u), TH(SimVc1k), GJ(Vec1GJ, 0)},
    {chiArn, "Aroon", F::Plain},
    {chiCaAvO, "Heikin Osc", F::Special, TH(SimCa2u), TH(SimCa2k), FIXED(0)},
    {chiCaAvs, "Multi", F::Special},
    {chiAtrK, "Difference from ATR", F::Bands, TH(SimAtrKu), TH(SimAtrKk), GJ(AtrGJ, 10)},
    {chiAtr, "Average True Range", F::Plain},
    {chiSGVaD, "SyugoV", F::Pane},
    {chiVwp1, "VWAP傾き", F::Bands, TH(SimVwp1k), TH(SimVWp1u), FIXED(3), G::Always, 0, false, true},
    {chiVwp2, "VWAP乖離", F::Bands, TH(SimVWp2u), TH(SimVwp2k), GJ(Vwp2GJ, 0), G::Always, 0, false, true},
    {chiVwp3, "モメンタム", F::Bands, TH(SimVWp3u), TH(SimVwp3k), GJ(Vwp3GJ, 0), G::Always, 0, false, true},
    {chiPsyc, "Psychological", F::Bands, TH(SimPs1u), TH(SimPs1k), FIXED(0)},
    {chiRSI1, "RSI", F::Bands, TH(SimRs1u), TH(SimRs1k), GJ(Rsi1GJ, 10)},
    {chiRSI2, "RSI Closs", F::Bands, TH(SimRs2u), TH(SimRs2k), GJ(Rsi2GJ, 0)},
    {chiRSIBB, "", F::Special, nullptr, nullptr, GJ(RsiBGJ, 10)},
    {chiRSIMA, "RSIOMA", F::Bands, TH(SimRsMu), TH(SimRsMk), GJ(RSMaGJ, 0)},
    {chiSRsi1, "SRsi", F::Bands, TH(SimSRs1u), TH(SimSRs1k), GJ(SRs1GJ, 10)},
    {chiSRsi2, "SRsi Closs", F::Bands, TH(SimSRs2u), TH(SimSRs2k), GJ(SRs2GJ, 0)},
    {chiVd1, "VLDMI", F::Bands, TH(SimVd1u), TH(SimVd1k), GJ(Vd1GJ, 10)},
    {chiVd2, "VLDMI Closs", F::Bands, TH(SimVd2u), TH(SimVd2k), GJ(Vd2GJ, 0)},
    {chiQQE, "QQE", F::Bands, TH(SimQQ1u), TH(SimQQ1k), GJ(QQEGJ, 0)},
    {chiRCI1, "RCI", F::Bands, TH(SimRc1u), TH(SimRc1k), GJ(Rci1GJ, 10)},
    {chiRCI2, "RCI Closs", F::Bands, TH(SimRc2u), TH(SimRc2k), GJ(Rci2GJ, 0)},
    {chiSto1, "Stochastics", F::Bands, TH(SimSt1u), TH(SimSt1k), GJ(Sto1GJ, 0)},
    {chiSto2, "Slow Stochastics", F::Bands, TH(SimSt2u), TH(SimSt2k), GJ(Sto2GJ, 0)},
    {chiDSto, "Doda Stochastics", F::Bands, TH(SimDSt1u), TH(SimDSt1k), FIXED(0)},
    {chiR1, "%R Oscillator", F::Bands, TH(SimRr1u), TH(SimRr1k), GJ(Rr1GJ, 10)},
    {chiR2, "%R Closs", F::Bands, TH(SimRr2u), TH(SimRr2k), GJ(Rr2GJ, 0)},
    {chiC1, "Candle Power", F::Plain},
    {chiC2, "Candle ＆ Volume", F::Plain},
    {chiUo1, "Ultimate Oscillator", F::Bands, TH(SimUo1u), TH(SimUo1k), GJ(Uo1GJ, 10)},
    {chiUo2, "Ultimate Closs", F::Bands, TH(SimUo2u), TH(SimUo2k), GJ(Uo2GJ, 0)},
    {chiWAD, "WAD", F::Plain},
    {chiEld, "Elder Bull/Bear", F::Special},
    {chiSRoc1, "S-ROC", F::Bands, TH(SimSR1u), TH(SimSR1k), GJ(SR1GJ, 10)},
    {chiSRoc2, "S-ROC Closs", F::Bands, TH(SimSR2u), TH(SimSR2k), GJ(SR2GJ, 0)},
    {chiCci1, "CCI/MA", F::Bands, TH(SimCi1u), TH(SimCi1k), GJ(Cci1GJ, 10)},
    {chiCci2, "CCI/MA Closs", F::Bands, TH(SimCi2u), TH(SimCi2k), GJ(Cci2GJ, 0)},
    {chiCo1, "Coppock", F::Bands, TH(SimCo1u), TH(SimCo1k), GJ(Cop1GJ, 10)},
    {chiCo2, "Coppock Closs", F::Bands, TH(SimCo2u), TH(SimCo2k), GJ(Cop2GJ, 0)},
    {chiShino, "Shinohara", F::Bands, TH(SimSh1u), TH(SimSh1k), GJ(Shi1GJ, 10)},
    {chiShin2, "Shinohara Closs", F::Bands, TH(SimSh2u), TH(SimSh2k), GJ(Shi2GJ, 0)},
    {chiObv1, "", F::Nothing},
    {chiObv2, "On Balance Volume", F::Plain, nullptr, nullptr, nullptr, G::Volume},
    {chiVo, "Volume Ratio", F::Bands, TH(SimVo1u), TH(SimVo1k), GJ(VolGJ, 10), G::Volume},
    {chiSVR, "Sales Volume Ratio", F::Plain, nullptr, nullptr, nullptr, G::Volume},
    {chiFo, "Force Index", F::Bands, TH(SimFo1u), TH(SimFo1k), FIXED(0), G::Volume},
    {chiAd, "Accumulation Distribution", F::Plain, nullptr, nullptr, nullptr, G::Volume},
    {chiExCdK, "Rate of deviation", F::Pane, nullptr, nullptr, nullptr, G::Always, 3},
    {chiExCdNT, "NT Rate", F::Plain},
    {chiExCd2K, "Rate of deviation", F::Pane, nullptr, nullptr, nullptr, G::Always, 3},
    {chiExCd3K, "Rate of deviation", F::Pane, nullptr, nullptr, nullptr, G::Always, 3},
    {chiExCd4K, "Rate of deviation", F::Pane, nullptr, nullptr, nullptr, G::Always, 3},
    {chiExCd5K, "Rate of deviation", F::Pane, nullptr, nullptr, nullptr, G::Always, 3},
    {chiOldK, "OldData", F::Plain},
    {chiDkAv1, "Volume Average", F::Plain, nullptr, nullptr, nullptr, G::Volume},
    {chiCvd, "Cumulative Volume Delta", F::Plain, nullptr, nullptr, nullptr, G::Volume},
    {chiCpvd, "CPVD", F::Plain, nullptr, nullptr, nullptr, G::Volume},
    {chiCpvS, "CPVD Slope", F::Bands, TH(SimCpv1u), TH(SimCpv1k), GJ(CpvdGJ, 10), G::Volume},
    {chiDeki, "Volume", F::Special, nullptr, nullptr, nullptr, G::Volume},
    {chiDvr3I, "Same Seasons", F::Pane},
    {chiMarks, "Marks", F::Pane},
    {chiHg, "", F::Special},
    {chiTrade, "My Trade", F::Special},
    {chiSmTr, "My Simulation", F::Special},
    {chiSim, "Simulation", F::Special},
};
// clang-format on

#undef TH
#undef GJ
#undef FIXED

}  // namespace

// The span takes its length from the array, so an added row needs no count updated, and the
// array's static storage keeps it valid for the whole run. Among rows of one Group, the first that
// is shown, has an open gate and has an axis is painted.
std::span<const TLowerPaneRow> LowerPaneRows() { return kLowerPaneRows; }

// Compares for equality from the top, so the table need not be sorted. The result points into the
// table itself; callers test it for null before reading it.
const TLowerPaneRow* FindLowerPaneRow(TChtItem AItem) {
  // The search stops at the first match, so an item needs a single row: PaintLowerPanes would
  // visit a second one, but with the caption and NoCentre of the first.
  const auto it =
      std::find_if(std::begin(kLowerPaneRows), std::end(kLowerPaneRows), [&](const TLowerPaneRow& r) { return r.Item == AItem; });
  // The end test must precede the dereference, as the end position holds no row; an unlisted item
  // such as chiDkFo becomes null here.
  return it == std::end(kLowerPaneRows) ? nullptr : &*it;
}
