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
