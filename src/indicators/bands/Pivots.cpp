#include "indicators/bands/Pivots.h"

#include "indicators/IndicatorHelpers.h"
#include "indicators/WholeDivision.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The reference high and low: the bar before alone, or with N >= 2 the
// highest high and lowest low of the N bars before I that have prices.
void ReferenceRange(const TIndicatorContext& C, int I, int N, const TData& Prev, Currency& HH, Currency& LL) {
  HH = Prev.Hi;
  LL = Prev.Lo;
  if (N < 2) return;
  for (int j = I - N; j < I; ++j) {
    const TData& b = C.Bar(j);
    if (b.Ed <= Currency()) continue;
    HH = MaxCurr(HH, b.Hi);
    LL = MinCurr(LL, b.Lo);
  }
}

// CalcPivot's levels, inline: the third of the sum as money's division by 3
// gives it, by the whole divisor (a multiplication).
[[gnu::always_inline]] inline void Levels(Currency H, Currency L, Currency E, TDataIdx& X) {
  const Currency p = DivWhole(H + L + E, 3);
  X.PivoP = p;
  X.PivoR1 = p + (p - L);
  X.PivoR2 = p + (H - L);
  X.PivoHBOP = p + (p - L) + (H - L);
  X.PivoS1 = p - (H - p);
  X.PivoS2 = p - (H - L);
  X.PivoLBOP = p - (H - p) - (H - L);
}

void ClassicPivots(TIndicatorContext& C, TPivotsState& S, int I, const TData& Prev) {
  const TChartParam& p = C.P();
  if (p.Pivo0 >= I) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  Currency hh, ll;
  ReferenceRange(C, I, p.Pivo0, Prev, hh, ll);
  Levels(hh, ll, Prev.Ed, bX);
  // The pane candle is kept for the displayed priced bars only: elsewhere it
  // is not worked out at all.
  if (!(C.InDspRange(I) && b.Ed > Currency())) {
    if (b.Ed > Currency())
      bX.PivoD = PivotPosition(b.Ed, bX.PivoP, bX.PivoR1, bX.PivoR2, bX.PivoHBOP, bX.PivoS1, bX.PivoS2, bX.PivoLBOP);
    bX.PivoSt = bX.PivoHi = bX.PivoLo = bX.PivoEd = Currency();
    return;
  }
  Currency o, h, l, e;
  if (p.PivoD2 == 1) {
    GetPrevDiffs(C, I, o, h, l, e);
  } else if (p.PivoD2 == 2) {
    GetOpenDiffs(C, I, o, h, l, e);
  } else {
    o = b.St;
    h = b.Hi;
    l = b.Lo;
    e = b.Ed;
    GetPivotZones(o, h, e, l, bX.PivoLBOP, bX.PivoS2, bX.PivoS1, bX.PivoR1, bX.PivoR2, bX.PivoHBOP, bX.PivoP);
  }
  // The close's place among the levels is its zone (the same quotients,
  // below LBOP the negated one), so a zoned candle's close already holds it.
  bX.PivoD = p.PivoD2 == 1 || p.PivoD2 == 2
                 ? PivotPosition(b.Ed, bX.PivoP, bX.PivoR1, bX.PivoR2, bX.PivoHBOP, bX.PivoS1, bX.PivoS2, bX.PivoLBOP)
                 : e;
  bX.PivoSt = o;
  bX.PivoHi = h;
  bX.PivoLo = l;
  bX.PivoEd = e;
  S.PivoPaneHi = MaxCurr(S.PivoPaneHi, h);
  S.PivoPaneLo = MinCurr(S.PivoPaneLo, l);
}

void FibPivots(TIndicatorContext& C, int I, const TData& Prev) {
  const TChartParam& p = C.P();
  if (p.FbPv0 >= I) return;
  TData& b = C.Bar(I);
  Currency hh, ll;
  ReferenceRange(C, I, p.FbPv0, Prev, hh, ll);
  const Currency pv = DivWhole(hh + ll + Prev.Ed, 3);
  const Currency r = hh - ll;
  const Currency r1382 = Currency(1.382) * r, r0618 = Currency(0.618) * r, r05 = Halved(r);
  const Currency l[9] = {pv + r1382, pv + r, pv + r0618, pv + r05, pv, pv - r05, pv - r0618, pv - r, pv - r1382};
  Currency TDataIdx::*const f[9] = {&TDataIdx::FbPvL0, &TDataIdx::FbPvL1, &TDataIdx::FbPvL2, &TDataIdx::FbPvL3, &TDataIdx::FbPvL4,
                                 &TDataIdx::FbPvL5, &TDataIdx::FbPvL6, &TDataIdx::FbPvL7, &TDataIdx::FbPvL8};
  for (int k = 0; k < 9; ++k) b.X().*f[k] = l[k];
  if (b.Ed > Currency()) b.X().FbPvD = FibPivotPosition(b.Ed, l);
}

}  // namespace

Currency PivotPosition(Currency X, Currency P, Currency R1, Currency R2, Currency HBOP, Currency S1, Currency S2,
                       Currency LBOP) {
  if (X >= HBOP) return Currency(3) + Div4(X - HBOP, HBOP - R2);
  if (X >= R2) return Currency(2) + Div4(X - R2, HBOP - R2);
  if (X >= R1) return Currency(1) + Div4(X - R1, R2 - R1);
  if (X >= P) return Div4(X - P, R1 - P);
  if (X >= S1) return Currency(-1) + Div4(X - S1, P - S1);
  if (X >= S2) return Currency(-2) + Div4(X - S2, S1 - S2);
  if (X >= LBOP) return Currency(-3) + Div4(X - LBOP, S2 - LBOP);
  return Currency(-3) - Div4(LBOP - X, S2 - LBOP);
}

Currency FibPivotPosition(Currency X, const Currency (&L)[9]) {
  if (X >= L[0]) return Currency(4) + Div4(X - L[0], L[0] - L[1]);
  if (X < L[8]) return Currency(-4) + Div4(X - L[8], L[7] - L[8]);
  for (int k = 1; k <= 8; ++k)
    if (X < L[k - 1] && X >= L[k]) return Currency(4 - k) + Div4(X - L[k], L[k - 1] - L[k]);
  return Currency();  // unreachable for ordered levels
}

void PivotsBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  TPivotsState& s = C.Pass.State<TPivotsState>();
  if (PrevOk) {
    ClassicPivots(C, s, I, Prev);
    FibPivots(C, I, Prev);
  }
  const TData& b = C.Bar(I);
  if (b.Ed <= Currency() || I < C.SIndex) return;
  if (C.IsItem(chiKjEd) && PrevOk) {
    s.KjEdLo = MinCurr(s.KjEdLo, b.Lo - Prev.Ed);
    s.KjEdHi = MaxCurr(s.KjEdHi, b.Hi - Prev.Ed);
  }
  if (C.IsItem(chiKjSt)) {
    s.KjStLo = MinCurr(s.KjStLo, b.Lo - b.St);
    s.KjStHi = MaxCurr(s.KjStHi, b.Hi - b.St);
  }
  if (C.InDspRange(I)) {
    const Currency w = GetWeightPrice(C, I);
    s.WtPriceLo = MinCurr(s.WtPriceLo, w);
    s.WtPriceHi = MaxCurr(s.WtPriceHi, w);
  }
}
