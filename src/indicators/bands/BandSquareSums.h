#pragma once
// The band deviations of the per-bar pass from whole-number sums.
//
// BandDeviation adds the squared distances of a window's values from the
// middle line in floating point and rounds their mean to four decimals. The
// same mean follows exactly from two running sums of the window (the values
// and their squares, whole numbers in 128 bits): with x the raw values, m the
// raw middle and N the window,
//
//   S = sum (x - m)^2 = sum x^2 - 2 m sum x + N m^2,   mean x 10,000 = S / (N x 10,000).
//
// The floating form is that exact quotient X with a relative error of at
// most (N + 4) x 2^-53: every term is non-negative, the distance and its
// square are rounded once each, the sum at most N - 1 times, the mean and
// its scaling once each. Where X lies further than (N + 8) x 2^-53 x X from
// the nearest half, the floating form and the exact quotient round to the
// same whole number, so the exact one is taken; nearer a half (an exact
// half among them) the floating loop runs as before. The values and the
// middle are kept below 2^50 raw so that nothing can overflow (the floating
// loop runs beyond, with its own overflow behaviour).
//
// Where the window's values and the middle are small enough that S is known
// to stay below 2^63 (N x (largest |x| + |m|)^2 does), S is found in 64-bit
// arithmetic that wraps: the sums taken modulo 2^64 give S modulo 2^64, and
// that is S itself. Larger operands take the 128-bit form; both round alike.
//
// The sums are prefix sums of the pass's close and typical-price columns
// (TWindowSums), made as the bands of a pass ask for them: from the first bar
// of the first window asked (a pass that starts deep in the bars needs none
// of the bars before it) and on to the bar the pass is at. The columns do not
// change while the pass runs, and money adds exactly, so sums started later
// over the same values give the same differences.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indicators/WholeDivision.h"
#include "indicators/WindowSums.h"
#include "platform/Currency.h"

inline constexpr int64_t BandSumLimit = int64_t{1} << 50;
inline constexpr int BandSumMaxWindow = 4096;

// Prefix sums of one column from bar Base on: P1[k] and P2[k] the sums of
// the values and of their squares over bars Base .. Base + k - 1.
struct TSquarePrefix {
  std::vector<__int128> P1, P2;
  int Base = 0;
  bool Fits = false;    // every value taken within BandSumLimit
  uint64_t MaxAbs = 0;  // the largest |value| taken (a bound on every window's)

  // The sums of the whole column.
  void Take(const std::vector<Currency>& Column);
  // The sums grown to hold bars First..Last of Column (taken anew from First
  // when they start after it); nothing for a span outside the column, or
  // once a value beyond the bound was met.
  void Cover(const std::vector<Currency>& Column, int First, int Last);
  // Whether the sums hold bars First..Last.
  bool Holds(int First, int Last) const { return First >= Base && Last - Base + 1 < int(P1.size()); }
  void Clear() {
    P1.clear();
    P2.clear();
    Base = 0;
    Fits = false;
    MaxAbs = 0;
  }

 private:
  void AddUpTo(const std::vector<Currency>& Column, int Last);
};

// The bands of a pass that the sums decide, worked out once an opening of
// the pass's window sums (the pass's parameters stay as they are while the
// sums are open): each band's window and column, with the window's divisor
// and the mean's (window x 10,000), both with their reciprocals. The
// entries of a column follow one another from the narrowest window up, so
// that on a bar the windows already open are a run from the first.
struct TBandPlan {
  static constexpr size_t MaxBands = 6;
  struct TEntry {
    size_t Band = 0;
    int N = 0;
    TWholeDivisor Window, Den;
  };
  uint64_t Opening = 0;  // TWindowSums::Opening the plan was made for
  std::array<TEntry, MaxBands> Entries;
  std::array<size_t, 2> From{}, To{};  // column K's entries From[K] .. To[K] - 1
  std::array<int, 2> Widest{};         // column K's widest window, 0 for none
  // The whole number a band's lines take its deviation times (money's
  // product by a whole number is that exact multiple), 0 where the factor
  // has decimals: any band, whether the sums decide it or not.
  std::array<int64_t, MaxBands> WholeWidth{};

