#pragma once
// The square root of money, as the band and volatility deviations store it:
// the root of the value taken in extended floating point and rounded to four
// decimals, ties to even (Currency::FromFloat(std::sqrt(V.ToLongDouble()))).
//
// For a value up to 2^45 raw (a variance of about 3.5 billion yen squared)
// the same result comes from whole numbers: the root of V x 10,000 rounded to
// the nearest integer. The two agree there because the floating form is off
// by at most 2.5 units of the last place (about 8e-11 at that size), while
// the root of a whole number is never nearer than 0.25 / (2r + 1) (about
// 2e-10) to a half, so both round to the same side, and an exact half cannot
// occur. Larger values take the floating form.

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Currency.h"

inline constexpr int64_t MoneyRootWholeLimit = int64_t{1} << 45;

// Below this raw value (V x 10,000 below 2^48) the floating root plus a half,
// truncated, is the nearest whole root without the exact test. There n and
// its conversion are exact and the root below 2^24: the root's rounding is
// off by at most 2^-30 and the half's sum by at most 2^-29, while the root
// of a whole number lies at least 0.25 / (2r + 1) >= 2^-27 from a half
// (n - (R + 1/2)^2 is a whole number less a quarter), so the truncation
// lands on the side the exact root does.
inline constexpr int64_t MoneyRootNearLimit = ((int64_t{1} << 48) - 1) / Currency::Scale;

// The square root of N >= 0, correctly rounded: the hardware's instruction
// itself, without the library's test for a negative operand (which sets
// the error number).
[[gnu::always_inline]] inline double RootOfPositive(double N) {
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(N)));
#else
  return std::sqrt(N);
#endif
}

// The nearest whole number to the root of N (below 2^59) from the floating
// root Root, when that is a little off: the whole root corrected by steps,
// then one up where N is above the half (N > r^2 + r: N is whole, the
// half's square is r^2 + r + 1/4). Rare, so out of line.
[[gnu::noinline, gnu::cold]] inline uint64_t NearestRootBySteps(uint64_t N, double Root) {
  auto r = static_cast<uint64_t>(static_cast<int64_t>(Root));
  while (r * r > N) --r;
  while ((r + 1) * (r + 1) <= N) ++r;
  return r + (N - r * r > r ? 1 : 0);
}

// The root of V > 0; 0 for V <= 0.
[[gnu::always_inline]] inline Currency MoneyRoot(Currency V) {
  const int64_t raw = V.Raw();
  if (raw <= 0) return Currency();
  if (raw > MoneyRootWholeLimit) return Currency::FromFloat(std::sqrt(V.ToLongDouble()));
  const auto n = static_cast<uint64_t>(raw) * uint64_t(Currency::Scale);
  // n is below 2^59: converted as a signed number (one instruction each
  // way, where the unsigned conversions take a few), the same values. The
  // floating root plus a half, truncated, is nearly always the nearest whole
  // number R, below MoneyRootNearLimit always; above, R is exactly when
  // -R < n - R^2 <= R (n lies between the squares of R - 1/2 and R + 1/2,
  // which are no whole numbers): one test of n - R^2 + R - 1 against 2R,
  // unsigned.
  const double root = RootOfPositive(static_cast<double>(static_cast<int64_t>(n)));
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): the nearest below the near limit, else the exact test decides
  const auto nearest = static_cast<uint64_t>(static_cast<int64_t>(root + 0.5));
  if (raw <= MoneyRootNearLimit || n - nearest * nearest + nearest - 1 < 2 * nearest) [[likely]]
    return Currency::FromRaw(static_cast<int64_t>(nearest));
  return Currency::FromRaw(static_cast<int64_t>(NearestRootBySteps(n, root)));
}
