#pragma once
// Running computations shared by the indicators of every chart.
//
// The chart computes its indicators bar by bar, oldest first. These routines
// keep no state: the caller owns each line's ring of values, its write
// position Pos (0 at the start) and its Full flag (false at the start) and
// calls the routine once per bar. A window of N values gives nothing (outputs
// 0, result false) for its first N - 1 calls, its first value on the N-th
// call, and then slides by one value per call.
//
// All values are money (Currency). Sums are exact; every quotient is rounded
// to 1/10,000 with an exact half going to the even neighbour.
//
// N must be 1..MaxRingLen and stay the same for all calls on one ring; any
// other N makes a routine do nothing (outputs 0, result false, ring untouched).
// The ring must hold at least N values and Pos must lie inside it:
// CalcRingSum, CalcRingHL and CalcRingRankHL then answer false with zero
// outputs and write nothing; CalcRingAve and CalcRingWma throw
// std::out_of_range, as a program error of the caller.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/Currency.h"

inline constexpr int MaxRingLen = 401;
// Ring length the chart uses for every line (the thumbnail chart uses 201).
inline constexpr int ChartRingLen = 402;

// The "no level" value of the lowest-low start and of the crossing tests.
inline constexpr Currency NoLevelValue = Currency(2147483647);

// Ave := mean of the last N values.
bool CalcRingAve(std::span<Currency> Ring, int N, Currency X, int& Pos, bool& Full, Currency& Ave);
// Sum := sum of the last N values.
bool CalcRingSum(std::span<Currency> Ring, int N, Currency X, int& Pos, bool& Full, Currency& Sum);
// Wma := (1 x oldest + 2 x next + ... + N x newest) / N. The divisor is N, not
// the sum of the weights: callers build on this (N + 1) / 2-fold value.
bool CalcRingWma(std::span<Currency> Ring, int N, Currency X, int& Pos, bool& Full, Currency& Wma);
// Hi := highest of the last N highs (never below 0), Lo := lowest of the last
// N lows (never above NoLevelValue).
bool CalcRingHL(std::span<Currency> RingH, std::span<Currency> RingL, int N, Currency H, Currency L, int& Pos,
                bool& Full, Currency& Hi, Currency& Lo);
// As CalcRingHL, and answers the rank of X among the last N values of RingX:
// 1 + the number of them strictly below X (1..N); 0 before the ring is full.
int CalcRingRankHL(std::span<Currency> RingX, std::span<Currency> RingH, std::span<Currency> RingL, int N, Currency X,
                   Currency H, Currency L, int& Pos, bool& Full, Currency& Hi, Currency& Lo);

// P := 0 and true when P has passed the last index N - 1 of a window.
bool WrapRingPos(int& P, int N);
// The write position's step of every window: Pos moves on, wrapping after
// N values; the window is full once it has wrapped.
[[gnu::always_inline]] inline void AdvanceRing(int N, int& Pos, bool& Full) {
  if (Pos >= N - 1) {
    Pos = 0;
    Full = true;
  } else {
    ++Pos;
  }
}

