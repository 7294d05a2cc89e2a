#include "platform/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "common/XorShift.h"

TEST(Currency, FloatingValuesRoundTiesToEven) {
  struct {
    double In;
    int64_t Raw;
  } cases[] = {{2.46, 24600}, {123.45678, 1234568}, {-123.45678, -1234568}, {0.00004, 0}};
  for (const auto& c : cases) EXPECT_EQ(Currency(c.In).Raw(), c.Raw) << c.In;
  // Exact halves of the last unit go to the even neighbour.
  EXPECT_EQ(Currency::DivRoundEven(5, 10), 0);
  EXPECT_EQ(Currency::DivRoundEven(15, 10), 2);
  EXPECT_EQ(Currency::DivRoundEven(25, 10), 2);
  EXPECT_EQ(Currency::DivRoundEven(-15, 10), -2);
  EXPECT_EQ(Currency::DivRoundEven(-25, 10), -2);
}

TEST(Currency, ProductsAndQuotientsRoundAtTheFourthDecimal) {
  EXPECT_EQ((Currency(1.5) * Currency(1.5)).Raw(), 22500);
  EXPECT_EQ((Currency(0.0001) * Currency(0.5)).Raw(), 0);  // 0.00005 -> even 0
  EXPECT_EQ((Currency(0.0003) * Currency(0.5)).Raw(), 2);  // 0.00015 -> even 0.0002
  EXPECT_EQ((Currency(1) / Currency(3)).Raw(), 3333);
  EXPECT_EQ((Currency(-2) / Currency(3)).Raw(), -6667);
  EXPECT_THROW(Currency(1) / Currency(0), std::domain_error);
  EXPECT_THROW(Currency(1e300), std::overflow_error);
}

TEST(Currency, LeavingTheRangeThrowsInsteadOfWrapping) {
  EXPECT_THROW(Currency::Max() + Currency::FromRaw(1), std::overflow_error);
  EXPECT_THROW(Currency::Min() - Currency::FromRaw(1), std::overflow_error);
  EXPECT_THROW(-Currency::Min(), std::overflow_error);
  EXPECT_THROW(Currency::Max() * 2, std::overflow_error);
  EXPECT_THROW(Currency(1000000000000000LL), std::overflow_error);
  EXPECT_THROW(Currency::FromFloat(std::nanl("")), std::overflow_error);
  Currency c = Currency::Max();
  EXPECT_THROW(c += Currency(1), std::overflow_error);
  EXPECT_EQ(c, Currency::Max());
  EXPECT_EQ((Currency(3) * 4).Raw(), 120000);
  EXPECT_EQ(Currency::FromFloat(0.00005L).Raw(), 0);
  EXPECT_EQ(Currency::FromFloat(-0.00015L).Raw(), -2);
}

