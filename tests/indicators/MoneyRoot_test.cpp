#include "indicators/MoneyRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/XorShift.h"

namespace {

Currency FloatRoot(Currency V) {
  return V > Currency() ? Currency::FromFloat(std::sqrt(V.ToLongDouble())) : Currency();
}

// The whole-number root against the floating form the deviations stored
// before, at the places where the two could part: around perfect squares,
// next to the halves (n = r^2 + r and r^2 + r + 1), at the limit and beyond.
TEST(MoneyRoot, EqualsTheFloatingRoot) {
  struct TCase {
    const char* Name;
    int64_t Raw;
  };
  constexpr int64_t Limit = MoneyRootWholeLimit;
  const TCase cases[] = {
      {"zero", 0},
      {"negative", -40000},
      {"the smallest money", 1},
      {"a whole square", 4 * 10000},
      {"just below a whole square", 4 * 10000 - 1},
      {"a tenth of a yen squared", 1},
      {"the limit", Limit},
      {"just beyond the limit", Limit + 1},
      {"far beyond the limit", Limit * 1000},
  };
  for (const TCase& c : cases) {
    const Currency v = Currency::FromRaw(c.Raw);
    EXPECT_EQ(MoneyRoot(v), FloatRoot(v)) << c.Name;
  }
}

// Next to halves from the bottom to the top of the whole range, where the
// rounding turns: V x 10,000 within a few steps of r^2 + r.
TEST(MoneyRoot, EqualsTheFloatingRootNextToTheHalves) {
  // 16,777,215 and 16,777,216 around V x 10,000 = 2^48, where the exact
  // test starts.
  for (uint64_t r :
       {1ull, 7ull, 99ull, 12345ull, 1000000ull, 16777215ull, 16777216ull, 31622776ull, 400000000ull, 593000000ull}) {
    const auto centre = int64_t((r * r + r) / 10000);
    for (int64_t raw = std::max<int64_t>(centre - 3, 0); raw <= centre + 3; ++raw) {
      const Currency v = Currency::FromRaw(raw);
      ASSERT_EQ(MoneyRoot(v), FloatRoot(v)) << raw;
    }
  }
}

// Random variances of every size up to beyond the limit.
TEST(MoneyRoot, EqualsTheFloatingRootOnRandomValues) {
  TXorShift next;
  for (int i = 0; i < 200000; ++i) {
    const int bits = 1 + int(next() % 48);
    const auto raw = int64_t(next() >> (64 - bits));
    const Currency v = Currency::FromRaw(raw);
    ASSERT_EQ(MoneyRoot(v), FloatRoot(v)) << raw;
  }
}

}  // namespace
