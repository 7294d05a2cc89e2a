#pragma once
// The small routines every indicator family, the series fill and the signal
// computation call again and again: the price source of an average and its
// simple average, price mixes, pivots, bar differences, range trackers with
// whole-unit rounding, the nine-zone code, scales and compressions, and the
// placement of shifted values. They read the bars and the parameter set of
// a calculation context and keep no state; AveValue and AveSimple allocate
// nothing (they run several hundred times per bar).
//
// Money arithmetic throughout: every stored intermediate is rounded to the
// nearest 1/10,000, halves to even; a bar outside the data gives 0 or false.

#include "datastore/chartshared/BarData.h"
#include "indicators/IndicatorContext.h"
#include "indicators/WholeDivision.h"
#include "indicators/WindowSumsState.h"
#include "platform/Currency.h"

// The price-source codes of an average (AveDsp): 0 close, 1 open, 2 high,
// 3 low, 4 (H + L) / 2, 5 (H + L + C) / 3, 6 (H + L + 2C) / 4,
// 7 (O + H + L + C) / 4, 8 the momentum price, 10 volume, 20 MacdLine,
// 21 MacBLine, 30 RsiMaRsi, 31 RsiB, 40 Sto1, 50 Dx2, 60 Vec, 70 Obv2,
// 80 C1Sum, 81 C2Sum, 90 HmaRaw. Any other code is a program error.
bool IsValidAveDsp(int AAveDsp);

// The AAveDsp value of bar AIndex; 0 when that bar is not in the data. An
// invalid code reports a program error (ctx.ProgramError) and gives 0. A bar
// without prices gives its stored fields.
Currency AveValueOf(const TIndicatorContext& C, int AIndex, int AAveDsp);
// AveValueOf bar AIndex - AShift. The bar's own fields and the typical price
// are read in place (the averages ask for one some forty times a bar, the
// typical price four); the other mixes, the pass's fields, invalid codes and
// bars outside the data go to AveValueOf.
[[gnu::always_inline]] inline Currency AveValue(const TIndicatorContext& C, int AIndex, int AAveDsp, int AShift) {
  const int i = AIndex - AShift;
  if (C.InData(i)) {
    const TData& b = C.Bar(i);
    switch (AAveDsp) {
      case 0:
        return b.Ed;
      case 1:
        return b.St;
      case 2:
        return b.Hi;
      case 3:
        return b.Lo;
      case 5:
        return DivWhole(b.Hi + b.Lo + b.Ed, 3);
      case 10:
        return b.Dk;
      default:
        break;
    }
  }
  return AveValueOf(C, i, AAveDsp);
}
// Simple average of AveValue over the N bars ending at AIndex - AShift: the
// sum divided by N, rounded. 0 when N <= 0 or the window's first or last
// bar is not in the data.
Currency AveSimpleFull(const TIndicatorContext& C, int N, int AIndex, int AAveDsp, int AShift);
// The same. The averages ask for one of the closes or typical prices some
// twenty times a bar; in the per-bar pass that is the window's kept sum
// moved on by one bar (see WindowSums.h), done here in place so that the
// call costs the slide and not the full routine's way to it. Any other
// case, and a kind without a kept sum, goes to AveSimpleFull, which
// gives the same. AveSimpleSlide is that slide: false (AOut untouched) where
// it does not apply.
[[gnu::always_inline]] inline bool AveSimpleSlide(const TIndicatorContext& C, int N, int AIndex, int AAveDsp,
                                                  int AShift, Currency& AOut) {
  const int last = AIndex - AShift;
  const int first = last - N + 1;
  if (!(AAveDsp == 0 || AAveDsp == 5) || N < 2 || first <= 0 || !C.InData(last)) return false;
  // The sums are a cache of the pass state, which a const context still
  // keeps for its run.
  TWindowSums& w = const_cast<TIndicatorPass&>(C.Pass).State<TWindowSums>();
  if (!w.On || size_t(last) >= w.Closes.size()) return false;
  TWindowSums::TEntry* x = w.Find(N, AAveDsp, AShift);
  if (!x || x->Last != last - 1) [[unlikely]]
    return false;
  TWindowSums::TEntry& e = *x;
  const Currency* col = (AAveDsp == 0 ? w.Closes : w.Typicals).data();
  const Currency newest = col[size_t(last)], joining = col[size_t(last - 1)];
  if (!TWindowSums::Keepable(newest, e.Bound) || !TWindowSums::Keepable(joining, e.Bound)) return false;
  // Bar last - 1 joins the older values, bar first - 1 leaves them.
  e.Older += joining.Raw() - col[size_t(first - 1)].Raw();
  e.Last = last;
  AOut = DivWhole(Currency::FromRaw(e.Older + newest.Raw()), e.Div);
  return true;
}
[[gnu::always_inline]] inline Currency AveSimple(const TIndicatorContext& C, int N, int AIndex, int AAveDsp,
                                                 int AShift) {
  Currency v;
  if (AveSimpleSlide(C, N, AIndex, AAveDsp, AShift, v)) [[likely]]
    return v;
  return AveSimpleFull(C, N, AIndex, AAveDsp, AShift);
}
// 5 (typical price) when ASwitch is 1, else 0 (close).
inline int GetPriceDsp(int ASwitch) { return ASwitch == 1 ? 5 : 0; }
// (O x 30 + H x 20 + L x 20 + C x 30) / 100 of bar AIndex (in the data).
Currency GetWeightPrice(const TIndicatorContext& C, int AIndex);
// Open, high, low, close and candle-shape code of a priced bar in the data;
// false (outputs untouched) otherwise.
bool GetBarPrices(const TIndicatorContext& C, int AIndex, Currency& O, Currency& H, Currency& L, Currency& E,
                  int& AShape);
