#include "indicators/ScaledMoney.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/XorShift.h"

namespace {

Currency FloatScaled(Currency V, double AFactor) { return Currency::FromFloat(V.ToLongDouble() * AFactor); }

// The whole product against the floating form, for the volume factors and
// at the places where the two could part: odd raw values (no binary
// fraction holds them), both sides of the 2^61 limit, negative values.
TEST(ScaledMoney, EqualsTheFloatingForm) {
  constexpr int64_t Limit = int64_t{1} << 61;
  const int64_t raws[] = {0,         1,         -1,        9999,          12345,         1000000007,
                          Limit - 1, -Limit + 1, Limit / 1000 - 1, Limit / 1000 + 1, 9223372036854775807 / 1000};
  for (double factor : {0.0, 1.0, 1000.0, 0.001, 0.000001, 3.0, 2147483648.0})
    for (int64_t raw : raws) {
      const Currency v = Currency::FromRaw(raw);
      if (std::abs(double(raw) * factor) >= 9e18) continue;  // beyond money either way
      EXPECT_EQ(ScaleMoney(v, factor), FloatScaled(v, factor)) << raw << " x " << factor;
    }
}

// Random volumes of every size up to the limit, by the two common factors.
TEST(ScaledMoney, EqualsTheFloatingFormOnRandomValues) {
  TXorShift rng;
  for (int i = 0; i < 200000; ++i) {
    const int bits = int(rng() % 61);
    const auto raw = int64_t(rng() & ((uint64_t{1} << bits) - 1));
    const Currency v = Currency::FromRaw(i % 2 ? raw : -raw);
    for (double factor : {1.0, 1000.0})
      if (std::abs(double(raw) * factor) < 9e18) ASSERT_EQ(ScaleMoney(v, factor), FloatScaled(v, factor)) << raw;
  }
}

}  // namespace