  // Band B (of MaxBands) reads column K (0 close, 1 typical) over windows
  // of N bars; called in the order of the bands, for those the sums decide.
  void Clear(uint64_t AOpening) {
    Opening = AOpening;
    Count_ = 0;
    From = To = {};
    Widest = {};
    WholeWidth = {};
    Bands_ = {};
  }
  void Add(size_t B, int K, int N) { Bands_[Count_++] = {B, K, N}; }
  // The entries grouped by column, narrowest first.
  void Close();

 private:
  struct TBand {
    size_t Band = 0;
    int K = 0, N = 0;
  };
  std::array<TBand, MaxBands> Bands_{};
  size_t Count_ = 0;
};

// The prefix sums of the close (0) and typical-price (1) columns of one
// opening of the pass's window sums.
struct TBandSquareSums {
  uint64_t Opening = 0;  // TWindowSums::Opening the sums were taken for
  std::array<TSquarePrefix, 2> Columns;
  // The divisor of each band's mean (its window x 10,000), one per band of
  // the pass, kept with its reciprocal.
  static constexpr size_t BandCount = TBandPlan::MaxBands;
  std::array<TKeptDivisor, BandCount> MeanDivisors;
  TBandPlan Plan;

  // The sums of column K (0 close, 1 typical) of the pass's columns W,
  // holding the window First..Last where it can; null when the window sums
  // are off.
  // Inlined: the pass asks six times a bar, and the answer is nearly always
  // the sums held already.
  [[gnu::always_inline]] const TSquarePrefix* Of(const TWindowSums& W, int K, int First, int Last) {
    if (!W.On) return nullptr;
    if (Opening != W.Opening) {
      Opening = W.Opening;
      for (TSquarePrefix& c : Columns) c.Clear();
    }
    TSquarePrefix& c = Columns[size_t(K)];
    // Held already: the pass's every band after the first of a bar. A window
    // too long for the whole-number form is left to the loop.
    if (!c.Holds(First, Last) && Last - First < BandSumMaxWindow) [[unlikely]]
      c.Cover(K == 1 ? W.Typicals : W.Closes, First, Last);
    return &c;
  }
};

inline void TBandPlan::Close() {
  std::array<TBand, MaxBands> sorted = Bands_;
  std::stable_sort(sorted.begin(), sorted.begin() + ptrdiff_t(Count_),
                   [](const TBand& A, const TBand& B) { return A.K != B.K ? A.K < B.K : A.N < B.N; });
  for (size_t k = 0; k < Count_; ++k) {
    const TBand& b = sorted[k];
    Entries[k] = {b.Band, b.N, TWholeDivisor(b.N), TWholeDivisor(int64_t{b.N} * Currency::Scale)};
    const auto col = size_t(b.K);
    if (Widest[col] == 0) From[col] = k;
    To[col] = k + 1;
    Widest[col] = b.N;
  }
}

inline void TSquarePrefix::AddUpTo(const std::vector<Currency>& Column, int Last) {
  __int128 s1 = P1.back(), s2 = P2.back();
  uint64_t maxAbs = MaxAbs;
  for (int j = Base + int(P1.size()) - 1; j <= Last; ++j) {
    const int64_t x = Column[size_t(j)].Raw();
    if (x > BandSumLimit || x < -BandSumLimit) {
      Fits = false;
      return;
    }
    maxAbs = std::max(maxAbs, x < 0 ? 0 - uint64_t(x) : uint64_t(x));
    s1 += x;
    s2 += __int128{x} * x;
    P1.push_back(s1);
    P2.push_back(s2);
  }
  MaxAbs = maxAbs;
}