// The pivot P = (H + L + C) / 3 and its six levels.
Currency CalcPivot(Currency H, Currency L, Currency E, Currency& HBOP, Currency& R2, Currency& R1, Currency& S1,
                   Currency& S2, Currency& LBOP);
// Open, high, low and close of bar AIndex less the previous close. False
// (outputs untouched) unless both bars are in the data; then the
// differences are set and the answer is whether both closes are above 0.
bool GetPrevDiffs(const TIndicatorContext& C, int AIndex, Currency& O, Currency& H, Currency& L, Currency& E);
// 0 and high, low, close less the bar's own open. False (untouched) when the
// bar is not in the data; else whether its close is above 0.
bool GetOpenDiffs(const TIndicatorContext& C, int AIndex, Currency& O, Currency& H, Currency& L, Currency& E);

// Range trackers for the threshold fitting, rounding inwards: a lower value
// moves ALow to the smallest whole number not below it, a higher value
// moves AHigh to the largest whole number not above it. Nothing when AOn is
// off. TrackRange10 works in steps of 0.1; TrackIntRange on whole bounds.
void TrackRange(Currency& ALow, Currency& AHigh, Currency AValue, bool AOn);
void TrackRange10(Currency& ALow, Currency& AHigh, Currency AValue, bool AOn);
void TrackIntRange(int& ALow, int& AHigh, Currency AValue, bool AOn);

// The nine-zone code of an inverse-watch point (average close AEd, average
// volume ADk) against the context's inverse-watch ranges: the volume's
// place in its range gives the row (at most a third, below two thirds,
// above), the close's place against the two thresholds the column. 0 when
// a range bound is 0 or below.
int GetZoneCode(const TIndicatorContext& C, int ALowTh, int AHighTh, Currency AEd, Currency ADk);

// 5 x square root of (5 x AValue) for a value above 0, else 0.
Currency RootScale(Currency AValue);
// On minute bars with AOn and the development switch: ABase + sign(d) x the
// fourth root of |d|, d = AValue - ABase; otherwise AValue.
Currency CompressValue(const TIndicatorContext& C, int ABase, bool AOn, Currency AValue);

// The run's bars and the last one's index, read once by a step that places
// values on many bars: its writes into the bars' blocks might change the
// bar vector's own words for all the compiler knows, so C.Bar and C.InData
// would read them again at every use. The bars must not move meanwhile (no
// step adds or removes bars).
struct TRunBars {
  TData* At;
  int High;
  explicit TRunBars(TIndicatorContext& C) : At(C.Datas->data()), High(C.High()) {}
  bool In(int J) const { return J >= 0 && J <= High; }
  bool Priced(int J) const { return In(J) && At[J].Ed > 0; }
  TData& operator[](int J) const { return At[J]; }
};

// J := ABar + AShift; true when J and J - 1 are both in the data. (Defined
// here, as LeadIndex: the lines of a bar place their values a few dozen
// times a bar, and inlined the two tests share one bounds read.)
inline bool ShiftPair(const TIndicatorContext& C, int ABar, int AShift, int& J) {
  J = ABar + AShift;
  return C.InData(J) && C.InData(J - 1);
}
// The same against the data's last index AHigh (C.High()), for a step that
// reads it once for many placings.
inline bool ShiftPair(int AHigh, int ABar, int AShift, int& J) {
  J = ABar + AShift;
  return J >= 1 && J <= AHigh;
}
// J := ABar - AShift + 1 (AShift > 0), ABar (0), ABar - AShift - 1 (< 0);
// true when J is in the data (J <= AHigh, the data's last index). Places
// lagging spans.
inline bool LeadIndex(int AHigh, int ABar, int AShift, int& J) {
  if (AShift > 0)
    J = ABar - AShift + 1;
  else if (AShift == 0)
    J = ABar;
  else
    J = ABar - AShift - 1;
  return J >= 0 && J <= AHigh;
}
inline bool LeadIndex(const TIndicatorContext& C, int ABar, int AShift, int& J) {
  return LeadIndex(C.High(), ABar, AShift, J);
}

// Per-session profit on minute bars with bKjRieki, else the simulation's
// total.
bool IsKjRieki(const TIndicatorContext& C);
Currency GetBuyProfit(const TIndicatorContext& C);
Currency GetSellProfit(const TIndicatorContext& C);

// The perfect-order state as plotted: 3 for 5, 2 for 6, the state otherwise.
inline int GetAvZLevel(int AState) { return AState == 5 ? 3 : (AState == 6 ? 2 : AState); }
// Replaces each of the four prices by its place among the seven pivot
// levels HBOP > R2 > R1 > P > S1 > S2 > LBOP: whole numbers at the levels
// (3 at HBOP .. -3 at LBOP) and the four-decimal fraction of the width
// between them (0 for a zero width). True when all four were above 0.
bool GetPivotZones(Currency& O, Currency& H, Currency& E, Currency& L, Currency LBOP, Currency S2, Currency S1,
                   Currency R1, Currency R2, Currency HBOP, Currency P);
