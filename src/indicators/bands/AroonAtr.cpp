/*
 * Fills the Aroon, average-true-range and volatility fields of one bar per call. Aroon rescans its
 * window each time, while the other two build on the previous bar's fields and on rings in the
 * pass state, so they depend on the bars arriving in order. A bar whose close is not positive is
 * left unwritten.
 */
#include "indicators/bands/AroonAtr.h"

#include "indicators/IndicatorHelpers.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// 200 x (N - 1 - K) / (N - 1) - 100: 100 for the newest bar, -100 for the
// oldest of the window.
Currency AroonLine(int N, int K, Currency Prev) {
  // A one-bar window would make the divisor N - 1 zero.
  if (N == 1) return Prev;
  // With N 15, K 7 gives 200 x 7 / 14 - 100 = 0.
  return Div4(Currency(200 * (N - 1 - K)), Currency(N - 1)) - Currency(100);
}

}  // namespace

void AroonBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const int n = C.P().Arn1;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (n < 1 || n >= I || I < C.SIndex || b.Ed <= Currency()) return;
  Currency hh, ll = Currency(TrackLowStart);
  for (int k = 0; k < n; ++k) {
    const TData& x = C.Bar(I - k);
    // A skipped bar still takes its place in the window, so k stays a distance in bars.
    if (x.Ed <= Currency()) continue;
    hh = MaxCurr(hh, x.Hi);
    ll = MinCurr(ll, x.Lo);
  }
  // The scan runs back from the newest bar, so of equal highs at k 2 and k 5 the first gives up =
  // 2.
  int up = -1, down = -1;
  for (int k = 0; k < n && (up < 0 || down < 0); ++k) {
    const TData& x = C.Bar(I - k);
    if (x.Ed <= Currency()) continue;
    if (up < 0 && x.Hi >= hh) up = k;
    if (down < 0 && x.Lo <= ll) down = k;
  }
  bX.ArnUp = AroonLine(n, up, Prev.X().ArnUp);
  bX.ArnDn = AroonLine(n, down, Prev.X().ArnDn);
  bX.Arn = Halved(bX.ArnUp - bX.ArnDn);
}

void AtrBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (!PrevOk || b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  TAroonAtrState& s = C.Pass.State<TAroonAtrState>();
  AveByMode(C, p.AtrD1, p.Atr1, I, 0, b.Ed, Prev.Ed, PrevX.AtrBase, bX.AtrBase);
  const Currency tr = TrueRange(b, Prev.Ed);
  // Only mode 0 feeds and reads the ring; other modes extend the previous bar's Atr.
  if (p.AtrD2 == 0) {
    Currency ave;
    s.AtrTr.Ave(p.Atr2, tr, ave);
    bX.Atr = ave;
  } else {
    EmaOrSmma(p.AtrD2, p.Atr2, tr, tr, PrevX.Atr, bX.Atr);
  }
  if (C.InDspRange(I) && p.Atr1 < I) {
    s.AtrHi = MaxCurr(s.AtrHi, bX.Atr);
    s.AtrLo = MinCurr(s.AtrLo, bX.Atr);
  }
  bX.AtrK = Div4(b.Ed - bX.AtrBase, bX.Atr, PrevX.AtrK);
}

void VolatilityBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (!PrevOk || b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  TAroonAtrState& s = C.Pass.State<TAroonAtrState>();
  const Currency tr = TrueRange(b, Prev.Ed);
  Currency hi, lo;
  if (s.Vvs.HL(p.Vvs1, b.Ed, b.Ed, hi, lo)) {
    bX.VvsHi = hi;
    bX.VvsLo = lo;
  } else {
    bX.VvsHi = bX.VvsLo = Currency();
  }
  bX.VvsAtr = CalcEma(p.Vvs2, tr, tr, Prev.X().VvsAtr);

  bX.NrTr = tr;
  const int rank = s.Nr.RankHL(p.NRng1, tr, b.Hi, b.Lo, hi, lo);
  if (rank > 0) {
    bX.NrRank = rank;
    bX.NrHi = hi;
    bX.NrLo = lo;
  } else {
    // Equal ends also send NRD below to 50, avoiding a division by a zero range.
    bX.NrRank = 0;
    bX.NrHi = bX.NrLo = Currency();
  }
  // Money's product with Currency(100) is the exact hundredfold.
  bX.NRD = bX.NrHi != bX.NrLo ? Hundredfold(Div4(b.Ed - bX.NrLo, bX.NrHi - bX.NrLo)) : Currency(50);
}
