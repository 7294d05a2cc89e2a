#include "indicators/oscillators/RciStochastics.h"

#include <algorithm>
#include <array>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// A line of a period outside the ring lengths 1..401 is never produced, as
// the ring lines are not.
bool CountBar(TRciCounter& R, int N) {
  if (N < 1 || N > MaxRingLen) return false;
  AdvanceRing(N, R.Pos, R.Full);
  return R.Full;
}

// Windows up to this length count ranks pair by pair.
constexpr int DirectRankMax = 32;

Currency CloseAt(const TIndicatorContext& C, int I) { return C.InData(I) ? C.Bar(I).Ed : Currency(); }

// The key of a close that orders unsigned as the closes do: each unsigned
// comparison of two keys is a carry, which the walk adds in as it is.
inline uint64_t CloseKey(Currency Close) { return static_cast<uint64_t>(Close.Raw()) ^ (uint64_t{1} << 63); }

// SlideRanks' walk: each mark moved on by Dir (1 up, -1 down, 0 not) times
// the closes between the leaving and the joining one that the mark's close
// lies within, counted from both ends (a close equal to either end counts
// once, one strictly between twice: sign(X - z) - sign(Y - z) for a joining
// X above the leaving Y, the negative of it below), and the marks and their
// squares added up modulo 2^64. With U = z - Lo (unsigned) the close is
// within Lo..Lo + Span for U <= Span and strictly between for U - 1 <
// Span - 1: a carry each, instead of the four comparisons with both ends.
template <int Dir>
[[gnu::always_inline]] inline void MarkWalk(const uint64_t* Closes, int64_t* Marks, size_t N, uint64_t Lo,
                                            uint64_t Span, uint64_t& Marked, uint64_t& Squares) {
  uint64_t marked = 0, squares = 0;
#pragma clang loop vectorize(disable)
  for (size_t s = 0; s < N; ++s) {
    int64_t m = Marks[s];
    if constexpr (Dir != 0) {
      const uint64_t u = Closes[s] - Lo;
      const int64_t within = int64_t(u <= Span) + int64_t(u - 1 < Span - 1);
      m += Dir > 0 ? within : -within;
      Marks[s] = m;
    }
    marked += uint64_t(m);
    squares += uint64_t(m) * uint64_t(m);
  }
  Marked = marked;
  Squares = squares;
}

// The window of R moved on by one bar to the close of key X: the oldest
// close leaves and X takes its slot, the slot after the newest. Answers the
// rank sum of the window as the sum of (2 x date rank - 2 x price rank)^2,
// twice the difference being whole where a tie gives a half rank.
// One walk over every slot moves each mark m on by the joining and the
// leaving close (2 x above + equal changes by sign(X - z) - sign(Y - z))
// and adds up the marks and their squares: the sum of the squared
// differences (T - m)^2, T = 2 I + 1 for the new bar I, is then n T^2 - 2 T
// (sum of m) + (sum of m^2). Those terms leave 64 bits (a mark is about
// twice the bar), but the sum itself is small: the terms are taken modulo
// 2^64 (unsigned), which gives it exactly. The leaving close's slot is
// walked with the others, without a test: its mark is taken out after the
// walk. The new close's count needs no walk of its own: a window's twice
// ranks less one add up to N^2 (its ranks to N (N + 1) / 2, ties sharing
// the mean of theirs), and the marks of the closes that stay add up to
// their counts plus twice their bars I - N + 1..I - 1. Scalar: for windows
// of a few closes to a few dozen the vector form's set-up and tail cost
// more than they save. Out of line, so that the walk keeps its values in
// registers.
[[gnu::noinline]] int64_t SlideRanks(TRciRanks& R, uint64_t X) {
  const size_t n = R.Closes.size();
  const size_t slot = size_t(R.Newest) + 1 == n ? 0 : size_t(R.Newest) + 1;
  uint64_t* closes = R.Closes.data();
  int64_t* marks = R.Marks.data();
  const uint64_t y = closes[slot];
  const int64_t bar = int64_t{R.Last} + 1;
  uint64_t marked = 0, squares = 0;
  if (y < X)
    MarkWalk<1>(closes, marks, n, y, X - y, marked, squares);
  else if (X < y)
    MarkWalk<-1>(closes, marks, n, X, y - X, marked, squares);
  else
    MarkWalk<0>(closes, marks, n, X, 0, marked, squares);
  // The closes that stay: all but the leaving one's slot.
  const auto walked = uint64_t(marks[slot]);
  marked -= walked;
  squares -= walked * walked;
  const auto len = int64_t(n);
  const auto top = uint64_t(2 * bar + 1);
  const uint64_t stay = uint64_t(len - 1) * top * top - 2 * top * marked + squares;
  const int64_t mine = len * len - (int64_t(marked) - (len - 1) * (2 * bar - len));
  const int64_t on = 1 - mine;
  closes[slot] = X;
  marks[slot] = 2 * bar + mine;
  R.Newest = int(slot);
  return int64_t(stay) + on * on;
}

