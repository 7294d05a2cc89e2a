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

// ScaleMoney with one factor for many values: whether the factor is whole
// is asked once, so a walk over the bars multiplies and checks the range.
class TMoneyScaler {
 public:
  explicit TMoneyScaler(double AFactor) : Factor_(AFactor) {
    if constexpr (std::numeric_limits<long double>::digits >= 64) {
      constexpr double wholeLimit = 2147483648.0;  // 2^31
      if (AFactor >= 0 && AFactor <= wholeLimit && AFactor == std::trunc(AFactor))
        Whole_ = static_cast<int64_t>(AFactor);
    }
  }
  Currency operator()(Currency V) const {
    int64_t p = 0;
    if (Whole_ >= 0 && !__builtin_mul_overflow(V.Raw(), Whole_, &p) && p < (int64_t{1} << 61) &&
        p > -(int64_t{1} << 61)) [[likely]]
      return Currency::FromRaw(p);
    return Currency::FromFloat(V.ToLongDouble() * Factor_);
  }

 private:
  double Factor_;
  int64_t Whole_ = -1;  // the factor as a whole number, -1 when it takes the floating form
};

inline Currency ScaleMoney(Currency V, double AFactor) { return TMoneyScaler(AFactor)(V); }
