/*
 * Checks arithmetic on Currency, a 64-bit count of ten-thousandths, together with the integer,
 * rounding and statistics helpers around it. The functions fall into groups by how they fail: some
 * return zero or a given default, others throw a range or domain error, and the tests pin down
 * which does which. Rounding differs too: the quotients take ties to even, while Round_ and
 * RoundCurrMode take them away from zero. Results are compared exactly in most places, so a change
 * in an intermediate rounding step shows up.
 */
#include "components/numbers/MoneyMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {
// The rounding absorbs the binary error of the parsed number, so "0.3333" becomes exactly 3333
// units.
Currency M(const char* text) {
  // Money literals by their decimal text, so the tables read as amounts.
  return Currency::FromRaw(static_cast<int64_t>(std::llround(std::stold(text) * 10000)));
}
}  // namespace

// The money quotient rounds as the 128-bit form of the money type, in 64
// bits where the scaled dividend fits and in 128 beyond; a quotient outside
// the money range gives the default. Extremes, signs and halves.
TEST(MoneyMath, MoneyQuotientRoundsAsTheWideForm) {
  const int64_t maxRaw = INT64_MAX, minRaw = INT64_MIN;
  const int64_t fits = INT64_MAX / Currency::Scale;  // the largest dividend scaled in 64 bits
  const int64_t raws[] = {0, 1, -1, 2, -2, 3, 5, -5, 9999, 10000, -10000, 15000, -25000, 123456789,
                          -987654321, fits, fits + 1, -fits, -fits - 1, maxRaw, minRaw, maxRaw - 1, minRaw + 1};
  // An arbitrary marker, so a fallback to the default can be told from a zero.
  const Currency dflt = Currency::FromRaw(777);
  for (const int64_t a : raws) {
    for (const int64_t b : raws) {
      if (b == 0) continue;
      // The product is formed in 128 bits, since beyond "fits" it would overflow 64.
      const __int128 num = static_cast<__int128>(a) * Currency::Scale;
      Currency wide = dflt;
      // When the wide division overflows, the expected value simply stays at the default.
      try {
        wide = Currency::FromRaw(Currency::DivRoundEvenWide(num, b));
      } catch (const std::overflow_error&) {
      }
      EXPECT_EQ(DivCurrDef(Currency::FromRaw(a), Currency::FromRaw(b), dflt), wide) << a << " / " << b;
    }
  }
}

TEST(MoneyMath, Divisions) {
  EXPECT_EQ(DivCurr(1, 3), M("0.3333"));
  EXPECT_EQ(DivCurr(2, 3), M("0.6667"));
  EXPECT_EQ(DivCurr(-2, 3), M("-0.6667"));
  EXPECT_EQ(DivCurr(5, 0), Currency());
  // The most negative int must survive the sign handling; its absolute value does not fit an int.
  EXPECT_EQ(DivCurr(INT_MIN, 1), Currency(INT_MIN));

  EXPECT_EQ(DivInt(7, 2), 3);
  // The quotient is cut towards zero, not down to -4.
  EXPECT_EQ(DivInt(-7, 2), -3);
  EXPECT_EQ(DivInt(5, 0), 0);
  // The true quotient is 2147483648, one more than an int can hold.
  EXPECT_THROW(DivInt(INT_MIN, -1), std::range_error);

  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A zero divisor gives 0.
  struct {
    const char *Num, *Den;
    int Expected;
  } rounds[] = {{"5", "2", 2},
                {"7", "2", 4},
                {"-5", "2", -2},
                {"-7", "2", -4},
                {"1", "0", 0},
                {"10", "0.3", 33},
                {"0.5", "1", 0},
                {"1.5", "1", 2},
                {"2147483647", "1", INT_MAX},
                {"-2147483648", "1", INT_MIN}};
  for (const auto& c : rounds) EXPECT_EQ(DivRound(M(c.Num), M(c.Den)), c.Expected) << c.Num << "/" << c.Den;
  // Quotients beyond 32 bits are a range error, not a wrapped number.
  EXPECT_THROW(DivRound(M("2147483647.5"), M("1")), std::range_error);  // 2147483648 after rounding
  EXPECT_THROW(DivRound(M("-2147483649"), M("1")), std::range_error);
  // Here the quotient of the raw values, 2 to the power 63, does not fit 64 bits either, so the
  // range has to be checked before the result is narrowed.
  EXPECT_THROW(DivRound(Currency::Min(), Currency::FromRaw(-1)), std::range_error);
  EXPECT_THROW(DivRound(M("1000000"), M("0.0001")), std::range_error);

  EXPECT_EQ(DivCurrDef(1, 0, 7), Currency(7));
  EXPECT_EQ(DivCurrDef(1, 0, 0), Currency());
  EXPECT_EQ(DivCurrDef(1, 8, 0), M("0.125"));
  EXPECT_EQ(DivCurrDef(2, 3, 0), M("0.6667"));
  EXPECT_EQ(DivCurrDef(1e30, 1e-30, 5), Currency(5));  // outside the money range: the default
  EXPECT_EQ(DivCurrDef(M("1"), M("3"), Currency()), M("0.3333"));
  // Twice the largest amount cannot be stored, so the default comes back.
  EXPECT_EQ(DivCurrDef(Currency::Max(), M("0.5"), Currency(9)), Currency(9));
  EXPECT_EQ(DivCurrDbl(1.0, 3), M("0.3333"));
  EXPECT_EQ(DivCurrDbl(1.0, 0), Currency());
  // DivCurrDbl has no default to return, so a quotient outside the money range gives zero.
  EXPECT_EQ(DivCurrDbl(1e300, 1), Currency());

  uint32_t q = 0, r = 0;
  DivModU(17, 5, q, r);
  EXPECT_EQ(q, 3u);
  EXPECT_EQ(r, 2u);
  // Unlike DivInt, which answers 0, a zero divisor throws here.
  EXPECT_THROW(DivModU(1, 0, q, r), std::domain_error);

  EXPECT_EQ(MsToMin(90000), 2);   // 1.5 -> 2
  EXPECT_EQ(MsToMin(150000), 2);  // 2.5 -> 2
  EXPECT_EQ(MsToMin(30000), 0);   // 0.5 -> 0
  EXPECT_EQ(MsToMin(89999), 1);
  // 4294967295 / 60000 is about 71582.8, which rounds up. Adding half a minute first in 32 bits
  // would wrap around at this value.
  EXPECT_EQ(MsToMin(UINT32_MAX), 71583);

  EXPECT_EQ(Sqrt_(4), 2);
  // A negative argument gives 0 rather than NaN.
  EXPECT_EQ(Sqrt_(-1), 0);
  EXPECT_EQ(Sqrt_(0), 0);
}

