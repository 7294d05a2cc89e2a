#include "indicators/WholeDivision.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The 64-bit division against money's own division by the same whole number.
TEST(DivWhole, EqualsMoneysOwnDivision) {
  struct TCase {
    const char* Name;
    int64_t Raw;
    int64_t D;
  };
  constexpr int64_t Big = std::numeric_limits<int64_t>::max();
  const TCase cases[] = {
      {"exact", 300000, 3},
      {"a third rounds down", 10000, 3},
      {"two thirds round up", 20000, 3},
      {"a half to the even neighbour below", 5, 2},
      {"a half to the even neighbour above", 7, 2},
      {"a negative half to the even neighbour", -5, 2},
      {"a negative half to the even neighbour above", -7, 2},
      {"a negative two thirds", -20000, 3},
      {"quarter ties", 6, 4},
      {"a sum of 25 closes", 27123457, 25},
      {"one", -123456789, 1},
      {"the largest money by 2", Big, 2},
      {"the smallest money by 3", std::numeric_limits<int64_t>::min(), 3},
      {"the largest money by a large count", Big, 401},
  };
  for (const TCase& c : cases) {
    const Currency a = Currency::FromRaw(c.Raw);
    EXPECT_EQ(DivWhole(a, c.D), a / Currency(int(c.D))) << c.Name;
  }
}

}  // namespace
