#include "indicators/oscillators/RegressionVector.h"

#include <utility>

#include "indicators/KeptWindowSum.h"
#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The close of bar J for the regression: from the pass's column while it
// runs (the same values in a plain array), else from the bar.
Currency RegressionClose(const TIndicatorContext& C, const TWindowSums& Cols, bool Column, int J) {
  return Column ? Cols.Closes[size_t(J)] : C.Bar(J).Ed;
}

// The least-squares slope of the priced closes of the N bars ending at I,
// x = 1 for the oldest bar, in percent per bar; Mean the mean close (0 when
// no bar of the window is priced).
Currency RegressionSlope(const TIndicatorContext& C, const TWindowSums& Cols, bool Column, int N, int I,
                         Currency& Mean) {
  Currency sx, sxx, sy, sxy;
  int n = 0;
  for (int j = 1; j <= N; ++j) {
    const Currency y = RegressionClose(C, Cols, Column, I - N + j);
    if (y <= Currency()) continue;
    ++n;
    sx += Currency(j);
    sxx += Currency(j) * int64_t(j);
    sy += y;
    sxy += y * int64_t(j);
  }
  const Currency meanX = Div4(sx, Currency(n));
  Mean = Div4(sy, Currency(n));
  return Div4(Hundredfold(sxy - sx * Mean), sxx - sx * meanX);
}

// The sums of the slope's window, carried from bar to bar as the pass moves
// on: over the priced closes y of the window, at bar indexes k, the count and
// the sums of k, k^2, y and k y (whole numbers, exact). The slope's sums with
// x = k - (I - N) follow from them; the closes do not change while the pass
// runs, so a bar's window is the last one with one bar in and one out (as
// the RCI's ranks, only within one opening of the pass's columns).
struct TVectorSums {
  int Last = -1;  // the bar the sums are of, -1 for none
  int N = 0;
  uint64_t Opening = 0;  // TWindowSums::Opening of the sums
  __int128 Count = 0, K = 0, KK = 0, Y = 0, KY = 0;

  void Add(int J, Currency Y1, int Sign) {
    if (Y1 <= Currency()) return;
    Count += Sign;
    K += Sign * __int128{J};
    KK += Sign * __int128{J} * J;
    Y += Sign * __int128{Y1.Raw()};
    KY += Sign * __int128{J} * Y1.Raw();
  }
};

// RegressionSlope from the carried sums. Every term of the window's sums of
// y and x y is above 0, so the loop's money sums throw exactly when their
// totals leave money's range: there the loop runs and throws as it did.
Currency CarriedSlope(const TIndicatorContext& C, const TWindowSums& Cols, bool Column, TVectorSums& S, int N, int I,
                      Currency& Mean) {
  if (S.Last == I - 1 && S.N == N && S.Opening == Cols.Opening) {
    S.Add(I, RegressionClose(C, Cols, Column, I), 1);
    S.Add(I - N, RegressionClose(C, Cols, Column, I - N), -1);
  } else {
    S = TVectorSums{};
    S.N = N;
    S.Opening = Cols.Opening;
    for (int k = I - N + 1; k <= I; ++k) S.Add(k, RegressionClose(C, Cols, Column, k), 1);
  }
  S.Last = I;
  const __int128 base = I - N;
  const __int128 y = S.Y, xy = S.KY - base * S.Y;
  if (y > INT64_MAX || xy > INT64_MAX) return RegressionSlope(C, Cols, Column, N, I, Mean);
  const __int128 x = S.K - base * S.Count;
  const __int128 xx = S.KK - 2 * base * S.K + base * base * S.Count;
  const Currency sx = Currency::FromRaw(static_cast<int64_t>(x * Currency::Scale));
  const Currency sxx = Currency::FromRaw(static_cast<int64_t>(xx * Currency::Scale));
  const Currency sy = Currency::FromRaw(static_cast<int64_t>(y));
  const Currency sxy = Currency::FromRaw(static_cast<int64_t>(xy));
  // The means divide by the count as a whole number: the quotient of
  // Div4(A, Currency(n)), A x 10,000 over n x 10,000, is A over n rounded
  // alike, without a hardware division.
  const int n = int(S.Count);
  const Currency meanX = n > 0 ? DivWholeSmall(sx, n) : Currency();
  Mean = n > 0 ? DivWholeSmall(sy, n) : Currency();
  return Div4(Hundredfold(sxy - sx * Mean), sxx - sx * meanX);
}

