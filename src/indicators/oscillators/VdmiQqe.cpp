#include "indicators/oscillators/VdmiQqe.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The running sums of the closes' rises and falls up to bar I; false when a
// change leaves 64 bits (the walk then throws as money does).
bool Follow(TRiseFallPrefix& P, const std::vector<Currency>& Closes, int I) {
  if (P.Failed) return false;
  if (P.Rises.size() != Closes.size()) {
    P.Rises.resize(Closes.size());
    P.Falls.resize(Closes.size());
  }
  if (P.Last < 0) {
    P.Rises[0] = P.Falls[0] = 0;
    P.Last = 0;
  }
  for (int k = P.Last + 1; k <= I; ++k) {
    int64_t x = 0;
    if (__builtin_sub_overflow(Closes[size_t(k)].Raw(), Closes[size_t(k - 1)].Raw(), &x)) {
      P.Failed = true;
      return false;
    }
    P.Rises[size_t(k)] = P.Rises[size_t(k - 1)] + (x > 0 ? x : 0);
    P.Falls[size_t(k)] = P.Falls[size_t(k - 1)] - (x < 0 ? __int128{x} : 0);
  }
  P.Last = std::max(P.Last, I);
  return true;
}

}  // namespace

void VdmiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TChartParam& p = C.P();
  if (!PrevOk || !(p.VDmiA1 < I) || p.VDmiA2 < 1 || p.VDmiA3 < 1) return;
  TVdmiState& s = C.Pass.State<TVdmiState>();
  TData& b = C.Bar(I);
  if (!s.Closes.Ave(p.VDmiA1, b.Ed, b.X().Vd1Base)) return;
  Currency dev;
  for (int k = 0; k < p.VDmiA1; ++k) dev += AbsCurr(s.Closes.Buf[size_t(k)] - b.X().Vd1Base);
  const Currency mad = Div4(dev, Currency(p.VDmiA1));
  Currency madAve;
  if (!s.Mads.Ave(p.VDmiA2, mad, madAve)) return;
  const Currency ratio = Div4(mad, madAve);
  if (ratio > Currency()) {
    // The period: VDmiA3 bars at a usual spread, fewer at a wider one.
    const Currency len = Div4(Currency(p.VDmiA3), ratio);
    const int64_t n = Currency::DivRoundEven(len.Raw(), Currency::Scale);
    if (I - n >= 0) {
      const TWindowSums& cols = C.Pass.State<TWindowSums>();
      Currency u, d;
      if (cols.On && size_t(I) < cols.Closes.size() && Follow(s.Moves, cols.Closes, I)) {
        // The rises and the falls of the window's changes from the running
        // sums of the pass's closes.
        WindowRiseFall(s.Moves.Rises[size_t(I)] - s.Moves.Rises[size_t(I - n)],
                       s.Moves.Falls[size_t(I)] - s.Moves.Falls[size_t(I - n)], u, d);
      } else if (cols.On && size_t(I) < cols.Closes.size()) {
        // The rises and the falls of the closes from the pass's column.
        const Currency* ed = cols.Closes.data() + (I - n + 1);
        RiseFallSums(n, [ed](int64_t k) { return (ed[k] - ed[k - 1]).Raw(); }, u, d);
      } else {
        for (int64_t k = I - n + 1; k <= I; ++k) {
          const Currency change = C.Bar(int(k)).Ed - C.Bar(int(k) - 1).Ed;
          if (change >= Currency())
            u += change;
          else
            d -= change;
        }
      }
      b.X().Vd1 = RsiOf(u, d, Prev.X().Vd1);
    }
  } else {
    b.X().Vd1 = Prev.X().Vd1;
  }
  b.X().Vd1Sg = CalcEma(p.VDmiA4, b.X().Vd1, Prev.X().Vd1, Prev.X().Vd1Sg);
  b.X().Vd1U = ProjBase(b.X().Vd1Base, b.X().Vd1, 50);
}

void QqeBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TChartParam& p = C.P();
  if (!PrevOk || p.QQERs1 < 1) return;
  TData& b = C.Bar(I);
  const Currency change = b.Ed - Prev.Ed;
  const Currency gain = change >= Currency() ? change : Currency();
  const Currency loss = change >= Currency() ? Currency() : -change;
  b.X().QQEUp = CalcEma(p.QQERs1, gain, gain, Prev.X().QQEUp);
  b.X().QQEDn = CalcEma(p.QQERs1, loss, loss, Prev.X().QQEDn);
  b.X().QQERsi = RsiOf(b.X().QQEUp, b.X().QQEDn, Prev.X().QQERsi);
  b.X().QQE = CalcEma(p.QQEMa1, b.X().QQERsi, b.X().QQERsi, Prev.X().QQE);
  const Currency move = AbsCurr(b.X().QQE - Prev.X().QQE);
  b.X().QQEAtr = CalcEma(p.QQERs1, move, move, Prev.X().QQEAtr);
  b.X().QQETrail = QqeTrail(Prev.X().QQETrail, Prev.X().QQE, b.X().QQE, b.X().QQEAtr, p.QQECst);
}

// The shared step-limit routine moves its first argument towards its third:
// here the line is the start and the previous level the target, which gives
// min(T', V + M) above the line and max(T', V - M) below it.
Currency QqeTrail(Currency PrevTrail, Currency PrevValue, Currency Value, Currency Atr, Currency Factor) {
  return CalcStepLimit(Value, PrevValue, PrevTrail, Atr, Factor);
}
