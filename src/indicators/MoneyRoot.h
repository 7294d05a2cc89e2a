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

#include "platform/Currency.h"

inline constexpr int64_t MoneyRootWholeLimit = int64_t{1} << 45;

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
  // number R; R is exactly when -R < n - R^2 <= R (n lies between the
  // squares of R - 1/2 and R + 1/2, which are no whole numbers): one test
  // of n - R^2 + R - 1 against 2R, unsigned.
  const double root = std::sqrt(static_cast<double>(static_cast<int64_t>(n)));
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): a candidate only, the exact test below decides
  const auto nearest = static_cast<uint64_t>(static_cast<int64_t>(root + 0.5));
  if (n - nearest * nearest + nearest - 1 < 2 * nearest) [[likely]]
    return Currency::FromRaw(static_cast<int64_t>(nearest));
  return Currency::FromRaw(static_cast<int64_t>(NearestRootBySteps(n, root)));
}
