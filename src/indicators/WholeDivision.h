#pragma once
// Money divided by a whole number, the division the averages make for every
// bar (a sum by its count, a price mix by 2, 3 or 4): the quotient money's
// own division gives (A / Currency(D): four decimals, an exact half to the
// even neighbour), in 64-bit arithmetic. Money's division forms the 128-bit
// A x 10,000 / (D x 10,000); the two have the same value and so the same
// rounding.

#include <cstdint>

#include "platform/Currency.h"

// A / D for a whole D > 0.
inline Currency DivWhole(Currency A, int64_t D) {
  const int64_t r = A.Raw();
  int64_t q = r / D;
  const int64_t m = r % D;
  if (m != 0) {
    // 2|m| against D without forming 2|m|.
    const int64_t a = m < 0 ? -m : m;
    const int64_t rest = D - a;
    if (a > rest || (a == rest && q % 2 != 0)) q += r < 0 ? -1 : 1;
  }
  return Currency::FromRaw(q);
}

// A product of two raw money values at or above 0 (eight decimals, below
// 2^64 - 5,000) to money's four, an exact half to the even neighbour, as
// money's product rounds it: the product plus a half divided once rounds a
// half up; an exact half (nothing left over) that lands on an odd quotient
// goes back one to the even one.
[[gnu::always_inline]] inline uint64_t RoundProductEven(uint64_t AProduct) {
  constexpr auto scale = uint64_t(Currency::Scale);
  const uint64_t t = AProduct + scale / 2;
  const uint64_t q = t / scale;
  return q - (uint64_t(t - q * scale == 0) & q);
}
