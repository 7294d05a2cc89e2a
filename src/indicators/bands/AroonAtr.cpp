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
  b.X().ArnUp = AroonLine(n, up, Prev.X().ArnUp);
  b.X().ArnDn = AroonLine(n, down, Prev.X().ArnDn);
  b.X().Arn = (b.X().ArnUp - b.X().ArnDn) / Currency(2);
}

void AtrBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  TData& b = C.Bar(I);
  if (!PrevOk || b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  TAroonAtrState& s = C.Pass.State<TAroonAtrState>();
  AveByMode(C, p.AtrD1, p.Atr1, I, 0, b.Ed, Prev.Ed, Prev.X().AtrBase, b.X().AtrBase);
  const Currency tr = TrueRange(b, Prev.Ed);
  if (p.AtrD2 == 0) {
    Currency ave;
    s.AtrTr.Ave(p.Atr2, tr, ave);
    b.X().Atr = ave;
  } else {
    EmaOrSmma(p.AtrD2, p.Atr2, tr, tr, Prev.X().Atr, b.X().Atr);
  }
  if (C.InDspRange(I) && p.Atr1 < I) {
    s.AtrHi = MaxCurr(s.AtrHi, b.X().Atr);
    s.AtrLo = MinCurr(s.AtrLo, b.X().Atr);
  }
  b.X().AtrK = Div4(b.Ed - b.X().AtrBase, b.X().Atr, Prev.X().AtrK);
}

void VolatilityBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  TData& b = C.Bar(I);
  if (!PrevOk || b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  TAroonAtrState& s = C.Pass.State<TAroonAtrState>();
  const Currency tr = TrueRange(b, Prev.Ed);
  Currency hi, lo;
  if (s.Vvs.HL(p.Vvs1, b.Ed, b.Ed, hi, lo)) {
    b.X().VvsHi = hi;
    b.X().VvsLo = lo;
  } else {
    b.X().VvsHi = b.X().VvsLo = Currency();
  }
  b.X().VvsAtr = CalcEma(p.Vvs2, tr, tr, Prev.X().VvsAtr);

  b.X().NrTr = tr;
  const int rank = s.Nr.RankHL(p.NRng1, tr, b.Hi, b.Lo, hi, lo);
  if (rank > 0) {
    b.X().NrRank = rank;
    b.X().NrHi = hi;
    b.X().NrLo = lo;
  } else {
    b.X().NrRank = 0;
    b.X().NrHi = b.X().NrLo = Currency();
  }
  b.X().NRD = b.X().NrHi != b.X().NrLo ? Currency(100) * Div4(b.Ed - b.X().NrLo, b.X().NrHi - b.X().NrLo) : Currency(50);
}