// The rank sum of the window of N closes ending at bar I from the pass's
// close column, the window held in R moved on by one bar where it ended at
// I - 1 (else taken anew), as the sum of (2 x date rank - 2 x price rank)^2
// (four times the rank sum); false outside the pass's columns. Ranks are
// whole numbers and counts, so the sum is the one RciRankSum forms. Cols is
// the pass's window sums state.
bool SlidingRankSum(const TWindowSums& cols, TRciRanks& R, int I, int N, int64_t& Out) {
  if (!cols.On || N < 1 || N > MaxRingLen || I - N + 1 < 0 || size_t(I) >= cols.Closes.size()) {
    R.Last = -1;
    return false;
  }
  const Currency* ed = cols.Closes.data();
  const auto n = size_t(N);
  // The sum of (2 x date rank - 2 x price rank)^2, twice the difference being
  // whole where a tie gives a half rank.
  int64_t sum = 0;
  if (R.Last == I - 1 && R.Opening == cols.Opening && R.Closes.size() == n) {
    sum = SlideRanks(R, CloseKey(ed[size_t(I)]));
  } else {
    // Slot k holds bar I - N + 1 + k, of date rank N - k.
    R.Closes.resize(n);
    R.Marks.resize(n);
    for (size_t k = 0; k < n; ++k) R.Closes[k] = CloseKey(ed[size_t(I - N + 1) + k]);
    for (size_t k = 0; k < n; ++k) {
      const uint64_t x = R.Closes[k];
      int64_t t = 0;
      for (size_t j = 0; j < n; ++j) t += int64_t(R.Closes[j] > x) + int64_t(R.Closes[j] >= x);
      R.Marks[k] = 2 * (int64_t{I} - N + 1 + int64_t(k)) + t;
      const int64_t d = 2 * (int64_t{N} - int64_t(k)) - (t + 1);
      sum += d * d;
    }
    R.Newest = N - 1;
    R.Opening = cols.Opening;
  }
  R.Last = I;
  // Whole numbers: the sum is the same in any order.
  Out = sum;
  return true;
}

// One RCI line of period N: 100 x (1 - 6 D / (N (N^2 - 1))). The quotient
// 6 D / (N (N^2 - 1)) rounds to four decimals as a whole: rounding D / (N
// (N^2 - 1)) first would put a strictly falling window (D / ... = 1/3) at
// -99.98 instead of -100.
// Cols is the pass's window sums state.
[[gnu::always_inline]] inline bool RciLine(TIndicatorContext& C, const TWindowSums& Cols, TRciCounter& R, int I, int N,
                                           Currency& Out) {
  if (!CountBar(R, N)) {
    R.Ranks.Last = -1;
    return false;
  }
  int64_t fourfold = 0;
  const bool slid = SlidingRankSum(Cols, R.Ranks, I, N, fourfold);
  const int64_t n = N;
  const int64_t k = n * (n * n - 1);
  if (slid && k > 0) [[likely]] {
    // The money steps below without their range checks, none of which can
    // fail: four times the rank sum is below 4 N^3 (N squares of twice a
    // difference below 2 N), so 6 D (1.5 x 10^4 times it, raw) is below
    // 2^42 for N <= 401, and its quotient by k >= 6 less 1, times 100, far
    // from 2^63.
    const Currency q = DivWhole(Currency::FromRaw(fourfold * (6 * Currency::Scale / 4)), R.RankDiv.Of(k));
    Out = Currency::FromRaw((Currency::Scale - q.Raw()) * 100);
    return true;
  }
  const Currency d = slid ? Currency::FromRaw(fourfold * (Currency::Scale / 4)) : RciRankSum(C, I, N);
  const Currency six = d * int64_t(6), den(k);
  // Div4(six, den) divides by a whole number fixed for the pass: the same
  // quotient (six x 10,000 over k x 10,000, rounded) by the kept reciprocal.
  Out = Hundredfold(Currency(1) - (k > 0 ? DivWhole(six, R.RankDiv.Of(k)) : Div4(six, den)));
  return true;
}

