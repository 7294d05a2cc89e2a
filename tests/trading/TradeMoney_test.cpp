/*
 * Checks the money arithmetic of trades: rounding, unit prices, conversion to yen and the limits
 * of whole yen. Inputs and expected values are built from decimal text by one helper, so
 * comparisons are exact to the fourth decimal.
 */
#include "trading/TradeMoney.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One unit is 10000 raw, and the fraction is padded on the right: "12.34" gives 120000 + 3400.
// Text may have at most four decimals, since longer fractions are not cut. The sign is taken off
// first because "-0" would parse as 0 and "-0.5" would turn positive.
Currency C(const char* text) {
  // Exact decimal text to money, no float in between.
  const QString s = QString::fromLatin1(text);
  const bool neg = s.startsWith(u'-');
  const QStringList parts = s.mid(neg ? 1 : 0).split(u'.');
  int64_t raw = parts[0].toLongLong() * 10000;
  if (parts.size() > 1) raw += parts[1].leftJustified(4, u'0').toLongLong();
  return Currency::FromRaw(neg ? -raw : raw);
}

TEST(TradeMoney, HalvesRoundAwayFromZeroOnTheExactValue) {
  // 2.675 is exact in the money type; a binary float would hold less.
  EXPECT_EQ(RoundHalfAway(C("2.675"), 2), C("2.68"));
  EXPECT_EQ(RoundHalfAway(C("-2.675"), 2), C("-2.68"));
  // Rounding happens once, from the full value; going through 2.675 first would give 2.68.
  EXPECT_EQ(RoundHalfAway(C("2.6749"), 2), C("2.67"));
  EXPECT_EQ(RoundHalfAway(C("0.5"), 0), C("1"));
  EXPECT_EQ(RoundHalfAway(C("-0.5"), 0), C("-1"));
  EXPECT_EQ(RoundHalfAway(C("1.2345"), 4), C("1.2345"));
}

TEST(TradeMoney, UnitPriceFromAmountAndQuantity) {
  EXPECT_EQ(UnitPriceOf(C("123450"), 100), C("1234.5"));
  // 1000 / 3 = 333.3333 -> 333.33; 2 / 3 = 0.6667 -> 0.67.
  EXPECT_EQ(UnitPriceOf(C("1000"), 3), C("333.33"));
  EXPECT_EQ(UnitPriceOf(C("2"), 3), C("0.67"));
  // 1.005 over 1 is exactly half a cent: away from zero.
  EXPECT_EQ(UnitPriceOf(C("1.005"), 1), C("1.01"));
  // A zero quantity gives a zero price, not a division by zero.
  EXPECT_EQ(UnitPriceOf(C("1000"), 0), C("0"));
}

TEST(TradeMoney, ForeignValuesToYen) {
  // 18.5 x 12.34 = 228.29 exactly.
  EXPECT_EQ(YenUnitPrice(C("12.34"), C("18.5")), C("228.29"));
  // 18.5 x 12.345 = 228.3825 -> 228.38.
  EXPECT_EQ(YenUnitPrice(C("12.345"), C("18.5")), C("228.38"));
}

// Mode 0 cuts towards zero, 1 rounds halves away from zero and 2 raises a positive fraction. The
// table has no negative value for mode 2.
struct THasuCase {
  const char* Name;
  int Mode;
  const char* Local;
  int Yen;
};

// 1,234.56 x 18.5 = 22,839.36; 1,234.57 x 18.5 = 22,839.545.
const THasuCase kHasuCases[] = {
    {"TruncateDropsTheFraction", 0, "1234.56", 22839},      {"HalfUpKeepsBelowHalf", 1, "1234.56", 22839},
    {"UpRaisesAnyFraction", 2, "1234.56", 22840},           {"TruncateAboveHalf", 0, "1234.57", 22839},
    {"HalfUpRaisesAboveHalf", 1, "1234.57", 22840},         {"UpRaisesAboveHalf", 2, "1234.57", 22840},
    {"TruncateNegativeTowardsZero", 0, "-1234.57", -22839}, {"HalfUpNegativeAwayFromZero", 1, "-1234.57", -22840},
};

class HasuTable : public ::testing::TestWithParam<THasuCase> {};

TEST_P(HasuTable, ConvertsAtTheRate) {
  const THasuCase& c = GetParam();
  EXPECT_EQ(ToYen(c.Mode, C(c.Local), C("18.5")), c.Yen);
}

// Name becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, HasuTable, ::testing::ValuesIn(kHasuCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TradeMoney, YenOutside32BitsThrowsInsteadOfWrapping) {
  EXPECT_THROW(WholeYen(C("2147483648")), std::range_error);
  EXPECT_EQ(WholeYen(C("2147483647")), 2147483647);
  // 150,000,000,000 fits the money type but not 32 bits, so the check belongs to the yen result.
  // The next call overflows the money type itself and throws a different exception.
  EXPECT_THROW(ToYen(1, C("1000000000"), C("150")), std::range_error);
  EXPECT_THROW(AmountOf(999999999, Currency::Max()), std::overflow_error);
}

}  // namespace
