// The rows of the series fill, family by family in fill order. Each row
// reads "series <- value [warm-up]"; Force draws a 0. The families whose
// values are split over coloured bar series, or that add a second point at
// one x, are code in ChartSeriesFill.cpp.

#include <algorithm>

#include "chart/ChartA.h"
#include "chart/series/SeriesFill.h"
#include "datastore/chartshared/BarMath.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/volume/VolumeIndicators.h"
#include "platform/chart/ChartSeries.h"

namespace {

// Names a plain series member. Arr stays null and One is set, which is what makes TSeriesRef::Get
// take the single-field branch. The row holds a pointer to member and no series, so the series
// itself is looked up in the TChartSeriesFields handed to Get.
#define S1(f) \
  TSeriesRef { &TChartSeriesFields::f }
// The leading nullptr is what sends Get to the array branch. The index is the element number of
// the array field itself: most rows here count from 1, the GMMA rows from 0, so check the
// numbering of the array before adding a row.
#define SA(f, i) \
  TSeriesRef { nullptr, &TChartSeriesFields::f, i }
// The lambda captures nothing, so it converts to the plain function pointer TFillValue. The macro
// is function-like and expands only before an opening parenthesis, which is why the parameter
// called V in Scaled and ForceValue further down is left alone.
#define V(field) [](const TFillBar& b) -> Currency { return b.D.X().field; }
// Counterpart of V for values stored in the bar record itself and not behind X().
#define VW(field) [](const TFillBar& b) -> Currency { return b.D.field; }
// Reads the warm-up from the parameters at each call, so the constant table follows a changed
// period without being rebuilt. The template parameters named K below are untouched, because no
// opening parenthesis follows them.
#define K(key) [](const TFillBar& b) { return int(b.P.key); }
// The return type follows the argument, so the same macro serves both columns: N(-1) yields an int
// for MinX, N(Currency()) a Currency for Value. As a warm-up, -1 lets a point at x = 0 through,
// while 0 holds it back and starts at 1.
#define N(n) [](const TFillBar&) { return n; }
// The warm-up for a value that needs both periods to have run. They run side by side, so the
// longer one decides: 12 and 26 give 26, and since x must lie above it the first point is at 27.
// The explicit <int> lets the two parameters differ in integer type.
#define MAX2(a, b) [](const TFillBar& x) { return int(std::max<int>(x.P.a, x.P.b)); }

// Readable names for the Force column. Skip treats 0 as "no value on this bar" and leaves the
// point out; Draw is for values where 0 is a genuine reading.
constexpr bool Skip = false, Draw = true;

// The index is a template argument because a row stores a plain function pointer: a lambda
// capturing a run-time index would not convert to one. Each G gives a function of its own.
template <int G>
Currency GmmaValue(const TFillBar& b) {
  return b.D.X().Gmma[G];
}
// Must be instantiated with the same G as GmmaValue, or a line would start by the period of
// another one; the GMMA macro takes care of that.
template <int G>
int GmmaPeriod(const TFillBar& b) {
  return b.P.Gmma[G];
}
// One number feeds the series element, the value and the period, so the three cannot drift apart.
#define GMMA(g) \
  { SA(FLineSrGMMA, g), GmmaValue<g>, GmmaPeriod<g>, Skip }

// The deviation lines end AveNS bars after the last priced bar.
bool Until1S(const TFillBar& b) { return b.I <= b.Chart.LastIdx + b.P.Ave1S; }
// Gates like this one only narrow what the scope of the family lets through; they cannot bring
// back a bar the scope leaves out.
bool Until2S(const TFillBar& b) { return b.I <= b.Chart.LastIdx + b.P.Ave2S; }
bool Until3S(const TFillBar& b) { return b.I <= b.Chart.LastIdx + b.P.Ave3S; }
// This gate and the next two belong to the AvA, AvB and AvC rate lines, whose value is worked out
// from the close during the fill and not read from a stored field.
bool UntilAS(const TFillBar& b) { return b.I <= b.Chart.LastIdx + b.P.AveAS; }
bool UntilBS(const TFillBar& b) { return b.I <= b.Chart.LastIdx + b.P.AveBS; }
bool UntilCS(const TFillBar& b) { return b.I <= b.Chart.LastIdx + b.P.AveCS; }
// The distance lines: close minus the average, or its deviation; other
// switch values draw nothing.
bool Dn1(const TFillBar& b) { return (b.P.Ave1D2 == 0 || b.P.Ave1D2 == 1) && Until1S(b); }
// Ave1D2 is the one switch for all three distance lines, so this tests it too and takes only the
// length from the second average. The value lambdas test it again for 0; the gate makes sure that
// what remains there is 1.
bool Dn2(const TFillBar& b) { return (b.P.Ave1D2 == 0 || b.P.Ave1D2 == 1) && Until2S(b); }
bool Dn3(const TFillBar& b) { return (b.P.Ave1D2 == 0 || b.P.Ave1D2 == 1) && Until3S(b); }

// Lagging spans end their shift before the last displayed bar unless the
// setting draws them through.
template <int K>
bool LagOk(const TFillBar& b) {
  // Slot 0 is a filler so that K from 1 to 5 picks IchiC1 to IchiC5 directly, in step with the
  // IchiCh index in LagValue.
  const int shifts[] = {0, b.P.IchiC1, b.P.IchiC2, b.P.IchiC3, b.P.IchiC4, b.P.IchiC5};
  // With EIndex 200 and a shift of 26 the last bar let through is 174. A set IchiCD bypasses the
  // limit.
  return b.P.IchiCD || b.I <= b.Chart.EIndex - shifts[K];
}
// K has to match the one given to LagOk in the same row. The rows use 1 to 5, which fill elements
// 5 to 9 of FLineSrIchi.
template <int K>
Currency LagValue(const TFillBar& b) {
  return b.D.X().IchiCh[K];
}

// The high-low band of the buy or the sell side, by the item shown.
bool HLk(const TFillBar& b) { return b.Chart.IsItem(chiHLk); }

// K counts from 0 while the series elements count from 1, so SenkAValue<0> belongs to element 1.
// The same offset holds for SenkBValue and TreSkValue.
template <int K>
Currency SenkAValue(const TFillBar& b) {
  return b.D.X().SenkA[K];
}
template <int K>
Currency SenkBValue(const TFillBar& b) {
  return b.D.X().SenkB[K];
}
template <int K>
Currency TreSkValue(const TFillBar& b) {
  return b.D.X().TreSk[K];
}

// Every row that calls CaAvOf needs this as its gate, because CanAvS is used there as an array
// index.
bool CaAvOn(const TFillBar& b) { return IsSlotKind1to9(b.P.CanAvS); }
// Does no range check of its own: a negative setting would turn into a huge index through size_t.
// Call it only where CaAvOn holds. The reference points into the record of the bar, so nothing is
// copied.
const TCaAvRec& CaAvOf(const TFillBar& b) { return b.D.X().CaAv[size_t(b.P.CanAvS)]; }

// Multiplies in long double and goes back to Currency once at the end, so the scale factor itself
// is never cut to the precision of Currency.
Currency Scaled(Currency V, double AScale) { return Currency::FromFloat(V.ToLongDouble() * AScale); }
// Both force lines pass through here, so they always share one scale: root-scaled when ForD2 is 2,
// unchanged for any other setting.
Currency ForceValue(const TFillBar& b, Currency V) { return b.P.ForD2 == 2 ? RootScale(V) : V; }

// All rows use Skip: these lines lie on the price scale, where a drawn 0 would pull the line down
// to the bottom of the pane. That also lets the family run over future bars, as a bar whose value
// is 0 simply gets no point. FLineSrAv4 and FLineSrAv4B read the same two fields, and whichever of
// them exists is filled.
const TFillRow PriceAverages[] = {
    {S1(SeriesAv1), V(Av1), K(Ave1), Skip},
    {S1(SeriesAv2), V(Av2), K(Ave2), Skip},
    {S1(SeriesAv3), V(Av3), K(Ave3), Skip},
    {SA(FLineSrAvZ, 1), V(AvZ1), K(AveZ1), Skip},
    {SA(FLineSrAvZ, 2), V(AvZ2), K(AveZ2), Skip},
    {SA(FLineSrAvZ, 3), V(AvZ3), K(AveZ3), Skip},
    {S1(FLineSrAvZB), [](const TFillBar& b) { return Currency(GetAvZLevel(b.D.X().AvZB)); }, K(AveZ3), Skip},
    {S1(FLineSrAvA), V(AvA), K(AveA), Skip},
    {S1(FLineSrAvB), V(AvB), K(AveB), Skip},
    {S1(FLineSrAvC), V(AvC), K(AveC), Skip},
    GMMA(0),
    GMMA(1),
    GMMA(2),
    GMMA(3),
    GMMA(4),
    GMMA(5),
    GMMA(6),
    GMMA(7),
    GMMA(8),
    GMMA(9),
    GMMA(10),
    GMMA(11),
    {SA(FLineSrAv4, 1), V(Av4B), [](const TFillBar& b) { return 4 * b.P.Ave4; }, Skip},
    {SA(FLineSrAv4, 2), V(Av4), [](const TFillBar& b) { return 4 * b.P.Ave4; }, Skip},
    {SA(FLineSrAv4B, 1), V(Av4B), [](const TFillBar& b) { return 4 * b.P.Ave4; }, Skip},
    {SA(FLineSrAv4B, 2), V(Av4), [](const TFillBar& b) { return 4 * b.P.Ave4; }, Skip},
    {SA(FLineSrAv5, 1), V(Av5), K(Ave5Sl), Skip},
    {SA(FLineSrAv5, 2), V(Av5Trail), K(Ave5Sl), Skip},
    {S1(FLineSrHMA), V(HmaRaw), MAX2(Hama10, Hama11), Skip},
    {S1(FLineSrHMAS), V(HMAS),
     [](const TFillBar& b) {
       // Takes the longest of the four periods, not their sum: 10, 21, 5 and 8 give 21. The
       // initializer-list form of std::max needs all entries to have the same type.
       return std::max({b.P.Hama10, b.P.Hama11, b.P.Hama12, b.P.Hama22});
     },
     Skip},
    {S1(FLineSrHMAR), V(HMAR),
     [](const TFillBar& b) {
       return std::max({b.P.Hama10, b.P.Hama11, b.P.Hama12, b.P.Hama22});
     },
     Skip},
    {S1(FLineSrALMA), V(Alma), K(Alma1), Skip},
    {S1(FLineSrKAMA), V(Kama), [](const TFillBar& b) { return b.Chart.GetMaxPeriod(); }, Skip},
    {S1(FLineSrKAMAS), V(KAMAS), [](const TFillBar& b) { return b.Chart.GetMaxPeriod(); }, Skip},
    {S1(FLineSrKAMAK), V(KAMAK), [](const TFillBar& b) { return b.Chart.GetMaxPeriod(); }, Skip},
    {S1(FLineSrMoMaD), V(MoMaD), MAX2(MoMa1, MoMa2), Skip},
};

// All rows use Draw, since a deviation of 0 just means the close sits on its average and leaving
// it out would bridge the crossing. The Dn rows pick their value by Ave1D2: at 0 a close of 105
// over an average of 100 gives 5, at 1 the stored Av1B is used. The S rows have no gate and follow
// the scope alone.
const TFillRow AverageDeviations[] = {
    {S1(FLineSrAv1S), V(Av1S), K(Ave1), Draw},
    {S1(FLineSrAv2S), V(Av2S), K(Ave2), Draw},
    {S1(FLineSrAv3S), V(Av3S), K(Ave3), Draw},
    {S1(FLineSrAv1B), V(Av1B), K(Ave1), Draw, Until1S},
    {S1(FLineSrAv2B), V(Av2B), K(Ave2), Draw, Until2S},
    {S1(FLineSrAv3B), V(Av3B), K(Ave3), Draw, Until3S},
    {S1(FLineSrAv1Dn), [](const TFillBar& b) { return b.P.Ave1D2 == 0 ? b.D.Ed - b.D.X().Av1 : b.D.X().Av1B; }, K(Ave1), Draw,
     Dn1},
    {S1(FLineSrAv2Dn), [](const TFillBar& b) { return b.P.Ave1D2 == 0 ? b.D.Ed - b.D.X().Av2 : b.D.X().Av2B; }, K(Ave2), Draw,
     Dn2},
    {S1(FLineSrAv3Dn), [](const TFillBar& b) { return b.P.Ave1D2 == 0 ? b.D.Ed - b.D.X().Av3 : b.D.X().Av3B; }, K(Ave3), Draw,
     Dn3},
    {S1(FLineSrAvAB), [](const TFillBar& b) { return GetUpDownRate(b.D.Ed, b.D.X().AvA); }, K(AveA), Draw, UntilAS},
    {S1(FLineSrAvBB), [](const TFillBar& b) { return GetUpDownRate(b.D.Ed, b.D.X().AvB); }, K(AveB), Draw, UntilBS},
    {S1(FLineSrAvCB), [](const TFillBar& b) { return GetUpDownRate(b.D.Ed, b.D.X().AvC); }, K(AveC), Draw, UntilCS},
};

// Used by the cross rows, which do not belong to a single average. With periods 5, 25 and 75 they
// start at x = 76.
#define MAXAVE [](const TFillBar& b) { return std::max({b.P.Ave1, b.P.Ave2, b.P.Ave3}); }
// In the HL pairs element 1 is the H field and element 2 the L field of the same average, both
// with the warm-up of that average, so the two edges start together.
const TFillRow AverageBands[] = {
    {SA(FLineSrAv1HL, 1), V(Av1H), K(Ave1), Skip}, {SA(FLineSrAv2HL, 1), V(Av2H), K(Ave2), Skip},
    {SA(FLineSrAv3HL, 1), V(Av3H), K(Ave3), Skip}, {SA(FLineSrAv1HL, 2), V(Av1L), K(Ave1), Skip},
    {SA(FLineSrAv2HL, 2), V(Av2L), K(Ave2), Skip}, {SA(FLineSrAv3HL, 2), V(Av3L), K(Ave3), Skip},
    {S1(FLineSrAv1U), V(Av1U), K(Ave1), Skip},     {S1(FLineSrAv2U), V(Av2U), K(Ave2), Skip},
    {S1(FLineSrAv3U), V(Av3U), K(Ave3), Skip},     {SA(FLineSrAvGcU, 1), V(AvGcF), MAXAVE, Skip},
    {SA(FLineSrAvGcU, 2), V(AvGcU), MAXAVE, Skip}, {S1(FLineSrAvGcB), V(AvGcB), MAXAVE, Skip},
    {SA(FLineSrAvDcU, 1), V(AvDcF), MAXAVE, Skip}, {SA(FLineSrAvDcU, 2), V(AvDcU), MAXAVE, Skip},
    {S1(FLineSrAvDcB), V(AvDcB), MAXAVE, Skip},
};

// The two bar series split one signed value: 3 gives 3 and 0, -2 gives 0 and -2. Draw matters
// here, because it gives both series a point on each bar past the warm-up and so keeps them
// aligned. The empty Currency() is the 0 to compare with, typed so that std::max and std::min see
// equal types.
const TFillRow Ichimoku[] = {
    {SA(FLineSrIchi, 1), V(IchiTen), K(Ichi1), Skip},
    {SA(FLineSrIchi, 2), V(IchiKij), K(Ichi2), Skip},
    {SA(FLineSrIchi2, 1), V(Ichi2Ten), K(Ichi21), Skip},
    {SA(FLineSrIchi2, 2), V(Ichi2Kij), K(Ichi22), Skip},
    // The cloud's thickness as two bar series: above and below 0.
    {SA(FBarSrIchiB, 1), [](const TFillBar& b) { return std::max(b.Chart.GetIchiKairi(3, b.I), Currency()); }, K(Ichi2),
     Draw},
    {SA(FBarSrIchiB, 2), [](const TFillBar& b) { return std::min(b.Chart.GetIchiKairi(3, b.I), Currency()); }, K(Ichi2),
     Draw},
    {SA(FLineSrIchiB, 1), [](const TFillBar& b) { return b.Chart.GetIchiKairi(1, b.I); }, K(Ichi1), Draw},
    {SA(FLineSrIchiB, 2), [](const TFillBar& b) { return b.Chart.GetIchiKairi(2, b.I); }, K(Ichi2), Draw},
};

// Kept apart from the family above because the scope is set per family, and these spans must also
// reach bars without a close. The warm-up of -1 holds nothing back, not even x = 0; a value of 0
// is what leaves a point out. The last row repeats the LagOk rule with its own switch Ichi25D and
// shift Ichi25.
const TFillRow IchimokuFuture[] = {
    {SA(FLineSrIchi, 3), V(IchiSkA), N(-1), Skip},
    {SA(FLineSrIchi, 4), V(IchiSkB), N(-1), Skip},
    {SA(FLineSrIchi2, 3), V(Ichi2SkA), N(-1), Skip},
    {SA(FLineSrIchi2, 4), V(Ichi2SkB), N(-1), Skip},
    {SA(FLineSrIchi, 5), LagValue<1>, N(-1), Skip, LagOk<1>},
    {SA(FLineSrIchi, 6), LagValue<2>, N(-1), Skip, LagOk<2>},
    {SA(FLineSrIchi, 7), LagValue<3>, N(-1), Skip, LagOk<3>},
    {SA(FLineSrIchi, 8), LagValue<4>, N(-1), Skip, LagOk<4>},
    {SA(FLineSrIchi, 9), LagValue<5>, N(-1), Skip, LagOk<5>},
    {SA(FLineSrIchi2, 5), V(Ichi2Ch), N(-1), Skip,
     [](const TFillBar& b) { return b.P.Ichi25D || b.I <= b.Chart.EIndex - b.P.Ichi25; }},
};

// Asks for all three envelopes even though each bar row lies between two of them, so both bar
// series start and stop on the same bars. If AvK3 is 0, neither gets a point, even where AvK1 and
// AvK2 have values.
bool AllAvK(const TFillBar& b) { return b.D.X().AvK1 > 0 && b.D.X().AvK2 > 0 && b.D.X().AvK3 > 0; }
// Each bar row waits for the longer period of its own pair of lines, and for AllAvK on top of
// that.
const TFillRow Envelopes[] = {
    {SA(FLineSrAvK, 1), V(AvK1), K(AveK1), Skip},
    {SA(FLineSrAvK, 2), V(AvK2), K(AveK2), Skip},
    {SA(FLineSrAvK, 3), V(AvK3), K(AveK3), Skip},
    {SA(FBarSrAvKB, 1), V(AvKB1), MAX2(AveK1, AveK2), Skip, AllAvK},
    {SA(FBarSrAvKB, 2), V(AvKB2), MAX2(AveK2, AveK3), Skip, AllAvK},
};

// A side holding 0 on a bar gets no point, so the two series can take turns without dots at the
// bottom of the pane. The bar at x = 0 is left out.
const TFillRow ParabolicPoints[] = {
    {SA(FPointSrPara, 1), V(ParaHi), N(0), Skip},
    {SA(FPointSrPara, 2), V(ParaLo), N(0), Skip},
};

// All A lines share the warm-up BoriA1, so the whole band appears at the same x. The element
// number has to agree with the order in which the series were set up, not with the field name.
#define BOA(i, f) \
  { SA(FLineSrBoA, i), V(f), K(BoriA1), Skip }
#define BOB(i, f) \
  { SA(FLineSrBoB, i), V(f), K(BoriB1), Skip }
// Takes the period as a third argument because the twelve elements form four bands of three lines,
// each band with its own period.
#define BO4(i, f, k) \
  { SA(FLineSrBo4, i), V(f), K(k), Skip }
// The rows returning a constant Currency() draw a flat line at 0 and need Draw: with Skip they
// would never get a point. The HL rows choose their field by HLk but take the longer of both
// periods, so with 20 and 55 the band starts at x = 56 whichever item is shown. BoAW and BoBW
// likewise show one of two fields, chosen by BoriAW and BoriBW. The SenkA, SenkB and TreSk lines
// have no warm-up and rely on 0 being skipped.
const TFillRow BandIndicators[] = {
    {S1(FLineSrNRD), V(NRD), K(NRng1), Draw},
    {S1(FLineSrPvDn), N(Currency()), N(1), Draw},
    {S1(FLineSrKjEd), N(Currency()), N(1), Draw, [](const TFillBar& b) { return b.PrevOk; }},
    {S1(FLineSrKjSt), N(Currency()), N(1), Draw},
    {SA(FLineSrHL, 1), [](const TFillBar& b) { return HLk(b) ? b.D.X().HLBndH1 : b.D.X().HLBndH2; }, MAX2(HLBnd1, HLBnd3),
     Skip},
    {SA(FLineSrHL, 2), [](const TFillBar& b) { return HLk(b) ? b.D.X().HLBndM1 : b.D.X().HLBndM2; }, MAX2(HLBnd1, HLBnd3),
     Skip},
    {SA(FLineSrHL, 3), [](const TFillBar& b) { return HLk(b) ? b.D.X().HLBndL1 : b.D.X().HLBndL2; }, MAX2(HLBnd2, HLBnd4),
     Skip},
    {SA(FLineSrKelt, 1), V(KeltUp), K(Kelt), Skip},
    {SA(FLineSrKelt, 2), V(KeltMid), K(Kelt), Skip},
    {SA(FLineSrKelt, 3), V(KeltLo), K(Kelt), Skip},
    {SA(FLineSrKltBo, 1), V(KeltWd), K(Kelt), Skip},
    {SA(FLineSrKltBo, 2), V(KeltBoWd), K(Kelt), Skip},
    {S1(FLineSrSGVaD), [](const TFillBar& b) { return Currency(b.D.X().SGVaD); }, K(SgVa1), Skip},
    {S1(FLineSrVwapU), V(Vwap), N(0), Skip},
    {S1(FLineSrVwp1), [](const TFillBar& b) { return CompressValue(b.C, 0, true, b.D.X().Vwp1); }, N(0), Draw},
    {S1(FLineSrVwp2), [](const TFillBar& b) { return CompressValue(b.C, 0, true, b.D.X().Vwp2); }, N(0), Draw},
    {S1(FLineSrVwp3), [](const TFillBar& b) { return CompressValue(b.C, 0, true, b.D.X().Vwp3); }, N(0), Draw},
    {SA(FLineSrEldSz, 1), V(EldSzKMin), [](const TFillBar& b) { return b.P.EldSz2 + b.P.EldSz3; }, Skip},
    {SA(FLineSrEldSz, 2), V(EldSzAv), K(EldSz1), Skip},
    {SA(FLineSrEldSz, 3), V(EldSzUMax), [](const TFillBar& b) { return b.P.EldSz2 + b.P.EldSz3; }, Skip},
    BOA(1, BoAUp3),
    BOA(2, BoAUpSim),
    BOA(3, BoAUp1),
    BOA(4, BoAMid),
    BOA(5, BoALo1),
    BOA(6, BoALoSim),
    BOA(7, BoALo3),
    {S1(FLineSrBoAB), V(BoAB), K(BoriA1), Draw},
    {S1(FLineSrBoAW), [](const TFillBar& b) { return b.P.BoriAW ? b.D.X().BoAW : b.D.X().BoASg; }, K(BoriA1), Draw},
    BOB(1, BoBUpSim),
    BOB(2, BoBUp1),
    BOB(3, BoBMid),
    BOB(4, BoBLo1),
    BOB(5, BoBLoSim),
    {S1(FLineSrBoBB), V(BoBB), K(BoriB1), Draw},
    {S1(FLineSrBoBW), [](const TFillBar& b) { return b.P.BoriBW ? b.D.X().BoBW : b.D.X().BoBSg; }, K(BoriB1), Draw},
    BO4(1, Bo4AUp, Bo4KiA),
    BO4(2, Bo4AMid, Bo4KiA),
    BO4(3, Bo4ALo, Bo4KiA),
    BO4(4, Bo4BUp, Bo4KiB),
    BO4(5, Bo4BMid, Bo4KiB),
    BO4(6, Bo4BLo, Bo4KiB),
    BO4(7, Bo4CUp, Bo4KiC),
    BO4(8, Bo4CMid, Bo4KiC),
    BO4(9, Bo4CLo, Bo4KiC),
    BO4(10, Bo4DUp, Bo4KiD),
    BO4(11, Bo4DMid, Bo4KiD),
    BO4(12, Bo4DLo, Bo4KiD),
    {SA(FLineSrSenkA, 1), SenkAValue<0>, N(-1), Skip},
    {SA(FLineSrSenkA, 2), SenkAValue<1>, N(-1), Skip},
    {SA(FLineSrSenkA, 3), SenkAValue<2>, N(-1), Skip},
    {SA(FLineSrSenkA, 4), SenkAValue<3>, N(-1), Skip},
    {SA(FLineSrSenkA, 5), SenkAValue<4>, N(-1), Skip},
    {SA(FLineSrSenkA, 6), SenkAValue<5>, N(-1), Skip},
    {SA(FLineSrSenkA, 7), SenkAValue<6>, N(-1), Skip},
    {S1(FLineSrSnkAB), V(SnkAB), K(SenkA1), Skip},
    {S1(FLineSrSnkAW), V(SnkAW), K(SenkA1), Skip},
    {SA(FLineSrSenkB, 1), SenkBValue<0>, N(-1), Skip},
    {SA(FLineSrSenkB, 2), SenkBValue<1>, N(-1), Skip},
    {SA(FLineSrSenkB, 3), SenkBValue<2>, N(-1), Skip},
    {SA(FLineSrSenkB, 4), SenkBValue<3>, N(-1), Skip},
    {SA(FLineSrSenkB, 5), SenkBValue<4>, N(-1), Skip},
    {SA(FLineSrSenkB, 6), SenkBValue<5>, N(-1), Skip},
    {SA(FLineSrSenkB, 7), SenkBValue<6>, N(-1), Skip},
    {S1(FLineSrSnkBB), V(SnkBB), K(SenkB1), Skip},
    {S1(FLineSrSnkBW), V(SnkBW), K(SenkB1), Skip},
    {SA(FLineSrTreSk, 1), TreSkValue<0>, N(-1), Skip},
    {SA(FLineSrTreSk, 2), TreSkValue<1>, N(-1), Skip},
    {SA(FLineSrTreSk, 3), TreSkValue<2>, N(-1), Skip},
    {SA(FLineSrTreSk, 4), TreSkValue<3>, N(-1), Skip},
    {SA(FLineSrTreSk, 5), TreSkValue<4>, N(-1), Skip},
};

// Looks at the bar before and not at the bar itself, and the pivot family runs over future bars
// too. If bar 99 is the last with a price, bar 100 still passes and gets its levels, while bar 101
// does not.
bool PrevPriced(const TFillBar& b) { return b.PrevOk; }
// Builds the gate into the row, so a level added through this macro cannot be left running past
// the bar after the last price.
#define PIVO(i, f) \
  { SA(FLineSrPivo, i), V(f), N(0), Skip, PrevPriced }
// The element is one above the number in the field name: FbPvL0 goes to element 1, FbPvL8 to
// element 9.
#define FBPV(i, f) \
  { SA(FLineSrFbPv, i), V(f), N(0), Skip, PrevPriced }
const TFillRow PivotLevels[] = {
    PIVO(1, PivoP),    PIVO(2, PivoR1), PIVO(3, PivoR2), PIVO(4, PivoHBOP), PIVO(5, PivoS1), PIVO(6, PivoS2),
    PIVO(7, PivoLBOP), FBPV(1, FbPvL0), FBPV(2, FbPvL1), FBPV(3, FbPvL2),   FBPV(4, FbPvL3), FBPV(5, FbPvL4),
    FBPV(6, FbPvL5),   FBPV(7, FbPvL6), FBPV(8, FbPvL7), FBPV(9, FbPvL8),
};
// The second row is limited to the range from -5 to 5, so 7.2 is drawn as 5 and -9 as -5, and a
// single outlier cannot flatten the rest of the line. Both limits are written as Currency because
// std::clamp takes one type for all its arguments.
const TFillRow PivotDifferences[] = {
    {S1(FLineSrPivoD), V(PivoD), N(0), Skip},
    {S1(FLineSrFbPvD), [](const TFillBar& b) { return std::clamp(b.D.X().FbPvD, Currency(-5), Currency(5)); }, N(0), Skip},
};

// Shorthand for the usual oscillator row, with Draw built in and no gate. A row that needs Skip or
// a gate has to be written out in full. The b.D in the lambdas is not affected, since no opening
// parenthesis follows it.
#define D(series, field, minx) \
  { series, V(field), minx, Draw }
// As D, but for a value held in the bar itself; picking between the two depends only on where the
// field lives.
#define DW(series, field, minx) \
  { series, VW(field), minx, Draw }
// For chained steps, where the second works on the output of the first, so the periods add up
// instead of overlapping: 14 and 3 give 17 and a first point at x = 18.
#define SUM2(a, b) [](const TFillBar& x) { return int(x.P.a + x.P.b); }
#define SUM3(a, b, c) [](const TFillBar& x) { return int(x.P.a + x.P.b + x.P.c); }
// Shared by the Vd line and its two companion rows. The signal row adds VDmiA4 and spells out the
// whole sum, so a change here has to be made there as well.
#define VDMI3 [](const TFillBar& x) { return x.P.VDmiA1 + x.P.VDmiA2 + x.P.VDmiA3; }
// The last stage of a chain of three. With 9, 3 and 3 the lines of FLineSrSto start at x = 10, 13
// and 16, and all FLineSrStoU rows wait for 16.
#define STO3 [](const TFillBar& x) { return x.P.Sto1 + x.P.Sto2 + x.P.Sto3; }
// All four SRoc rows use the full sum, so the lines start together even where one of them would
// need fewer bars.
#define SROC4 [](const TFillBar& x) { return x.P.SRoc1 + x.P.SRoc2 + x.P.SRoc3 + x.P.SRoc4; }
// The signal row adds UUo2 to this: with 7 and 6 the main line starts at x = 29 and the signal at
// x = 35.
#define UO4 [](const TFillBar& x) { return 4 * x.P.UUo1; }
// Gives the five AtrB lines and AtrK a common start. The AtrDsp row does not use it and waits for
// Atr2 alone.
#define ATRMAX MAX2(Atr1, Atr2)
// Most rows use Draw because these lines cross or rest on 0. Those with Skip (CaAv, Vo, SVR, Vvs)
// are written out. DStoSg waits for DSto1 plus the longer of DSto2 and DSto5: 10, 3 and 5 give 15.
// The third Arn element is filled before the other two and only while ArnD is 2 or more. The DkAv1
// rows show the ready value when DkAvD1 is set, otherwise the raw one times DkScale. DkFlow is
// split by sign over two bar series, as the cloud thickness is.
const TFillRow Oscillators[] = {
    DW(SA(FLineSrMACD, 1), MacdLine, MAX2(Macd1, Macd2)),
    D(SA(FLineSrMACD, 2), MacdSg, MAX2(Macd1, Macd2)),
    DW(SA(FLineSrMacdU, 1), MacdMid, MAX2(Macd1, Macd2)),
    D(SA(FLineSrMacdU, 2), MacdU, MAX2(Macd1, Macd2)),
    DW(SA(FLineSrMACB, 1), MacBLine, MAX2(MacB1, MacB2)),
    D(SA(FLineSrMACB, 2), MacBSg, MAX2(MacB1, MacB2)),
    DW(SA(FLineSrMacBU, 1), MacBMid, MAX2(MacB1, MacB2)),
    D(SA(FLineSrMacBU, 2), MacBU, MAX2(MacB1, MacB2)),
    D(SA(FLineSrStc, 1), Stc1, SUM2(StcLn1, StcTc1)),
    D(SA(FLineSrStc, 2), StcLine2, SUM2(StcLn2, StcTc2)),
    {SA(FLineSrCaAvU, 1), [](const TFillBar& b) { return CaAvOf(b).Op; }, K(CanAvS), Skip, CaAvOn},
    {SA(FLineSrCaAvU, 2), [](const TFillBar& b) { return CaAvOf(b).Ed; }, K(CanAvS), Skip, CaAvOn},
    {SA(FLineSrCaAvO, 1), [](const TFillBar& b) { return CaAvOf(b).DiffPct; }, K(CanAvS), Skip, CaAvOn},
    {SA(FLineSrCaAvO, 2), [](const TFillBar& b) { return CaAvOf(b).Diff; }, K(CanAvS), Skip, CaAvOn},
    D(S1(FLineSrPsyc), Psyc, K(Psy1)),
    D(SA(FLineSrPsycU, 1), PsycBase, K(Psy1)),
    D(SA(FLineSrPsycU, 2), PsycU, K(Psy1)),
    D(SA(FLineSrRSI, 1), RSI1, K(Rsi1)),
    D(SA(FLineSrRSI, 2), RsiLine2, K(Rsi2)),
    D(SA(FLineSrRsi1U, 1), Rsi1Base, K(Rsi2)),
    D(SA(FLineSrRsi1U, 2), Rsi1U, K(Rsi2)),
    D(SA(FLineSrRSIBB, 1), RSIBB, K(RsiB1)),
    D(SA(FLineSrRSIBB, 2), RsiBBand1, SUM2(RsiB1, RsiB2)),
    D(SA(FLineSrRSIBB, 3), RsiBBand2, SUM2(RsiB1, RsiB2)),
    D(SA(FLineSrRSIMA, 1), RsiMaRsi, K(RsiMa)),
    D(SA(FLineSrRSIMA, 2), RsiMaSg, K(RsiMa1)),
    D(SA(FLineSrRSIMU, 1), RSIMU, K(RsiMa)),
    D(SA(FLineSrRSIMU, 2), RsiMaDU, K(RsiMa1)),
    D(SA(FLineSrSRsi, 1), SRsi1, K(SRsi1)),
    D(SA(FLineSrSRsi, 2), SRsiLine2, K(SRsi2)),
    D(SA(FLineSrVd, 1), Vd1, VDMI3),
    D(SA(FLineSrVd, 2), Vd1Sg, [](const TFillBar& x) { return x.P.VDmiA1 + x.P.VDmiA2 + x.P.VDmiA3 + x.P.VDmiA4; }),
    D(SA(FLineSrVd1U, 1), Vd1Base, VDMI3),
    D(SA(FLineSrVd1U, 2), Vd1U, VDMI3),
    D(SA(FLineSrQQE, 1), QQE, K(QQERs1)),
    D(SA(FLineSrQQE, 2), QQETrail, SUM2(QQERs1, QQEMa1)),
    D(SA(FLineSrRCI, 1), RCI1, K(Rci1)),
    D(SA(FLineSrRCI, 2), RciLine2, K(Rci2)),
    D(SA(FLineSrRCI, 3), RciLine3, K(Rci3)),
    D(SA(FLineSrRci1U, 1), RciBase, K(Rci2)),
    D(SA(FLineSrRci1U, 2), Rci1U, K(Rci2)),
    D(SA(FLineSrSto, 1), StoK, K(Sto1)),
    D(SA(FLineSrSto, 2), Sto1, SUM2(Sto1, Sto2)),
    D(SA(FLineSrSto, 3), Sto2, STO3),
    D(SA(FLineSrStoU, 1), StoBase, STO3),
    D(SA(FLineSrStoU, 2), Sto1U, STO3),
    D(SA(FLineSrStoU, 3), Sto2U, STO3),
    D(SA(FLineSrDSto, 1), DSto, SUM2(DSto1, DSto2)),
    D(SA(FLineSrDSto, 2), DStoSg, [](const TFillBar& x) { return x.P.DSto1 + std::max(x.P.DSto2, x.P.DSto5); }),
    D(SA(FLineSrDMI1, 1), DMI1, MAX2(Dmi10, Dmi11)),
    D(SA(FLineSrDMI1, 2), DmiMinus, MAX2(Dmi10, Dmi11)),
    D(SA(FLineSrDMI1, 3), Adx, MAX2(Dmi10, Dmi11)),
    D(SA(FLineSrDmi1U, 1), DmiBase, MAX2(Dmi10, Dmi11)),
    D(SA(FLineSrDmi1U, 2), Dmi1U, MAX2(Dmi10, Dmi11)),
    D(S1(FLineSrDmiA), DxAv, MAX2(Dmi10, Dmi11)),
    D(SA(FLineSrDMI2, 1), Dx2, [](const TFillBar& x) { return std::min(x.P.Dmi21, x.P.Dmi22); }),
    D(SA(FLineSrDMI2, 2), Adx2, K(Dmi21)),
    D(SA(FLineSrDMI2, 3), Adxr2, K(Dmi22)),
    D(SA(FLineSrVec, 1), Vec, K(Vec1)),
    D(SA(FLineSrVec, 2), VecSg, SUM2(Vec1, Vec2)),
    D(SA(FLineSrR, 1), R1, K(Rr1)),
    D(SA(FLineSrR, 2), RLine2, K(Rr2)),
    D(SA(FLineSrRU, 1), RBase, K(Rr1)),
    D(SA(FLineSrRU, 2), RU, K(Rr1)),
    D(S1(FLineSrC1), C1, K(Cc1)),
    D(S1(FLineSrC2), C2, K(Cc1)),
    D(SA(FLineSrUo, 1), Uo1, UO4),
    D(SA(FLineSrUo, 2), UoSg, [](const TFillBar& x) { return 4 * x.P.UUo1 + x.P.UUo2; }),
    D(SA(FLineSrUoU, 1), UoBase, UO4),
    D(SA(FLineSrUoU, 2), UoU, UO4),
    D(SA(FLineSrWAD, 1), WAD, K(Wad1)),
    D(SA(FLineSrWAD, 2), WAD2, K(Wad2)),
    D(SA(FLineSrEldU, 1), EldBase, K(Eld1)),
    D(SA(FLineSrEldU, 2), EldU, K(Eld1)),
    D(SA(FLineSrEldU, 3), EldL, K(Eld1)),
    D(SA(FLineSrSRoc, 1), SRoc1, SROC4),
    D(SA(FLineSrSRoc, 2), SRocLine2, SROC4),
    D(SA(FLineSrSRocU, 1), SRocBase, SROC4),
    D(SA(FLineSrSRocU, 2), SRocU, SROC4),
    D(SA(FLineSrCci, 1), Cci1, K(Cci1)),
    D(SA(FLineSrCci, 2), CciSg, SUM2(Cci1, Cci2)),
    D(SA(FLineSrCo, 1), Co1, SUM2(Cop1, Cop2)),
    D(SA(FLineSrCo, 2), CoSg, SUM2(Cop1, Cop2)),
    D(SA(FLineSrCoU, 1), CoBase, SUM2(Cop1, Cop2)),
    D(SA(FLineSrCoU, 2), CoU, SUM2(Cop1, Cop2)),
    D(SA(FLineSrShino, 1), Shin1, K(Shino1)),
    D(SA(FLineSrShino, 2), Shin2, K(Shino1)),
    D(SA(FLineSrObv2, 1), Obv2, N(0)),
    D(SA(FLineSrObv2, 2), ObvAv1, K(Obv2)),
    D(SA(FLineSrObv2, 3), ObvAv2, K(Obv3)),
    {SA(FLineSrVo, 1), V(Vo), K(Vol1), Skip},
    {SA(FLineSrVo, 2), V(VoLine2), K(Vol2), Skip},
    {SA(FLineSrSVR, 1), V(SVR), [](const TFillBar& b) { return GetSvrSpan(b.P); }, Skip},
    {SA(FLineSrSVR, 2), V(SvrSig), [](const TFillBar& b) { return GetSvrSpan(b.P); }, Skip},
    {SA(FLineSrFo, 1), [](const TFillBar& b) { return ForceValue(b, b.D.X().ForAv1Pct); }, K(For1), Draw},
    {SA(FLineSrFo, 2), [](const TFillBar& b) { return ForceValue(b, b.D.X().ForAv2Pct); }, K(For2), Draw},
    D(SA(FLineSrAd, 1), Ad, K(VoAd1)),
    D(SA(FLineSrAd, 2), Ad2, K(VoAd2)),
    DW(S1(FLineSrCvd), Cvd, K(Cvd1)),
    DW(S1(FLineSrCpvd), Cpvd, K(Cpvd1)),
    DW(S1(FLineSrCpvS), CpvS, K(Cpvd1)),
    {SA(FLineSrArn, 3), V(Arn), K(Arn1), Draw, [](const TFillBar& b) { return b.P.ArnD >= 2; }},
    D(SA(FLineSrArn, 1), ArnUp, K(Arn1)),
    D(SA(FLineSrArn, 2), ArnDn, K(Arn1)),
    D(SA(FLineSrAtrB, 1), AtrBUp, ATRMAX),
    D(SA(FLineSrAtrB, 2), AtrBUpMid, ATRMAX),
    D(SA(FLineSrAtrB, 3), AtrBase, ATRMAX),
    D(SA(FLineSrAtrB, 4), AtrBLoMid, ATRMAX),
    D(SA(FLineSrAtrB, 5), AtrBLo, ATRMAX),
    {SA(FPointSrVvs, 1), V(VvsUpper), MAX2(Vvs1, Vvs2), Skip},
    {SA(FPointSrVvs, 2), V(VvsLower), MAX2(Vvs1, Vvs2), Skip},
    D(S1(FLineSrAtrK), AtrK, ATRMAX),
    D(S1(FLineSrAtr), AtrDsp, K(Atr2)),
    {SA(FLineSrDkAv1, 1),
     [](const TFillBar& b) { return b.P.DkAvD1 ? b.D.X().DkAv1 : Scaled(b.D.X().DkAv1Raw, b.Chart.DkScale); }, K(DkAv1),
     Draw},
    {SA(FLineSrDkAv1, 2),
     [](const TFillBar& b) { return b.P.DkAvD1 ? b.D.X().DkAv2 : Scaled(b.D.X().DkAv2Raw, b.Chart.DkScale); }, K(DkAv2),
     Draw},
    {S1(FLineSrDkAv), [](const TFillBar& b) { return Scaled(b.D.X().Deki, b.Chart.DkScale); }, K(DkAv0), Draw},
    {SA(FBarSrDkFo, 1), [](const TFillBar& b) { return std::max(b.D.X().DkFlow, Currency()); }, N(0), Draw},
    {SA(FBarSrDkFo, 2), [](const TFillBar& b) { return std::min(b.D.X().DkFlow, Currency()); }, N(0), Draw},
};

// The position in this list is the fill order. Each span takes its length from its array, so a new
// row needs no count changed, but a new array is not filled until it is entered here. A row that
// needs another scope must move to a family that has it.
const TFillFamily Families[] = {
    {"price-pane averages", TFillScope::Every, PriceAverages},
    {"average deviations", TFillScope::Priced, AverageDeviations},
    {"average bands and crosses", TFillScope::Every, AverageBands},
    {"Ichimoku", TFillScope::Priced, Ichimoku},
    {"Ichimoku spans", TFillScope::Every, IchimokuFuture},
    {"envelopes", TFillScope::Every, Envelopes},
    {"parabolic points", TFillScope::Every, ParabolicPoints},
    {"price-pane and band indicators", TFillScope::Priced, BandIndicators},
    {"pivot levels", TFillScope::Every, PivotLevels},
    {"pivot differences", TFillScope::Priced, PivotDifferences},
    {"trend and oscillator lines", TFillScope::Priced, Oscillators},
};

}  // namespace

// The span views an array with static lifetime, so callers may keep it; nothing is built or copied
// per call.
std::span<const TFillFamily> SeriesFillTable() { return Families; }


// All conditions for a point meet here, so the table rows only supply data. A missing series is a
// normal case, because rows run whether or not their series was created.
void AddSeriesPoint(TChartSeries* ASeries, bool AForce, Currency AValue, double AX, double AMinX) {
  // The limit is strict: with AMinX 25 a point at 25 is dropped and one at 26 is added. The test
  // for 0 is made on the Currency, before the conversion to double. A negative value counts as a
  // value and is added even with AForce off.
  if (!ASeries || (!AForce && AValue == 0) || AX <= AMinX) return;
  ASeries->AddXY(AX, AValue.ToDouble());
}

#undef S1
#undef SA
#undef V
#undef VW
#undef K
#undef N
#undef MAX2
#undef GMMA
#undef MAXAVE
#undef BOA
#undef BOB
#undef BO4
#undef PIVO
#undef FBPV
#undef D
#undef DW
#undef SUM2
#undef SUM3
#undef VDMI3
#undef STO3
#undef SROC4
#undef UO4
#undef ATRMAX