// Slow %D of bar I: the simple average of slow %K over the N bars ending at
// I, as the average routine forms it. The usual few bars are added up here
// from the bars' fields, in the routine's order (the pass's column of the
// field holds the same values), without its way to its window sums; a longer
// window goes to the routine, whose sum slides.
Currency SlowD(const TIndicatorContext& C, int N, int I) {
  constexpr int ShortWindow = 8;
  if (N < 1 || N > ShortWindow || !C.InData(I)) return AveSimple(C, N, I, 40, 0);
  if (I - N + 1 < 0) return Currency();
  Currency sum;
  for (int j = I - N + 1; j <= I; ++j) sum += C.Bar(j).X().Sto1;
  return DivWholeSmall(sum, N);
}

}  // namespace

Currency RciRankSum(const TIndicatorContext& C, int I, int N) {
  if (N < 1) return Currency();
  if (N > MaxRingLen) {
    // Beyond the ring lengths: the direct count over the bars.
    Currency sum;
    for (int i = 1; i <= N; ++i) {
      const Currency x = CloseAt(C, I - i + 1);
      int above = 0;
      int equal = 0;
      for (int j = 1; j <= N; ++j) {
        const Currency y = CloseAt(C, I - j + 1);
        if (y > x)
          ++above;
        else if (y == x)
          ++equal;
      }
      // Ties share the mean of their ranks: 1 + above + (equal - 1) / 2.
      const Currency rank = Currency(1 + above) + Halved(Currency(equal - 1));
      const Currency diff = Currency(i) - rank;
      sum += diff * diff;
    }
    return sum;
  }
  // The closes of the window (newest first) and the same sorted: a close's
  // rank comes from the counts above and equal to it. A rank is a whole or
  // half number (ties share the mean of their ranks, 1 + above + (equal -
  // 1) / 2), so twice the difference i - rank is whole and the square of
  // the difference, (2d)^2 / 4, is exact in money: the sum equals the one
  // of the money steps without rounding anywhere.
  std::array<int64_t, MaxRingLen> closes;
  std::array<int64_t, MaxRingLen> sorted;
  const TWindowSums& cols = const_cast<TIndicatorPass&>(C.Pass).State<TWindowSums>();
  if (cols.On && I - N + 1 >= 0 && I >= 0 && size_t(I) < cols.Closes.size()) {
    // The closes from the pass's column, in a row.
    for (int i = 1; i <= N; ++i) closes[size_t(i - 1)] = cols.Closes[size_t(I - i + 1)].Raw();
  } else {
    for (int i = 1; i <= N; ++i) closes[size_t(i - 1)] = CloseAt(C, I - i + 1).Raw();
  }
  if (N <= DirectRankMax) {
    // A short window: the counts above and equal by comparing every pair,
    // without branches, cheaper than the sort and the searches.
    int64_t sum = 0;
    for (int i = 1; i <= N; ++i) {
      const int64_t x = closes[size_t(i - 1)];
      int64_t above = 0, equal = 0;
      for (int j = 0; j < N; ++j) {
        above += closes[size_t(j)] > x;
        equal += closes[size_t(j)] == x;
      }
      const int64_t twiceDiff = int64_t{2} * i - (2 * (1 + above) + (equal - 1));
      sum += twiceDiff * twiceDiff * (Currency::Scale / 4);
    }
    return Currency::FromRaw(sum);
  }
  std::copy_n(closes.begin(), N, sorted.begin());
  const auto first = sorted.begin();
  const auto last = sorted.begin() + N;
  std::sort(first, last);
  int64_t sum = 0;
  for (int i = 1; i <= N; ++i) {
    const int64_t x = closes[size_t(i - 1)];
    const auto lo = std::lower_bound(first, last, x);
    const auto hi = std::upper_bound(lo, last, x);
    const int64_t above = last - hi;
    const int64_t equal = hi - lo;
    const int64_t twiceDiff = int64_t{2} * i - (2 * (1 + above) + (equal - 1));
    sum += twiceDiff * twiceDiff * (Currency::Scale / 4);
  }
  return Currency::FromRaw(sum);
}

void RciBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  const TChartParam& p = C.P();
  TRciStoState& s = C.Pass.State<TRciStoState>();
  const TWindowSums& cols = C.Pass.State<TWindowSums>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  RciLine(C, cols, s.Rci1, I, p.Rci1, bX.RCI1);
  if (p.Rci2 >= 1) {
    bX.RciBase = CalcEma(p.Rci2, b.Ed, Prev.Ed, Prev.X().RciBase);
    if (RciLine(C, cols, s.Rci2, I, p.Rci2, bX.RciLine2))
      bX.Rci1U = ProjBase(bX.RciBase, Halved(bX.RciLine2) + Currency(50), 50);
  }
  RciLine(C, cols, s.Rci3, I, p.Rci3, bX.RciLine3);
}

void StochasticsBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  if (p.Sto1 < 1 || p.Sto2 < 1 || p.Sto3 < 1) return;
  TRciStoState& s = C.Pass.State<TRciStoState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  Currency hh, ll;
  if (!s.StoHL.RingHL(p.Sto1, b.Hi, b.Lo, hh, ll)) return;
  bX.StoK = Div4(Hundredfold(b.Ed - ll), hh - ll, PrevX.StoK);
  bX.StoBase = CalcEma(p.Sto1 + p.Sto2 + p.Sto3, b.Ed, Prev.Ed, PrevX.StoBase);
  // Slow %K is the ratio of the two sums, not the average of fast %K.
  Currency num, den;
  if (s.StoSums.Takes(p.Sto2)) {
    if (!s.StoSums.Step(p.Sto2, {b.Ed - ll, hh - ll})) return;
    num = s.StoSums.Sum(0);
    den = s.StoSums.Sum(1);
  } else {
    const bool numFull = s.StoNum.Sum(p.Sto2, b.Ed - ll, num);
    const bool denFull = s.StoDen.Sum(p.Sto2, hh - ll, den);
    if (!numFull || !denFull) return;
  }
  bX.Sto1 = Div4(Hundredfold(num), den, PrevX.Sto1);
  bX.Sto2 = SlowD(C, p.Sto3, I);
  bX.Sto1U = ProjBase(bX.StoBase, bX.Sto1, 50);
  bX.Sto2U = ProjBase(bX.StoBase, bX.Sto2, 50);
}

void DStochasticBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  TRciStoState& s = C.Pass.State<TRciStoState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  Currency hi, lo;
  if (s.DStoHL.RingHL(p.DSto1, b.Hi, b.Lo, hi, lo)) bX.DStoK1 = Div4(Hundredfold(b.Ed - lo), hi - lo, PrevX.DStoK1);
  bX.DStoS1 = CalcEma(p.DSto2, bX.DStoK1, PrevX.DStoK1, PrevX.DStoS1);
  // The smoothing's window answers as a high-low ring of it would, its
  // highest floored at 0 and its lowest capped at NoLevelValue.
  if (s.DStoS.Push(p.DSto1, bX.DStoS1, hi, lo)) {
    hi = MaxCurr(hi, Currency());
    lo = MinCurr(lo, NoLevelValue);
    bX.DStoK2 = Div4(Hundredfold(bX.DStoS1 - lo), hi - lo, PrevX.DStoK2);
  }
  bX.DSto = CalcEma(p.DSto2, bX.DStoK2, PrevX.DStoK2, PrevX.DSto);
  bX.DStoSg = CalcEma(p.DSto5, bX.DSto, PrevX.DSto, PrevX.DStoSg);
}
