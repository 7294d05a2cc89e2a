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
// The sums are prefix sums of the pass's close and typical-price columns
// (TWindowSums), made at the first band of a pass that needs them; the
// columns do not change while the pass runs.

#include <array>
#include <cstdint>
#include <vector>

#include "indicators/WindowSums.h"
#include "platform/Currency.h"

// Prefix sums of one column: P1[k] and P2[k] the sums of the values and of
// their squares over bars 0 .. k - 1.
struct TSquarePrefix {
  std::vector<__int128> P1, P2;
  bool Fits = false;  // every value within BandSumLimit

  void Take(const std::vector<Currency>& Column);
};

inline constexpr int64_t BandSumLimit = int64_t{1} << 50;
inline constexpr int BandSumMaxWindow = 4096;

// The prefix sums of the close (0) and typical-price (1) columns of one
// opening of the pass's window sums.
struct TBandSquareSums {
  uint64_t Opening = 0;  // TWindowSums::Opening the sums were taken for
  std::array<bool, 2> Taken{};
  std::array<TSquarePrefix, 2> Columns;

  // The sums of column K (0 close, 1 typical) of the pass's columns W;
  // null when the window sums are off.
  const TSquarePrefix* Of(const TWindowSums& W, int K) {
    if (!W.On) return nullptr;
    if (Opening != W.Opening) {
      Opening = W.Opening;
      Taken[0] = Taken[1] = false;
    }
    const auto k = size_t(K);
    if (!Taken[k]) {
      Columns[k].Take(K == 1 ? W.Typicals : W.Closes);
      Taken[k] = true;
    }
    return &Columns[k];
  }
};

inline void TSquarePrefix::Take(const std::vector<Currency>& Column) {
  const size_t n = Column.size();
  P1.resize(n + 1);
  P2.resize(n + 1);
  Fits = true;
  __int128 s1 = 0, s2 = 0;
  P1[0] = P2[0] = 0;
  for (size_t j = 0; j < n; ++j) {
    const int64_t x = Column[j].Raw();
    if (x > BandSumLimit || x < -BandSumLimit) {
      Fits = false;
      return;
    }
    s1 += x;
    s2 += __int128{x} * x;
    P1[j + 1] = s1;
    P2[j + 1] = s2;
  }
}

// The mean square of the N values ending at bar I around AMid, rounded to
// four decimals as BandDeviation rounds it, from the prefix sums; false
// when the floating loop must decide (values out of bounds, a window
// outside the column, or a quotient near a half).
inline bool ExactBandVariance(const TSquarePrefix& S, int N, int I, Currency AMid, Currency& AVar) {
  if (!S.Fits || N < 1 || N > BandSumMaxWindow || I - N + 1 < 0 || size_t(I) + 1 >= S.P1.size()) return false;
  const int64_t m = AMid.Raw();
  if (m > BandSumLimit || m < -BandSumLimit) return false;
  const __int128 sx = S.P1[size_t(I) + 1] - S.P1[size_t(I - N + 1)];
  const __int128 sxx = S.P2[size_t(I) + 1] - S.P2[size_t(I - N + 1)];
  // |sx| <= 2^62 and sxx <= 2^112: every product below stays within 2^114.
  const __int128 sq = sxx - 2 * __int128{m} * sx + __int128{N} * (__int128{m} * m);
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
