#pragma once
// Money times a floating factor, rounded as the volume steps round it:
// Currency::FromFloat(V.ToLongDouble() * AFactor), the value divided down to
// yen in extended floating point, multiplied and rounded to four decimals,
// ties to even.
//
// The volume factor is mostly a whole number (1 or 1,000), and then the same
// result is the whole product V.Raw() x AFactor: the floating form rounds
// three times (the division by 10,000, the product, the scaling back), each
// off by at most 2^-64 of its value with a 64-bit mantissa, so it lies within
// 2e-19 of the whole product; below 2^61 that is less than 0.4, and the
// nearest whole number is the product itself. Other factors, larger
// products and a shorter long double take the floating form.

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Currency.h"

inline Currency ScaleMoney(Currency V, double AFactor) {
  if constexpr (std::numeric_limits<long double>::digits >= 64) {
    constexpr double wholeLimit = 2147483648.0;  // 2^31
    if (AFactor >= 0 && AFactor <= wholeLimit && AFactor == std::trunc(AFactor)) {
      const auto k = static_cast<int64_t>(AFactor);
      int64_t p = 0;
      if (!__builtin_mul_overflow(V.Raw(), k, &p) && p < (int64_t{1} << 61) && p > -(int64_t{1} << 61))
        return Currency::FromRaw(p);
    }
  }
  return Currency::FromFloat(V.ToLongDouble() * AFactor);
}