// The vector's signal line: the simple average of the vector over Vec2 bars,
// its window kept from bar to bar.
struct TVectorSignal {
  TKeptWindowSum Sum;
};

}  // namespace

void VectorBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TChartParam& p = C.P();
  if (p.Vec1 < 1 || p.Vec2 < 1 || !(C.IsItem(chiVec) || C.IsSimPair(smVc1k))) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (I - p.Vec1 >= 0) {
    Currency mean;
    const TWindowSums& cols = C.Pass.State<TWindowSums>();
    const bool column = cols.On && size_t(I) < cols.Closes.size();
    const Currency slope = CarriedSlope(C, cols, column, C.Pass.State<TVectorSums>(), p.Vec1, I, mean);
    // Minute bars move less per bar: ten times the scale.
    const Currency scaled = slope * int64_t(C.IsFun() ? 100 : 10);
    bX.Vec = Div4(scaled, mean, Prev.X().Vec);
    bX.VecBase = CalcEma(p.Vec1, b.Ed, Prev.Ed, Prev.X().VecBase);
  }
  bX.VecSg = C.Pass.State<TVectorSignal>().Sum.Average(C, p.Vec2, I, 60,
                                                       [&C](int J) { return std::as_const(C).Bar(J).X().Vec; });
}

namespace {

// The average of the close over N by a mode other than the exponential one
// into Out, out of line: it keeps the lines' exponential steps short.
[[gnu::noinline]] void InYoOther(const TIndicatorContext& C, int Mode, int N, int I, Currency X, Currency Seed,
                                 Currency Prev, Currency& Out) {
  AveByMode(C, Mode, N, I, 0, X, Seed, Prev, Out);
}

// The average of the close over N by Mode into line F of the bar's block:
// the exponential step (the mode both groups start with) in place, the
// others by their routine. One per line, so that its field is a fixed
// offset. X and Seed are the bar's close and the one before, read once for
// the nine lines (a write to the block could otherwise be taken to change
// them).
template <Currency TDataIdx::*F>
[[gnu::always_inline]] inline void InYoLine(const TIndicatorContext& C, int Mode, int N, int I, Currency X,
                                            Currency Seed, const TDataIdx& PrevX, TDataIdx& BX) {
  if (Mode == 1) [[likely]]
    BX.*F = CalcEmaNonNeg(N, X, Seed, PrevX.*F);
  else
    InYoOther(C, Mode, N, I, X, Seed, PrevX.*F, BX.*F);
}

}  // namespace

void InYoBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TChartParam& p = C.P();
  TData& b = C.Bar(I);
  // The bar's block and the one before, taken once for the nine lines, and
  // so the closes and the settings.
  TDataIdx& bX = b.X();
  const TDataIdx& prevX = Prev.X();
  const Currency x = b.Ed, seed = Prev.Ed;
  const int m = p.InYoD, k = p.KInYoD;
  const int m1 = p.InYo1, m2 = p.InYo2, m3 = p.InYo3, m4 = p.InYo4;
  const int k1 = p.KInYo1, k2 = p.KInYo2, k3 = p.KInYo3, k4 = p.KInYo4, k5 = p.KInYo5;
  InYoLine<&TDataIdx::InYoAv1>(C, m, m1, I, x, seed, prevX, bX);
  InYoLine<&TDataIdx::InYoAv2>(C, m, m2, I, x, seed, prevX, bX);
  InYoLine<&TDataIdx::InYoAv3>(C, m, m3, I, x, seed, prevX, bX);
  InYoLine<&TDataIdx::InYoAv4>(C, m, m4, I, x, seed, prevX, bX);
  InYoLine<&TDataIdx::KInYoAv1>(C, k, k1, I, x, seed, prevX, bX);
  InYoLine<&TDataIdx::KInYoAv2>(C, k, k2, I, x, seed, prevX, bX);
  InYoLine<&TDataIdx::KInYoAv3>(C, k, k3, I, x, seed, prevX, bX);
  // The fourth and fifth average are optional.
  if (k4 >= 1) InYoLine<&TDataIdx::KInYoAv4>(C, k, k4, I, x, seed, prevX, bX);
  if (k5 >= 1) InYoLine<&TDataIdx::KInYoAv5>(C, k, k5, I, x, seed, prevX, bX);
}
