#include "indicators/oscillators/VdmiQqe.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The running sums after a change X of the close on the sums before; false
// where either leaves 64 bits.
[[gnu::always_inline]] inline bool NextSums(const TRiseFallPrefix::TSums& Before, int64_t X,
                                            TRiseFallPrefix::TSums& After) {
  const bool rises = __builtin_add_overflow(Before.Rises, X > 0 ? X : 0, &After.Rises);
  // -X of a change below 0 fits: the callers leave a change of -2^63 to
  // the walk of the window's changes.
  const bool falls = __builtin_add_overflow(Before.Falls, X < 0 ? -X : 0, &After.Falls);
  return !(rises | falls);
}

// The running sums of the closes' rises and falls up to bar I; false when a
// change or a sum leaves 64 bits (the window's changes are then added up).
[[gnu::noinline]] bool FollowWalk(TRiseFallPrefix& P, const std::vector<Currency>& Closes, int I) {
  if (P.Failed) return false;
  if (P.Sums.size() != Closes.size()) P.Sums.resize(Closes.size());
  if (P.Last < 0) {
    P.Sums[0] = {0, 0};
    P.Last = 0;
  }
  for (int k = P.Last + 1; k <= I; ++k) {
    int64_t x = 0;
    if (__builtin_sub_overflow(Closes[size_t(k)].Raw(), Closes[size_t(k - 1)].Raw(), &x) || x == INT64_MIN ||
        !NextSums(P.Sums[size_t(k - 1)], x, P.Sums[size_t(k)])) {
      P.Failed = true;
      return false;
    }
  }
  P.Last = std::max(P.Last, I);
  return true;
}
// The same, inlined for the usual call: the sums one bar behind, the one
// change of bar I added.
[[gnu::always_inline]] inline bool Follow(TRiseFallPrefix& P, const std::vector<Currency>& Closes, int I) {
  int64_t x = 0;
  if (P.Last != I - 1 || P.Last < 0 || P.Failed || P.Sums.size() != Closes.size() ||
      __builtin_sub_overflow(Closes[size_t(I)].Raw(), Closes[size_t(I - 1)].Raw(), &x) || x == INT64_MIN ||
      !NextSums(P.Sums[size_t(I - 1)], x, P.Sums[size_t(I)])) [[unlikely]]
    return FollowWalk(P, Closes, I);
  P.Last = I;
  return true;
}

// The sum of |X[k] - M| over K values as money adds it, without a branch on
// the sign of each difference (the closes around their average give one at
// random). A difference or its magnitude that leaves money's range throws as
// money's would; every term is 0 or more, so the running sum leaves the range
// exactly when the whole sum does, and it throws then.
Currency AbsDeviationSum(const Currency* X, int K, Currency M) {
  bool over = false;
  unsigned __int128 sum = 0;
  for (int k = 0; k < K; ++k) {
    int64_t d = 0;
    over |= __builtin_sub_overflow(X[k].Raw(), M.Raw(), &d);
    const auto sign = static_cast<uint64_t>(d >> 63);  // all ones below 0
    sum += (static_cast<uint64_t>(d) ^ sign) - sign;
  }
  if (over || sum > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    throw std::overflow_error("Currency overflow");
  return Currency::FromRaw(static_cast<int64_t>(sum));
}

}  // namespace

void VdmiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  if (!PrevOk || !(p.VDmiA1 < I) || p.VDmiA2 < 1 || p.VDmiA3 < 1) return;
  TVdmiState& s = C.Pass.State<TVdmiState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (!s.Closes.Ave(p.VDmiA1, b.Ed, bX.Vd1Base)) return;
  const Currency dev = AbsDeviationSum(s.Closes.Buf.data(), p.VDmiA1, bX.Vd1Base);
  // Div4(dev, Currency(A1)) is the whole division's quotient.
  const Currency mad = p.VDmiA1 > 0 ? DivWholeSmall(dev, p.VDmiA1) : Div4(dev, Currency(p.VDmiA1));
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
        const TRiseFallPrefix::TSums &to = s.Moves.Sums[size_t(I)], &from = s.Moves.Sums[size_t(I - n)];
        WindowRiseFall(to.Rises - from.Rises, to.Falls - from.Falls, u, d);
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
      bX.Vd1 = RsiOf(u, d, PrevX.Vd1);
    }
  } else {
    bX.Vd1 = PrevX.Vd1;
  }
  bX.Vd1Sg = CalcEma(p.VDmiA4, bX.Vd1, PrevX.Vd1, PrevX.Vd1Sg);
  bX.Vd1U = ProjBase(bX.Vd1Base, bX.Vd1, 50);
}

void QqeBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  if (!PrevOk || p.QQERs1 < 1) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const Currency change = b.Ed - Prev.Ed;
  const Currency gain = change >= Currency() ? change : Currency();
  const Currency loss = change >= Currency() ? Currency() : -change;
  bX.QQEUp = CalcEma(p.QQERs1, gain, gain, PrevX.QQEUp);
  bX.QQEDn = CalcEma(p.QQERs1, loss, loss, PrevX.QQEDn);
  bX.QQERsi = RsiOf(bX.QQEUp, bX.QQEDn, PrevX.QQERsi);
  bX.QQE = CalcEma(p.QQEMa1, bX.QQERsi, bX.QQERsi, PrevX.QQE);
  const Currency move = AbsCurr(bX.QQE - PrevX.QQE);
  bX.QQEAtr = CalcEma(p.QQERs1, move, move, PrevX.QQEAtr);
  bX.QQETrail = QqeTrail(PrevX.QQETrail, PrevX.QQE, bX.QQE, bX.QQEAtr, p.QQECst);
}