namespace {

constexpr int64_t MaxRaw = std::numeric_limits<int64_t>::max();
constexpr int64_t MinRaw = std::numeric_limits<int64_t>::min();

// The 128-bit rounding every product and quotient must match, or nothing
// where it throws.
std::optional<int64_t> Wide(__int128 num, __int128 den) {
  try {
    return Currency::DivRoundEvenWide(num, den);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}
template <class F>
std::optional<int64_t> Got(F f) {
  try {
    return f();
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}
std::optional<int64_t> Product(int64_t a, int64_t b) {
  return Got([&] { return (Currency::FromRaw(a) * Currency::FromRaw(b)).Raw(); });
}
std::optional<int64_t> Quotient(int64_t a, int64_t b) {
  return Got([&] { return (Currency::FromRaw(a) / Currency::FromRaw(b)).Raw(); });
}
std::optional<int64_t> Rounded(__int128 num, __int128 den) {
  return Got([&] { return Currency::DivRoundEven(num, den); });
}

}  // namespace

// Products and quotients whose operands fit 64 bits take a 64-bit path; at its
// edges (the largest product or dividend that still fits, the first that does
// not, the extreme raw values, exact halves of either sign) they must give the
// 128-bit result to the bit, and throw where it throws.
TEST(Currency, ShortPathsRoundAsTheWidePath) {
  struct {
    const char* Name;
    int64_t A, B;
  } cases[] = {
      {"a half of the last unit goes to even zero", 1, 5000},
      {"a half of the last unit goes to even two", 3, 5000},
      {"a negative half goes to even zero", -1, 5000},
      {"a negative half goes to even minus two", 3, -5000},
      {"two negatives make a positive half", -3, -5000},
      {"just over a half rounds away from zero", -5001, 1},
      {"the largest square that fits", 3037000499, 3037000499},
      {"the first square that does not fit", 3037000500, 3037000500},
      {"the largest raw times one unit", MaxRaw, 1},
      {"the smallest raw times one unit", MinRaw, 1},
      {"the smallest raw times minus one unit", MinRaw, -1},
      {"the largest raw times minus one", MaxRaw, -10000},
      {"the smallest raw times minus one", MinRaw, -10000},
      {"the largest dividend that fits", 922337203685477, 7},
      {"the first dividend that does not fit", 922337203685478, 7},
      {"the most negative dividend that fits", -922337203685477, -3},
      {"the first negative dividend that does not fit", -922337203685478, 3},
      {"a dividend that fits by the smallest divisor", 922337203685477, 1},
      {"a dividend that fits by minus the smallest divisor", 922337203685477, -1},
      {"a dividend that does not fit by the smallest divisor", 922337203685478, 1},
      {"a divisor of the smallest raw", 922337203685477, MinRaw},
      {"a divisor of the largest raw", -922337203685477, MaxRaw},
      {"a quotient half goes to even zero", 1, 20000},
      {"a quotient half goes to even two", 3, 20000},
      {"a negative quotient half goes to even minus two", -3, 20000},
      {"a negative divisor's half goes to even minus two", 3, -20000},
      {"money's largest values", MaxRaw, MaxRaw},
      {"money's smallest values", MinRaw, MinRaw},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Product(c.A, c.B), Wide(static_cast<__int128>(c.A) * c.B, Currency::Scale));
    EXPECT_EQ(Quotient(c.A, c.B), Wide(static_cast<__int128>(c.A) * Currency::Scale, c.B));
    EXPECT_EQ(Rounded(c.A, c.B), Wide(c.A, c.B));
  }
  // The one 64-bit quotient that leaves 64 bits.
  EXPECT_THROW(Currency::DivRoundEven(MinRaw, -1), std::overflow_error);
  EXPECT_EQ(Currency::DivRoundEven(MinRaw, 1), MinRaw);
  EXPECT_EQ(Currency::DivRoundEven(MinRaw, 2), MinRaw / 2);
}

// The signed form for a divisor above 0 against the 128-bit rounding, for
// divisors from 1 to the largest: every dividend's edges (0, +-1, the extreme
// raw values) and, around the first few multiples of the divisor either
// side, the multiple itself, its neighbours and the halves and their
// neighbours (exact halves of both parities where the divisor is even).
TEST(Currency, PositiveDivisorFormRoundsAsTheWidePath) {
  const int64_t dens[] = {
      1, 2, 3, 4, 7, 10000, 20000, 20001, int64_t{1} << 31, int64_t{3} << 40, int64_t{1} << 62, MaxRaw - 1, MaxRaw};
  for (const int64_t den : dens) {
    std::vector<__int128> nums{0, 1, -1, MinRaw, MinRaw + 1, MaxRaw, MaxRaw - 1};
    for (int k = -3; k <= 3; ++k)
      for (const __int128 off : {__int128{0}, __int128{1}, __int128{-1}, __int128{den / 2}, __int128{den / 2 + 1},
                                 __int128{den / 2 - 1}, __int128{den / 2 + den % 2}})
        for (const __int128 n : {__int128{k} * den + off, __int128{k} * den - off}) nums.push_back(n);
    for (const __int128 n : nums) {
      if (n < MinRaw || n > MaxRaw) continue;
      ASSERT_EQ(Currency::DivRoundEvenPos(int64_t(n), den), Currency::DivRoundEvenWide(n, den))
          << int64_t(n) << " / " << den;
    }
  }
}

// Operands of every size from a seeded sequence, near halves included: the
// short paths agree with the wide one everywhere, not only at chosen edges.
TEST(Currency, ShortPathsAgreeOverSeededOperands) {
  TXorShift next;
  for (int i = 0; i < 50000; ++i) {
    // A random bit length for each operand, so small prices and values near
    // the range's edges both occur.
    const auto a = static_cast<int64_t>(next() >> (next() % 64));
    auto b = static_cast<int64_t>(next() >> (next() % 64));
    if (i % 4 == 0) b = (b % 20) * 5000;  // whole and half units: ties
    if (b == 0) b = 1;
    const int64_t sa = i % 3 == 0 ? -a : a, sb = i % 5 == 0 ? -b : b;
    ASSERT_EQ(Product(sa, sb), Wide(static_cast<__int128>(sa) * sb, Currency::Scale)) << sa << " * " << sb;
    ASSERT_EQ(Quotient(sa, sb), Wide(static_cast<__int128>(sa) * Currency::Scale, sb)) << sa << " / " << sb;
    ASSERT_EQ(Rounded(sa, sb), Wide(sa, sb)) << sa << " / " << sb;
  }
}

TEST(Currency, FloatRoundingMatchesNearbyint) {
  // The conversions round with rint; the reference is the nearbyint rounding
  // they always had: halves, near-halves, negatives and the range's ends.
  const long double ld[] = {0.0L,      -0.0L,     0.00005L,  0.00015L,   0.00025L,   -0.00005L,  -0.00015L,
                            -0.00025L, 1.23455L,  -1.23455L, 2.5e-5L,    7.49999e-5L, 123456789.12345L,
                            -98765.43215L,        4.5e14L,   -4.5e14L,   922337203685477.5807L,
                            -922337203685477.5808L, 922337203685477.58075L, 1e-30L, -1e-30L};
  for (long double v : ld) {
    const long double ref = std::nearbyint(v * 10000.0L);
    if (!std::isfinite(ref) || ref >= 9223372036854775808.0L || ref < -9223372036854775808.0L) {
      EXPECT_THROW(Currency::FromFloat(v), std::overflow_error) << double(v);
      continue;
    }
    EXPECT_EQ(Currency::FromFloat(v).Raw(), static_cast<int64_t>(ref)) << double(v);
  }
  const double d[] = {0.0, 0.00005, 0.00015, -0.00015, 0.00025, 1.23455, -1.23455, 123456.78905,
                      -0.5e-4, 9.2e14, -9.2e14, 1e-300, 0.1, 0.7};
  for (double v : d) EXPECT_EQ(Currency(v).Raw(), static_cast<int64_t>(std::nearbyint(v * 10000.0))) << v;
  // Seeded values, exact halves of the last unit among them.
  TXorShift rng;
  for (int i = 0; i < 20000; ++i) {
    const auto raw = static_cast<int64_t>(rng() % 2000000001) - 1000000000;
    const long double v = (static_cast<long double>(raw) + (i % 2 ? 0.5L : 0.3L)) / 10000.0L;
    EXPECT_EQ(Currency::FromFloat(v).Raw(), static_cast<int64_t>(std::nearbyint(v * 10000.0L))) << raw;
    const double dv = static_cast<double>(v);
    EXPECT_EQ(Currency(dv).Raw(), static_cast<int64_t>(std::nearbyint(dv * 10000.0))) << raw;
  }
}
