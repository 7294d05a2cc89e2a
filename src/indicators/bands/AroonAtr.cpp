#include "indicators/bands/AroonAtr.h"

#include "indicators/IndicatorHelpers.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// 200 x (N - 1 - K) / (N - 1) - 100: 100 for the newest bar, -100 for the
// oldest of the window.
Currency AroonLine(int N, int K, Currency Prev) {
  if (N == 1) return Prev;
  return Div4(Currency(200 * (N - 1 - K)), Currency(N - 1)) - Currency(100);
}

}  // namespace

void AroonBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const int n = C.P().Arn1;
  TData& b = C.Bar(I);
  if (n < 1 || n >= I || I < C.SIndex || b.Ed <= Currency()) return;
  Currency hh, ll = Currency(TrackLowStart);
  for (int k = 0; k < n; ++k) {
    const TData& x = C.Bar(I - k);
    if (x.Ed <= Currency()) continue;
    hh = MaxCurr(hh, x.Hi);
    ll = MinCurr(ll, x.Lo);
  }
  int up = -1, down = -1;
  for (int k = 0; k < n && (up < 0 || down < 0); ++k) {
    const TData& x = C.Bar(I - k);
    if (x.Ed <= Currency()) continue;
    if (up < 0 && x.Hi >= hh) up = k;
    if (down < 0 && x.Lo <= ll) down = k;
  }
  b.ArnUp = AroonLine(n, up, Prev.ArnUp);
  b.ArnDn = AroonLine(n, down, Prev.ArnDn);
  b.Arn = (b.ArnUp - b.ArnDn) / Currency(2);
}

void AtrBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  TData& b = C.Bar(I);
  if (!PrevOk || b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  TAroonAtrState& s = C.Pass.State<TAroonAtrState>();
  AveByMode(C, p.AtrD1, p.Atr1, I, 0, b.Ed, Prev.Ed, Prev.AtrBase, b.AtrBase);
  const Currency tr = TrueRange(b, Prev.Ed);
  if (p.AtrD2 == 0) {
    Currency ave;
    s.AtrTr.Ave(p.Atr2, tr, ave);
    b.Atr = ave;
  } else {
    EmaOrSmma(p.AtrD2, p.Atr2, tr, tr, Prev.Atr, b.Atr);
  }
  if (C.InDspRange(I) && p.Atr1 < I) {
    s.AtrHi = MaxCurr(s.AtrHi, b.Atr);
    s.AtrLo = MinCurr(s.AtrLo, b.Atr);
  }
  b.AtrK = Div4(b.Ed - b.AtrBase, b.Atr, Prev.AtrK);
}

void VolatilityBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  TData& b = C.Bar(I);
  if (!PrevOk || b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  TAroonAtrState& s = C.Pass.State<TAroonAtrState>();
  const Currency tr = TrueRange(b, Prev.Ed);
  Currency hi, lo;
  if (s.Vvs.HL(p.Vvs1, b.Ed, b.Ed, hi, lo)) {
    b.VvsHi = hi;
    b.VvsLo = lo;
  } else {
    b.VvsHi = b.VvsLo = Currency();
  }
  b.VvsAtr = CalcEma(p.Vvs2, tr, tr, Prev.VvsAtr);

  b.NrTr = tr;
  const int rank = s.Nr.RankHL(p.NRng1, tr, b.Hi, b.Lo, hi, lo);
  if (rank > 0) {
    b.NrRank = rank;
    b.NrHi = hi;
    b.NrLo = lo;
  } else {
    b.NrRank = 0;
    b.NrHi = b.NrLo = Currency();
  }
  b.NRD = b.NrHi != b.NrLo ? Currency(100) * Div4(b.Ed - b.NrLo, b.NrHi - b.NrLo) : Currency(50);
}