inline void TSquarePrefix::Take(const std::vector<Currency>& Column) {
  P1.assign(1, 0);
  P2.assign(1, 0);
  Base = 0;
  Fits = true;
  MaxAbs = 0;
  P1.reserve(Column.size() + 1);
  P2.reserve(Column.size() + 1);
  AddUpTo(Column, int(Column.size()) - 1);
}

[[gnu::noinline]] inline void TSquarePrefix::Cover(const std::vector<Currency>& Column, int First, int Last) {
  if (First < 0 || Last < First || size_t(Last) >= Column.size()) return;
  if (P1.empty()) {
    Base = First;
    Fits = true;
    MaxAbs = 0;
    // Room for the rest of the column at once: the pass moves on to its end.
    P1.reserve(Column.size() - size_t(First) + 1);
    P2.reserve(Column.size() - size_t(First) + 1);
  } else if (!Fits) {
    return;
  } else if (First < Base) {
    // Anew from First, over the bars held so far too.
    Last = std::max(Last, Base + int(P1.size()) - 2);
    Base = First;
    P1.clear();
    P2.clear();
    MaxAbs = 0;
  }
  if (P1.empty()) {
    P1.push_back(0);
    P2.push_back(0);
  }
  // Some bars ahead at once: the pass asks for the next bar's window next.
  if (Base + int(P1.size()) - 1 <= Last) AddUpTo(Column, int(std::min(size_t(Last) + 256, Column.size() - 1)));
}

// Whether a window of N values with |x| <= MaxAbs around a middle of raw M
// has S below 2^63: (MaxAbs + |M|)^2 below 2^62 and N times it below 2^63.
inline bool BandSquaresFit64(uint64_t MaxAbs, int64_t M, int N) {
  const uint64_t reach = MaxAbs + (M < 0 ? 0 - uint64_t(M) : uint64_t(M));
  uint64_t bound = 0;
  return reach < uint64_t{1} << 31 && !__builtin_mul_overflow(reach * reach, uint64_t(N), &bound) &&
         bound < uint64_t{1} << 63;
}

// The mean of S = Sq over N, rounded to four decimals, unless it lies too
// near a half for the floating form to be sure of its side: the distance to
// the nearest half, |r / den - 1/2| = |2r - den| / (2 den), against the
// floating form's error bound (N + 8) x 2^-53 x Sq / den. 64-bit form of the
// tail of ExactBandVarianceWide (Sq below 2^63, so below den x 2^60).
// Den is N x 10,000 with its reciprocal.
inline bool RoundBandMean64(uint64_t Sq, int N, const TWholeDivisor& Den, Currency& AVar) {
  const uint64_t den = Den.D;
  uint64_t r = 0;
  const uint64_t q = Den.Quot(Sq, r);
  const int64_t gap = int64_t(2 * r) - int64_t(den);
  const uint64_t gapAbs = gap < 0 ? 0 - uint64_t(gap) : uint64_t(gap);
  using u128 = unsigned __int128;
  if ((u128{gapAbs} << 52) <= u128{uint64_t(N) + 8} * Sq) return false;
  AVar = Currency::FromRaw(static_cast<int64_t>(q + (gap > 0 ? 1 : 0)));
  return true;
}

