#include "indicators/WholeDivision.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "common/XorShift.h"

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
      {"the largest money by one", Big, 1},
      {"the smallest money by one", std::numeric_limits<int64_t>::min(), 1},
      {"the smallest money by 2", std::numeric_limits<int64_t>::min(), 2},
      {"the largest count with a reciprocal, a half above", 1024 * 7 + 512, 1024},
      {"the first count without one, a half", -(1025 * 8 + 512), 1025},
      {"a count of 999, just below a half", 999 * 5 + 499, 999},
      {"a count of 999, just above a half", -(999 * 5 + 500), 999},
  };
  for (const TCase& c : cases) {
    const Currency a = Currency::FromRaw(c.Raw);
    EXPECT_EQ(DivWhole(a, c.D), a / Currency(int(c.D))) << c.Name;
  }
}

// The counts of a period or window and beyond: every count to 1,100, and
// counts of every size up to the largest.
std::vector<int64_t> Counts() {
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  std::vector<int64_t> counts;
  for (int64_t d = 1; d <= 1100; ++d) counts.push_back(d);
  for (int64_t d :
       {int64_t{1} << 20, (int64_t{1} << 31) - 1, int64_t{1} << 31, int64_t{3} << 40, int64_t{1} << 62, Max - 1, Max})
    counts.push_back(d);
  return counts;
}

// The dividends where a rounding by count d could go wrong: money's limits,
// the multiples of the count and their neighbours, the halves and their
// neighbours, both signs, and random values of every size.
std::vector<int64_t> EdgeDividends(int64_t d, TXorShift& next) {
  constexpr int64_t Min = std::numeric_limits<int64_t>::min(), Max = std::numeric_limits<int64_t>::max();
  std::vector<int64_t> raws{0, 1, -1, Min, Min + 1, Max, Max - 1, d, -d, d / 2, -(d / 2), d - 1, -(d - 1)};
  for (int k = 0; k < 40; ++k) {
    // A random multiple of d (its size random too), then its neighbours
    // and its halves.
    const int64_t q = int64_t(next() >> (1 + next() % 63)) / d;
    const int64_t base = (k % 2 == 0 ? q : -q) * d;
    for (const int64_t step :
         {int64_t{0}, int64_t{1}, int64_t{-1}, d / 2, d / 2 + 1, d / 2 - 1, -(d / 2), -(d / 2) - 1, d / 2 + d % 2})
      if ((step >= 0 && base <= Max - step) || (step < 0 && base >= Min - step)) raws.push_back(base + step);
    raws.push_back(int64_t(next()));
    raws.push_back(int64_t(next() >> (next() % 64)));
  }
  return raws;
}

// Every count against the 128-bit rounding of money's wide form (a division
// of its own), over the edge dividends.
TEST(DivWhole, EqualsTheWideRoundingForEveryCountAndDividend) {
  TXorShift next;
  for (const int64_t d : Counts())
    for (const int64_t r : EdgeDividends(d, next))
      ASSERT_EQ(DivWhole(Currency::FromRaw(r), d).Raw(), Currency::DivRoundEvenWide(r, d)) << r << " / " << d;
}

// The division by a kept reciprocal, and by the table's, against the plain
// one, for the same counts and dividends; and its quotient and remainder of
// the magnitudes against the hardware's, up to the largest unsigned
// dividends.
TEST(DivWhole, ByAReciprocalEqualsThePlainDivision) {
  TXorShift next;
  for (const int64_t d : Counts()) {
    const TWholeDivisor div(d);
    for (const int64_t r : EdgeDividends(d, next)) {
      ASSERT_EQ(DivWhole(Currency::FromRaw(r), div), DivWhole(Currency::FromRaw(r), d)) << r << " / " << d;
      // The table's reciprocal up to its limit, the plain division beyond.
      ASSERT_EQ(DivWholeSmall(Currency::FromRaw(r), d), DivWhole(Currency::FromRaw(r), d)) << r << " / " << d;
      for (const uint64_t n : {uint64_t(r), ~uint64_t(r), uint64_t(r) | uint64_t{1} << 63}) {
        uint64_t rest = 0;
        ASSERT_EQ(div.Quot(n, rest), n / uint64_t(d)) << n << " / " << d;
        ASSERT_EQ(rest, n % uint64_t(d)) << n << " % " << d;
      }
    }
  }
  // A kept divisor takes the new reciprocal when its divisor changes.
  TKeptDivisor kept;
  EXPECT_EQ(DivWhole(Currency::FromRaw(7), kept.Of(2)).Raw(), 4);
  EXPECT_EQ(DivWhole(Currency::FromRaw(7), kept.Of(3)).Raw(), 2);
  EXPECT_EQ(DivWhole(Currency::FromRaw(-25), kept.Of(10)).Raw(), -2);
}

// The short signed quotient against money's 128-bit rounding, for both
// signs of both operands: ties at a half either way, remainders just off a
// half, the largest dividends and divisors, and random pairs of every size
// (the dividend -2^63 excepted, as the short form requires).
TEST(QuotRoundEven, EqualsMoneysRoundedQuotient) {
  constexpr int64_t Max = std::numeric_limits<int64_t>::max(), Min = std::numeric_limits<int64_t>::min();
  struct TCase {
    int64_t Num, Den;
  };
  std::vector<TCase> cases = {
      {0, 7},         {5, 2},         {7, 2},         {15, 10},           {25, 10},     {14, 4},        {10, 4},
      {499, 1000},    {500, 1000},    {501, 1000},    {1500, 1000},       {Max, 1},     {Max, 2},       {Max, Max},
      {Max, Max - 1}, {Max - 1, Max}, {Max / 2, Max}, {Max / 2 + 1, Max}, {Min + 1, 1}, {Min + 1, Max}, {Min + 1, Min},
      {Max, Min},     {1, Min},       {Max / 3, 3},   {20000, 3},         {10000, 3}};
  for (size_t k = 0, n = cases.size(); k < n; ++k)
    for (const int64_t sn : {1, -1})
      for (const int64_t sd : {1, -1})
        if ((sn > 0 || cases[k].Num != Min) && (sd > 0 || cases[k].Den != Min))
          cases.push_back({cases[k].Num * sn, cases[k].Den * sd});
  TXorShift next;
  for (int k = 0; k < 20000; ++k) {
    const int64_t num = int64_t(next() >> (next() % 64)), den = int64_t(next() >> (next() % 64));
    if (num != Min && den != 0) cases.push_back({num, den});
  }
  for (const TCase& c : cases)
    ASSERT_EQ(QuotRoundEven(c.Num, c.Den), Currency::DivRoundEvenWide(c.Num, c.Den)) << c.Num << " / " << c.Den;
}

}  // namespace
