// The figures behind the zones: the run condition of the zone steps, bars
// per year by style (half-day bars two a day), annualising and strength.

#include "signals/SignalZones.h"

#include <gtest/gtest.h>

namespace {

// Set 1 blocks a calculation-only run while set 2 or automatic selection allows it. An optimiser
// run blocks the steps even for a shown chart, and a divergence pair overrides both refusals.
TEST(SignalZonesTest, RunCondition) {
  struct TCase {
    const char* Name;
    bool CalcOnly;
    int IniMode, ScrAuto;
    bool Optimiser, Divergence, Want;
  } const cases[] = {
      {"shown chart", false, 0, 0, false, false, true},
      {"calculation-only on set 1", true, 1, 0, false, false, false},
      {"calculation-only on set 2", true, 2, 0, false, false, true},
      {"calculation-only with automatic selection", true, 0, 3, false, false, true},
      {"optimiser run", false, 5, 0, true, false, false},
      {"optimiser run with a divergence pair", true, 0, 0, true, true, true},
      {"calculation-only with a divergence pair", true, 1, 0, false, true, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ZoneStepsRun(c.CalcOnly, c.IniMode, c.ScrAuto, c.Optimiser, c.Divergence), c.Want) << c.Name;
}

TEST(SignalZonesTest, BarsPerYearAnnualizeAndStrength) {
  EXPECT_EQ(BarsPerYear(chtDay, 0), Currency(246.2));
  EXPECT_EQ(BarsPerYear(chtWeek, 0), Currency(52.179));
  EXPECT_EQ(BarsPerYear(chtMon, 0), Currency(12));
  EXPECT_EQ(BarsPerYear(chtYear, 0), Currency());
  // 246.2 days x 72 bars of five minutes is 17726.4. A bar length of 0 gives 0 instead of
  // dividing, and half-day bars count two a day, 492.4.
  EXPECT_EQ(BarsPerYear(chtFun, 5), Currency(17726.4));
  EXPECT_EQ(BarsPerYear(chtFun, 0), Currency());
  EXPECT_EQ(BarsPerYear(chtFun, HalfDayMinutes), Currency(492.4));

  EXPECT_EQ(AnnualizeValue(Currency(246.2), 0, Currency(10)), Currency());
  // 246.2 / 4 x 10 = 615.5; the count of 0 above gives 0 because it is the divisor.
  EXPECT_EQ(AnnualizeValue(Currency(246.2), 4, Currency(10)), Currency(615.5));

  // The same 1000 is divided by 2000, 50, 10 and 2 from minute to monthly bars, and yearly bars
  // keep it whole.
  EXPECT_EQ(ZoneStrength(chtFun, Currency(1000)), Currency(0.5));
  EXPECT_EQ(ZoneStrength(chtDay, Currency(1000)), Currency(20));
  EXPECT_EQ(ZoneStrength(chtWeek, Currency(1000)), Currency(100));
  EXPECT_EQ(ZoneStrength(chtMon, Currency(1000)), Currency(500));
  EXPECT_EQ(ZoneStrength(chtYear, Currency(1000)), Currency(1000));
}

}  // namespace
