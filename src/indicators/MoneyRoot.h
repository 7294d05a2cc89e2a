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

// The root of V > 0; 0 for V <= 0.
inline Currency MoneyRoot(Currency V) {
  const int64_t raw = V.Raw();
  if (raw <= 0) return Currency();
  if (raw > MoneyRootWholeLimit) return Currency::FromFloat(std::sqrt(V.ToLongDouble()));
  const auto n = static_cast<uint64_t>(raw) * uint64_t(Currency::Scale);
  // n is below 2^59: converted as a signed number (one instruction each
  // way, where the unsigned conversions take a few), the same values.
  auto r = static_cast<uint64_t>(static_cast<int64_t>(std::sqrt(static_cast<double>(static_cast<int64_t>(n)))));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  // Above the half exactly when n > r^2 + r (n is whole, the half's square is r^2 + r + 1/4).
  return Currency::FromRaw(static_cast<int64_t>(r + (n - r * r > r ? 1 : 0)));
}
