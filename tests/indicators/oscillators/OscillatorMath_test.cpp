// The money forms the families share, against money's own arithmetic.

#include "indicators/oscillators/OscillatorMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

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

// The inline read-out is the shared routine's: prices and levels on both
// signs, exact halves of the divisor (ties to even, up and down), values
// whose products leave 64 bits (the routine's own way), and results that
// leave money's range (both throw).
TEST(Adj750Test, IsTheSharedReadOut) {
  const int bases[] = {0, 50, -50};
  const int64_t levels[] = {0, 1, 3750000, -3750000, 11250000, -11250000, 505000, 999999, -1234567, INT64_MAX / 2};
  const int64_t values[] = {0, 1, -1, 10000000, -10000000, 123456789, 1229782938247303, -1229782938247304, INT64_MAX};
  for (const int base : bases)
    for (const int64_t level : levels)
      for (const int64_t value : values) {
        const Currency l = Currency::FromRaw(level), v = Currency::FromRaw(value);
        bool thrown = false;
        Currency expected;
        try {
          expected = CalcAdj750(base, l, v);
        } catch (const std::overflow_error&) {
          thrown = true;
        }
        if (thrown)
          EXPECT_THROW(Adj750(base, l, v), std::overflow_error) << base << ' ' << level << ' ' << value;
        else
          EXPECT_EQ(Adj750(base, l, v), expected) << base << ' ' << level << ' ' << value;
      }
}

}  // namespace
