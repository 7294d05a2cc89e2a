// The money forms the families share, against money's own arithmetic.

#include "indicators/oscillators/OscillatorMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "datastore/chartshared/IndicatorPrimitives.h"

namespace {

// Halving in shifts is money's quotient by 2 and its product with 0.5,
// ties to even, on both signs and at the ends of money's range.
TEST(HalvedTest, IsMoneysQuotientByTwoAndProductWithAHalf) {
  const int64_t magnitudes[] = {0, 1, 2, 3, 5, 10001, 15000, 12345677, 12345678, INT64_MAX - 1, INT64_MAX};
  for (const int64_t m : magnitudes)
    for (const Currency x : {Currency::FromRaw(m), Currency::FromRaw(-m)}) {
      EXPECT_EQ(Halved(x), MoneyQuot(x, Currency(2))) << x.Raw();
      EXPECT_EQ(Halved(x), x * Currency(0.5)) << x.Raw();
    }
  EXPECT_EQ(Halved(Currency::Min()), MoneyQuot(Currency::Min(), Currency(2)));
  EXPECT_EQ(Halved(Currency::Min()), Currency::Min() * Currency(0.5));
}

// The quotient with its 64-bit ways inline is money's division: on all four
// signs of dividend and divisor, at exact halves on an even and an odd
// quotient, just either side of a half, for the largest divisors, and where
// the scaled dividend leaves 64 bits, and where the quotient leaves money's
// range.
TEST(MoneyQuotTest, IsMoneysDivision) {
  const int64_t dividends[] = {
      0, 1, 5, 15, 25, 7, 9999, 10001, 123456789, 922337203685477, 922337203685478, INT64_MAX / 2, INT64_MAX};
  const int64_t divisors[] = {1, 2, 3, 4, 20000, 30000, 70000, 10000, 99999999, INT64_MAX / 3, INT64_MAX};
  for (const int64_t a : dividends)
    for (const int64_t b : divisors)
      for (const int64_t sa : {1, -1})
        for (const int64_t sb : {1, -1}) {
          const Currency x = Currency::FromRaw(sa * a), y = Currency::FromRaw(sb * b);
          bool thrown = false;
          Currency quotient;
          try {
            quotient = x / y;
          } catch (const std::overflow_error&) {
            thrown = true;
          }
          if (thrown)
            EXPECT_THROW(MoneyQuot(x, y), std::overflow_error) << x.Raw() << " / " << y.Raw();
          else
            EXPECT_EQ(MoneyQuot(x, y), quotient) << x.Raw() << " / " << y.Raw();
        }
}

// The square of money with its rounding written out is money's product,
// on both signs, rounding down and up (a square never ends on a half),
// where the product leaves 64 bits, and where it leaves money's range.
TEST(SquaredTest, IsMoneysProductOfAValueWithItself) {
  const int64_t magnitudes[] = {0, 1, 70, 71, 149, 151, 70711, 3037000499, 3037000500, 9999999999, 400000000000};
  for (const int64_t m : magnitudes)
    for (const Currency d : {Currency::FromRaw(m), Currency::FromRaw(-m)}) {
      bool thrown = false;
      Currency product;
      try {
        product = d * d;
      } catch (const std::overflow_error&) {
        thrown = true;
      }
      if (thrown)
        EXPECT_THROW(Squared(d), std::overflow_error) << m;
      else
        EXPECT_EQ(Squared(d), product) << m;
    }
}

// The read-out with its 64-bit way inline is the routine's quotient: on both
// signs, at exact halves (an even and an odd quotient), and where the
// numerator leaves 64 bits, both within money's range and beyond it.
TEST(Adj750Test, IsTheRoutinesQuotient) {
  const int bases[] = {-50, 0, 50};
  const int64_t levels[] = {0, 1, -3750000, 650000, -100000, 1000000000, INT64_MAX / 2, INT64_MIN / 2};
  const int64_t values[] = {0, 1, 3, 999999, 12345678, 100000000000, 3000000000000000, INT64_MAX / 4};
  for (const int base : bases)
    for (const int64_t l : levels)
      for (const int64_t v : values)
        for (const Currency value : {Currency::FromRaw(v), Currency::FromRaw(-v)}) {
          const Currency level = Currency::FromRaw(l);
          bool thrown = false;
          Currency expected;
          try {
            expected = CalcAdj750(base, level, value);
          } catch (const std::overflow_error&) {
            thrown = true;
          }
          if (thrown)
            EXPECT_THROW(Adj750(base, level, value), std::overflow_error) << base << ' ' << l << ' ' << v;
          else
            EXPECT_EQ(Adj750(base, level, value), expected) << base << ' ' << l << ' ' << v;
        }
  // Value x (750 - 375) / 750 = Value / 2 for raw 1 and 3: halves to 0 and 2.
  EXPECT_EQ(Adj750(0, Currency(-375), Currency::FromRaw(1)), Currency::FromRaw(0));
  EXPECT_EQ(Adj750(0, Currency(-375), Currency::FromRaw(3)), Currency::FromRaw(2));
}

// The up-down rate with its 64-bit way inline is the routine's: on both
// signs, at a zero base, at exact halves, and where the numerator leaves 64
// bits (the routine's own way then).
TEST(UpDownRateTest, IsTheRoutinesRate) {
  const int64_t raws[] = {0, 1, 3, 8, 10000, 12345678, 9223372036854, 92233720368547758, INT64_MAX / 2, INT64_MAX};
  for (const int64_t v : raws)
    for (const int64_t b : raws)
      for (const Currency value : {Currency::FromRaw(v), Currency::FromRaw(-v)})
        for (const Currency base : {Currency::FromRaw(b), Currency::FromRaw(-b)}) {
          bool thrown = false;
          Currency expected;
          try {
            expected = GetUpDownRate(value, base);
          } catch (const std::overflow_error&) {
            thrown = true;
          }
          if (thrown)
            EXPECT_THROW(UpDownRate(value, base), std::overflow_error) << v << ' ' << b;
          else
            EXPECT_EQ(UpDownRate(value, base), expected) << v << ' ' << b;
        }
  // A rise of 1 and 3 raw over a base of 200: half and one and a half raw
  // percent, to the even 0 and 2.
  EXPECT_EQ(UpDownRate(Currency::FromRaw(2000001), Currency(200)), Currency::FromRaw(0));
  EXPECT_EQ(UpDownRate(Currency::FromRaw(2000003), Currency(200)), Currency::FromRaw(2));
}

// An exponential step with its length's factor looked up once is the
// routine's step: lengths 0, in and beyond the factor table and -1; a
// previous value of 0 taking the seed; both signs; sums that leave 64 bits
// (the routine's wide way then) and results that leave money's range.
TEST(EmaOfTest, IsTheRoutinesStep) {
  const int lengths[] = {0, 1, 2, 9, 12, 25, 200, 1023, 1024, 5000, -1};
  const int64_t raws[] = {0, 1, 5000, 15000, 12345678, 92233720368547758, INT64_MAX / 3, INT64_MAX};
  for (const int n : lengths) {
    const TEmaOf ema(n);
    for (const int64_t x : raws)
      for (const int64_t prev : raws)
        for (const Currency cx : {Currency::FromRaw(x), Currency::FromRaw(-x)})
          for (const Currency cp : {Currency::FromRaw(prev), Currency::FromRaw(-prev)}) {
            const Currency seed = Currency::FromRaw(x / 2 + 7);
            bool thrown = false;
            Currency expected;
            try {
              expected = CalcEma(n, cx, seed, cp);
            } catch (const std::overflow_error&) {
              thrown = true;
            }
            if (thrown)
              EXPECT_THROW(ema(cx, seed, cp), std::overflow_error) << n << ' ' << x << ' ' << prev;
            else
              EXPECT_EQ(ema(cx, seed, cp), expected) << n << ' ' << x << ' ' << prev;
          }
  }
}

}  // namespace