// The mean square of ExactBandVariance from the window's sums Sx and Sxx in
// 128 bits, for operands of any size within the bounds.
inline bool ExactBandVarianceWide(__int128 Sx, __int128 Sxx, int N, int64_t M, Currency& AVar) {
  // |sx| <= 2^62 and sxx <= 2^112: every product below stays within 2^114.
  const __int128 sq = Sxx - 2 * __int128{M} * Sx + __int128{N} * (__int128{M} * M);
  const int64_t den = int64_t{N} * Currency::Scale;
  // A mean beyond 2^60 raw goes to the floating loop (which throws beyond 2^63).
  if (sq < 0 || sq >= __int128{den} << 60) return false;
  __int128 q = 0, r = 0;
  if (sq <= static_cast<__int128>(INT64_MAX)) {
    const auto s64 = static_cast<uint64_t>(sq);
    q = s64 / uint64_t(den);
    r = s64 % uint64_t(den);
  } else {
    q = sq / den;
    r = sq - q * den;
  }
  // Distance to the nearest half, |r / den - 1/2| = |2r - den| / (2 den),
  // against the floating form's error bound (N + 8) x 2^-53 x sq / den.
  const __int128 gap = 2 * r - den;
  const __int128 gapAbs = gap < 0 ? -gap : gap;
  if ((gapAbs << 52) <= __int128{N + 8} * sq) return false;
  AVar = Currency::FromRaw(static_cast<int64_t>(q + (gap > 0 ? 1 : 0)));
  return true;
}

// ExactBandVariance for a window the sums hold (bars I - N + 1 .. I, values
// within the bound) around a raw middle M within the bound.
[[gnu::always_inline]] inline bool HeldBandVariance(const TSquarePrefix& S, int N, int I, int64_t M,
                                                    const TWholeDivisor& Den, Currency& AVar) {
  const auto last = size_t(I - S.Base) + 1, first = size_t(I - N + 1 - S.Base);
  if (BandSquaresFit64(S.MaxAbs, M, N)) [[likely]] {
    // Modulo 2^64 throughout: the low halves of the sums suffice.
    const auto sx = uint64_t(S.P1[last]) - uint64_t(S.P1[first]);
    const auto sxx = uint64_t(S.P2[last]) - uint64_t(S.P2[first]);
    const auto um = uint64_t(M);
    return RoundBandMean64(sxx - 2 * um * sx + uint64_t(N) * (um * um), N, Den, AVar);
  }
  return ExactBandVarianceWide(S.P1[last] - S.P1[first], S.P2[last] - S.P2[first], N, M, AVar);
}

// The sum of the N values ending at bar I, from the prefix sums; false where
// they do not hold that window or took a value beyond the bound. Within the
// bound the sum stays below 2^62, so it is the exact sum as money adds it.
[[gnu::always_inline]] inline bool BandWindowSum(const TSquarePrefix& S, int N, int I, int64_t& Sum) {
  if (!S.Fits || N < 1 || N > BandSumMaxWindow || I - N + 1 < S.Base || size_t(I - S.Base) + 1 >= S.P1.size())
    return false;
  Sum = static_cast<int64_t>(S.P1[size_t(I - S.Base) + 1] - S.P1[size_t(I - N + 1 - S.Base)]);
  return true;
}

// The mean square of the N values ending at bar I around AMid, rounded to
// four decimals as BandDeviation rounds it, from the prefix sums; false
// when the floating loop must decide (values out of bounds, a window
// outside the column, or a quotient near a half). Inlined into the pass's
// deviation step, which takes it six times a bar.
// Den is the mean's divisor N x 10,000, with its reciprocal.
[[gnu::always_inline]] inline bool ExactBandVariance(const TSquarePrefix& S, int N, int I, Currency AMid,
                                                     const TWholeDivisor& Den, Currency& AVar) {
  if (!S.Fits || N < 1 || N > BandSumMaxWindow || I - N + 1 < S.Base || size_t(I - S.Base) + 1 >= S.P1.size())
    return false;
  const int64_t m = AMid.Raw();
  if (m > BandSumLimit || m < -BandSumLimit) return false;
  return HeldBandVariance(S, N, I, m, Den, AVar);
}
// The same with the divisor taken here.
inline bool ExactBandVariance(const TSquarePrefix& S, int N, int I, Currency AMid, Currency& AVar) {
  return N >= 1 && ExactBandVariance(S, N, I, AMid, TWholeDivisor(int64_t{N} * Currency::Scale), AVar);
}