TEST(MoneyMath, ChoicesSwapsAndRanges) {
  int a = 5, b = 3;
  // The flag chooses the order: true puts the smaller value first, false the larger. A pair
  // already in order is left alone, as the second call shows.
  SwapInt(a, b, true);
  EXPECT_EQ((std::pair{a, b}), (std::pair{3, 5}));
  SwapInt(a, b, true);
  EXPECT_EQ((std::pair{a, b}), (std::pair{3, 5}));
  SwapInt(a, b, false);
  EXPECT_EQ((std::pair{a, b}), (std::pair{5, 3}));
  Currency x(2), y(1);
  SwapCurr(x, y, true);
  EXPECT_EQ((std::pair{x, y}), (std::pair{Currency(1), Currency(2)}));

  // With crossed bounds 5 is below 10, so the lower bound is returned before the upper one is
  // looked at.
  EXPECT_EQ(EnsureRangeCurr(5, 10, 1), Currency(10));  // Min tested first
  EXPECT_EQ(EnsureRangeCurr(0, 1, 10), Currency(1));
  EXPECT_EQ(EnsureRangeCurr(20, 1, 10), Currency(10));
  EXPECT_EQ(EnsureRangeCurr(5, 1, 10), Currency(5));

  EXPECT_EQ(IfThenVarInt(true, QVariant(2.5), 0), 2);  // ties to even
  EXPECT_EQ(IfThenVarInt(true, QVariant(3.5), 0), 4);
  EXPECT_EQ(IfThenVarInt(false, 0, QVariant(QStringLiteral("12"))), 12);
  // Text that is not a number converts to 0 without an error.
  EXPECT_EQ(IfThenVarInt(false, 0, QVariant(QStringLiteral("x"))), 0);
  EXPECT_THROW(IfThenVarInt(true, QVariant(1e10), 0), std::range_error);
  EXPECT_EQ(IfThenVarInt(true, QVariant::fromValue(M("2.5")), 0), 2);
  // Money held in a QVariant follows the same tie rule: -3.5 goes to the even -4.
  EXPECT_EQ(IfThenVarInt(false, 0, QVariant::fromValue(M("-3.5"))), -4);
  EXPECT_EQ(IfThenVarInt(true, QVariant::fromValue(M("1234.4999")), 0), 1234);
  EXPECT_EQ(IfThenVar(false, 1, QStringLiteral("b")).toString(), "b");
  Currency c(1);
  IncCurr(c, M("0.5"));
  DecCurr(c, M("0.25"));
  EXPECT_EQ(c, M("1.25"));
}