namespace IndicatorPrimitivesDetail {

// alpha x 10,000 of an N-bar exponential average, 2 / (N + 1) rounded as
// money rounds; a safe division answers 0 for N = -1. The averages call it
// for every bar with a handful of lengths: the lengths a setting can hold
// come from a table worked out by the compiler (a plain constant, so a call
// checks no first-use guard), the rest are divided.
inline constexpr int EmaAlphaTableLen = 1024;
inline constexpr std::array<int64_t, EmaAlphaTableLen> EmaAlphaTable = [] {
  std::array<int64_t, EmaAlphaTableLen> t{};
  for (int n = 0; n < EmaAlphaTableLen; ++n) {
    // The positive quotient 2 x scale / (n + 1), half to even.
    const int64_t num = 2 * Currency::Scale, den = n + 1;
    int64_t q = num / den;
    const int64_t r = num % den;
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    t[size_t(n)] = q;
  }
  return t;
}();
// Lengths outside the table and sums that may leave 64 bits: rare, kept out
// of line so that the common step stays small enough to inline at its calls.
[[gnu::cold]] int64_t EmaAlphaWide(int N);
[[gnu::cold]] Currency CalcEmaWide(int64_t X, int64_t A, int64_t Prev);
// CalcEma for a length outside the table's 1..EmaAlphaTableLen - 1: 0 for
// N = 0, else the step with the divided alpha.
[[gnu::cold]] Currency CalcEmaOutside(int N, Currency X, Currency Seed, Currency Prev);
inline int64_t EmaAlpha(int N) {
  if (N >= 0 && N < EmaAlphaTableLen) [[likely]]
    return EmaAlphaTable[size_t(N)];
  return EmaAlphaWide(N);
}

// The largest raw value of EmaStepPlain's values (prices and their
// averages up to some 13.7 million): a sum of two products of values up to
// it with factors A and B = 10,000 - A, both at or above 0, plus a half is
// rounded by EmaRoundSmall.
inline constexpr int64_t EmaRangeTop = (int64_t{1} << 37) - 1;
// R = ceil(2^64 / scale), and E = R x scale - 2^64 (8,384).
inline constexpr uint64_t ScaleCeilReciprocal = ~uint64_t{0} / uint64_t(Currency::Scale) + 1;
inline constexpr uint64_t ScaleCeilExcess =
    uint64_t((static_cast<unsigned __int128>(ScaleCeilReciprocal) * Currency::Scale) -
             (static_cast<unsigned __int128>(1) << 64));
// The rounded quotient Num / scale (an exact half to the even neighbour) of
// a sum Num = q x scale + r - scale / 2 (0 <= r < scale) up to EmaSumTop,
// for which (q + 1) x E < R: the product (Num + scale / 2) x R is q x 2^64 + q x E +
// r x R, and q x E + r x R stays below 2^64 (it is at most (q + 1) x E -
// R + 2^64), so that the high half is q and the low half is below R
// exactly when r is 0 (q x E < R, and r x R >= R otherwise): the half-up
// quotient and its tie test from one multiplication, without the
// product's check that the division by a constant takes.
[[gnu::always_inline]] inline uint64_t EmaRoundSmall(uint64_t Num) {
  const unsigned __int128 p = static_cast<unsigned __int128>(Num + uint64_t(Currency::Scale / 2)) * ScaleCeilReciprocal;
  uint64_t q = uint64_t(p >> 64);
  if (uint64_t(p) < ScaleCeilReciprocal) [[unlikely]]
    q &= ~uint64_t{1};
  return q;
}
// The largest sum EmaRoundSmall takes: every sum of EmaStepPlain's.
inline constexpr int64_t EmaSumTop = EmaRangeTop * Currency::Scale;
static_assert((uint64_t(EmaSumTop + Currency::Scale / 2) / Currency::Scale + 1) * ScaleCeilExcess <
              ScaleCeilReciprocal);
// Whether X may take EmaStepInRange (every price does).
[[gnu::always_inline]] inline bool EmaInRange(Currency X) { return uint64_t(X.Raw()) <= uint64_t{EmaRangeTop}; }
// Whether every value given is within [0, EmaRangeTop]: their bits joined
// are no more than the range's top (one less than a power of two, so a
// value is refused exactly when one of them is outside).
template <class... TRest>
[[gnu::always_inline]] inline bool EmaAllInRange(Currency X, TRest... Rest) {
  return (uint64_t(X.Raw()) | ... | uint64_t(Rest.Raw())) <= uint64_t{EmaRangeTop};
}
// EmaStep for a factor 0 <= A <= 10,000 (B = 10,000 - A) and an X, Seed and
// Prev all within [0, EmaRangeTop] (EmaAllInRange): the sum cannot leave 64
// bits nor fall below 0, so it is formed and rounded without a test. The
// result is within the range again.
[[gnu::always_inline]] inline Currency EmaStepPlain(int64_t A, int64_t B, Currency X, Currency Seed, Currency Prev) {
  if (Prev.Raw() == 0) Prev = Seed;
  return Currency::FromRaw(
      int64_t(EmaRoundSmall(uint64_t(X.Raw()) * uint64_t(A) + uint64_t(Prev.Raw()) * uint64_t(B))));
}
// One step of CalcEma with its alpha x 10,000 (A) already looked up and its
// complement B = 10,000 - A beside it (a line that steps at every bar keeps
// both).
[[gnu::always_inline]] inline Currency EmaStep(int64_t A, int64_t B, Currency X, Currency Seed, Currency Prev) {
  if (Prev.Raw() == 0) Prev = Seed;
  // A sum that stays in 64 bits is the exact one: one of prices and their
  // averages (at or above 0 and no more than EmaSumTop) rounds by
  // EmaRoundSmall, any other as money rounds a product. A sum that may
  // leave 64 bits is formed in 128, and the quotient rounds the same.
  int64_t px = 0, pp = 0, num = 0;
  if (!__builtin_mul_overflow(X.Raw(), A, &px) && !__builtin_mul_overflow(Prev.Raw(), B, &pp) &&
      !__builtin_add_overflow(px, pp, &num)) [[likely]] {
    if (uint64_t(num) <= uint64_t{EmaSumTop}) [[likely]]
      return Currency::FromRaw(int64_t(EmaRoundSmall(uint64_t(num))));
    return Currency::FromRaw(Currency::DivScaleRoundEven(num));
  }
  return CalcEmaWide(X.Raw(), A, Prev.Raw());
}
// EmaStep for a factor 0 <= A <= 10,000 (B = 10,000 - A) and an X that
// EmaInRange took (a source checked once a bar for many lines): a previous
// value in the same range makes a sum that needs no overflow test and no
// sign, rounded the same way; any other goes EmaStep's way.
[[gnu::always_inline]] inline Currency EmaStepInRange(int64_t A, int64_t B, Currency X, Currency Seed, Currency Prev) {
  if (Prev.Raw() == 0) Prev = Seed;
  if (uint64_t(Prev.Raw()) <= uint64_t{EmaRangeTop}) [[likely]]
    return EmaStepPlain(A, B, X, Prev, Prev);
  return EmaStep(A, B, X, Seed, Prev);
}
// One step of CalcEma with its alpha x 10,000 (A) already looked up.
[[gnu::always_inline]] inline Currency EmaStep(int64_t A, Currency X, Currency Seed, Currency Prev) {
  return EmaStep(A, Currency::Scale - A, X, Seed, Prev);
}

}  // namespace IndicatorPrimitivesDetail

