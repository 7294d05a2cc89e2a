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
// (TWindowSums), made as the bands of a pass ask for them: from the first bar
// of the first window asked (a pass that starts deep in the bars needs none
// of the bars before it) and on to the bar the pass is at. The columns do not
// change while the pass runs, and money adds exactly, so sums started later
// over the same values give the same differences.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "indicators/WindowSums.h"
#include "platform/Currency.h"

inline constexpr int64_t BandSumLimit = int64_t{1} << 50;
inline constexpr int BandSumMaxWindow = 4096;

// Prefix sums of one column from bar Base on: P1[k] and P2[k] the sums of
// the values and of their squares over bars Base .. Base + k - 1.
struct TSquarePrefix {
  std::vector<__int128> P1, P2;
  int Base = 0;
  bool Fits = false;  // every value taken within BandSumLimit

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
  }

 private:
  void AddUpTo(const std::vector<Currency>& Column, int Last);
};

// The prefix sums of the close (0) and typical-price (1) columns of one
// opening of the pass's window sums.
struct TBandSquareSums {
  uint64_t Opening = 0;  // TWindowSums::Opening the sums were taken for
  std::array<TSquarePrefix, 2> Columns;

  // The sums of column K (0 close, 1 typical) of the pass's columns W,
  // holding the window First..Last where it can; null when the window sums
  // are off.
  const TSquarePrefix* Of(const TWindowSums& W, int K, int First, int Last) {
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

inline void TSquarePrefix::AddUpTo(const std::vector<Currency>& Column, int Last) {
  __int128 s1 = P1.back(), s2 = P2.back();
  for (int j = Base + int(P1.size()) - 1; j <= Last; ++j) {
    const int64_t x = Column[size_t(j)].Raw();
    if (x > BandSumLimit || x < -BandSumLimit) {
      Fits = false;
      return;
    }
    s1 += x;
    s2 += __int128{x} * x;
    P1.push_back(s1);
    P2.push_back(s2);
  }
}

inline void TSquarePrefix::Take(const std::vector<Currency>& Column) {
  P1.assign(1, 0);
  P2.assign(1, 0);
  Base = 0;
  Fits = true;
  P1.reserve(Column.size() + 1);
  P2.reserve(Column.size() + 1);
  AddUpTo(Column, int(Column.size()) - 1);
}

[[gnu::noinline]] inline void TSquarePrefix::Cover(const std::vector<Currency>& Column, int First, int Last) {
  if (First < 0 || Last < First || size_t(Last) >= Column.size()) return;
  if (P1.empty()) {
    Base = First;
    Fits = true;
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
  }
  if (P1.empty()) {
    P1.push_back(0);
    P2.push_back(0);
  }
  // Some bars ahead at once: the pass asks for the next bar's window next.
  if (Base + int(P1.size()) - 1 <= Last) AddUpTo(Column, int(std::min(size_t(Last) + 256, Column.size() - 1)));
}

// The mean square of the N values ending at bar I around AMid, rounded to
// four decimals as BandDeviation rounds it, from the prefix sums; false
// when the floating loop must decide (values out of bounds, a window
// outside the column, or a quotient near a half).
inline bool ExactBandVariance(const TSquarePrefix& S, int N, int I, Currency AMid, Currency& AVar) {
  if (!S.Fits || N < 1 || N > BandSumMaxWindow || I - N + 1 < S.Base || size_t(I - S.Base) + 1 >= S.P1.size())
    return false;
  const int64_t m = AMid.Raw();
  if (m > BandSumLimit || m < -BandSumLimit) return false;
  const auto last = size_t(I - S.Base) + 1, first = size_t(I - N + 1 - S.Base);
  const __int128 sx = S.P1[last] - S.P1[first];
  const __int128 sxx = S.P2[last] - S.P2[first];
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