TEST(MoneyMath, RoundingRules) {
  // Halves move away from zero, and 2.125 is exact in binary, so it is a true tie. The field is
  // long double but the literals are doubles, so each keeps the binary error of its double.
  // Negative digits round left of the point: 7 to the nearest ten is 10 by that rule but 0 is not
  // expected by halves alone, see the last row.
  struct {
    long double X;
    int Digits;
    double Expected;
  } rounds[] = {{2.125, 2, 2.13},
                {-1.5, 0, -2},
                {0.5, 0, 1},
                {-0.5, 0, -1},
                // The binary value decides: the double 2.675 lies just below
                // 2.675 and 1.005 below 1.005, while 2.345 lies just above.
                {2.675, 2, 2.67},
                {1.005, 2, 1.0},
                {2.345, 2, 2.35},
                {123.456, 1, 123.5},
                {7, -1, 0}};
  for (const auto& c : rounds)
    EXPECT_DOUBLE_EQ(static_cast<double>(Round_(c.X, c.Digits)), c.Expected) << static_cast<double>(c.X);

  // The exponent runs opposite to the digits of Round_: 2 cuts to hundreds and -2 keeps two
  // decimals. Negative amounts are cut towards zero.
  EXPECT_DOUBLE_EQ(static_cast<double>(TruncToPow10(1234.5, 2)), 1200);
  EXPECT_DOUBLE_EQ(static_cast<double>(TruncToPow10(-1299, 2)), -1200);
  EXPECT_NEAR(static_cast<double>(TruncToPow10(1.2345, -2)), 1.23, 1e-12);

  // 0 truncates, 2 rounds up, 1 (and any other mode) rounds half away
  // from zero on the exact amount.
  struct {
    int Mode;
    const char* V;
    int Expected;
  } modes[] = {{0, "-2.7", -2},  {0, "2.7", 2},   {0, "2.9999", 2}, {2, "2.01", 3}, {2, "-2.7", -2}, {2, "2", 2},
               {2, "0.0001", 1}, {1, "2.44", 2},  {1, "2.45", 2},   {1, "2.46", 2}, {1, "2.5", 3},   {1, "3.45", 3},
               {1, "-2.46", -2}, {1, "-2.5", -3}, {1, "2.4999", 2}, {1, "3.5", 4},  {5, "2.5", 3},   {-1, "-0.5", -1}};
  // Mode 2 moves towards plus infinity, so -2.7 becomes -2 and 0.0001 becomes 1. In mode 1, 2.45
  // stays 2: rounding to 2.5 first and then again would wrongly give 3.
  for (const auto& c : modes) EXPECT_EQ(RoundCurrMode(c.Mode, M(c.V)), c.Expected) << c.Mode << " " << c.V;
  EXPECT_EQ(RoundCurrMode(1, M("2147483647.4999")), INT_MAX);
  EXPECT_THROW(RoundCurrMode(1, M("2147483647.5")), std::range_error);
  EXPECT_THROW(RoundCurrMode(0, M("-2147483649")), std::range_error);
  // A single ten-thousandth above INT_MAX is enough to push the rounded-up result out of range.
  EXPECT_THROW(RoundCurrMode(2, M("2147483647.0001")), std::range_error);
}

TEST(MoneyMath, StandardDeviationAndSlope) {
  const std::vector<Currency> classic{2, 4, 4, 4, 5, 5, 7, 9};
  // The mean is 5 and the squared differences add up to 32. Divided by all 8 values that is 4,
  // whose root is 2; dividing by 7 would give about 2.14.
  EXPECT_EQ(StdDevCurr(classic), Currency(2));
  EXPECT_EQ(StdDevCurr(std::vector<Currency>{1, 2, 2}), M("0.4714"));
  EXPECT_EQ(StdDevCurr(std::vector<Currency>{7}), Currency());
  // Each square is money: 0.0003 squared rounds to nothing.
  EXPECT_EQ(StdDevCurr(std::vector<Currency>{0, M("0.0006")}), Currency());
  EXPECT_THROW(StdDevCurr({}), std::domain_error);

  // Least-squares slope against the position in the list. For {0, 0, 1, 0} the positions average
  // 1.5, so the slope is 0.5 / 5 = 0.1. An empty list gives 0, whereas a single value, which has
  // no slope, throws.
  struct {
    std::vector<Currency> Values;
    const char* Slope;
  } slopes[] = {{{1, 2, 3}, "1"}, {{1, 1, 2}, "0.5"},
                {{3, 1}, "-2"},   {{0, 0, 1, 0}, "0.1"},
                {{0, 1, 0}, "0"}, {{1, 0, 0, 0, 0, 0, 0}, "-0.1071"},
                {{}, "0"}};
  for (const auto& c : slopes) EXPECT_EQ(RegSlopeCurr(c.Values), M(c.Slope)) << c.Slope;
  EXPECT_THROW(RegSlopeCurr(std::vector<Currency>{5}), std::domain_error);
  // Long series do not overflow the sums.
  std::vector<Currency> big(20000, Currency(900000000));
  // The sum of position times raw value is about 1.8e21, far beyond 64 bits. The last value drops,
  // so the slope is negative, and a wrapped sum could turn its sign.
  big.back() = Currency(-900000000);
  EXPECT_LT(RegSlopeCurr(big), Currency());
}