// Next exponential average with alpha = 2 / (N + 1) rounded to 4 decimals
// (0.2000 for 9, 0.1538 for 12, 0.0769 for 25). A Prev of exactly 0 is
// replaced by Seed. N = 0 gives 0.
// Defined here: the indicator pass calls it some 35 times a bar, and inlined
// the rounding by the constant scale becomes a multiplication at each call.
// A length of the table other than 0 (every setting's) is one test; 0 and
// the lengths outside go out of line.
inline Currency CalcEma(int N, Currency X, Currency Seed, Currency Prev) {
  namespace detail = IndicatorPrimitivesDetail;
  if (unsigned(N) - 1 < unsigned(detail::EmaAlphaTableLen - 1)) [[likely]]
    return detail::EmaStep(detail::EmaAlphaTable[size_t(N)], X, Seed, Prev);
  return detail::CalcEmaOutside(N, X, Seed, Prev);
}
// Next smoothed (Wilder) average ((N - 1) x Prev + X) / N. A Prev of exactly 0
// is replaced by Seed. N = 0 gives 0.
Currency CalcSmma(int N, Currency X, Currency Seed, Currency Prev);
// Moves a trail level from Prev towards Cur by the step Width x Factor, never
// past Cur when Cur has passed Ref on that side.
Currency CalcStepLimit(Currency Prev, Currency Ref, Currency Cur, Currency Width, Currency Factor);
// Value + (Level - Base) x Value / 750.
Currency CalcAdj750(int Base, Currency Level, Currency Value);