TEST(MoneyMath, Correlations) {
  EXPECT_EQ(CorrelDbl({1, 2, 3}, {2, 4, 6}), Currency(1));
  EXPECT_EQ(CorrelDbl({1, 2, 3}, {6, 4, 2}), Currency(-1));
  EXPECT_EQ(CorrelDbl({1, 2, 3, 4}, {1, 3, 2, 4}), M("0.8"));
  // Lists of different length, empty lists and a constant list have no correlation and give 0
  // instead of an error.
  EXPECT_EQ(CorrelDbl({1, 2}, {1, 2, 3}), Currency());
  EXPECT_EQ(CorrelDbl({}, {}), Currency());
  EXPECT_EQ(CorrelDbl({5, 5, 5}, {1, 2, 3}), Currency());

  const std::vector<Currency> a{1, 2}, b{2, 1};
  EXPECT_EQ(EwCorrelCurr(a, b, M("0.5")), Currency(-1));
  const std::vector<Currency> c{1, 3, 2, 5, 4};
  // A series against itself must give exactly 1, with no rounding loss left over.
  EXPECT_EQ(EwCorrelCurr(c, c, M("0.3")), Currency(1));
  EXPECT_EQ(EwCorrelCurr(std::vector<Currency>{1}, std::vector<Currency>{2}, M("0.5")), Currency());
  EXPECT_EQ(EwCorrelCurr(a, std::vector<Currency>{1}, M("0.5")), Currency());
}

TEST(MoneyMath, RiskOfRuin) {
  // The result is a percentage, so 100 means certain ruin. In the equal-stakes case further down,
  // the ratio is first rounded to 0.6667, which explains 44.4489 where the exact fraction would
  // give 44.4444.
  EXPECT_EQ(RiskOfRuin(200, 0, 100, 100), Currency(100));
  EXPECT_EQ(RiskOfRuin(200, 60, 0, 0), Currency());
  // Equal win and loss, p = 0.6, N = 2: (0.4 / 0.6 = 0.6667)^2 x 100.
  EXPECT_EQ(RiskOfRuin(200, 60, 100, 100), M("44.4489"));
  // With p = 0.4 the ratio 0.6 / 0.4 exceeds 1, and the result is held at 100.
  EXPECT_EQ(RiskOfRuin(200, 40, 100, 100), Currency(100));  // below break-even
  // Win twice the loss: the root of 0.6x^3 - x + 0.4 nearest on the 0.01
  // grid is 0.46; N = 3.
  EXPECT_EQ(RiskOfRuin(300, 60, 200, 100), M("9.7336"));
  // Three units at the root 0.46 give 0.46 cubed, 0.097336, or 9.7336 percent, the same as for
  // 300.
  EXPECT_EQ(RiskOfRuin(250, 60, 200, 100), M("9.7336"));  // 2.5 units round up to 3
  // An overflowing sum is an arithmetic failure: 0.
  EXPECT_EQ(RiskOfRuin(100, 60, Currency::Max(), 1), Currency());
}

TEST(MoneyMath, ClampAndExponentialAverage) {
  EXPECT_EQ(ClampCurr(Currency(4), Currency(-3), Currency(3)), Currency(3));
  EXPECT_EQ(ClampCurr(Currency(-3.5), Currency(-3), Currency(3)), Currency(-3));
  EXPECT_EQ(ClampCurr(Currency(1.25), Currency(-3), Currency(3)), Currency(1.25));
  EXPECT_EQ(ClampCurr(Currency(0), Currency(2), Currency(1)), Currency(2)) << "the low bound wins";
  // The first value seeds the average, so a list of one returns that value unchanged and an empty
  // list returns zero.
  const std::vector<Currency> v{Currency(1), Currency(2), Currency(3)};
  // 1, then 0.2 x 2 + 0.8 x 1 = 1.2, then 0.2 x 3 + 0.8 x 1.2 = 1.56.
  EXPECT_EQ(EmaCurr(v, Currency(0.2)), Currency(1.56));
  EXPECT_EQ(EmaCurr(std::span<const Currency>(v.data(), 1), Currency(0.2)), Currency(1));
  EXPECT_EQ(EmaCurr({}, Currency(0.2)), Currency());
}
