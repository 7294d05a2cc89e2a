// The simulation read-outs of the indicator panel worked out from a chart's
// figures.

#include "indicatorwindow/SimReadouts.h"

#include <gtest/gtest.h>

#include "chart/ChartA.h"
#include "components/numbers/NumberFormat.h"

namespace {

// Feeds figures into MakeSimReadouts and compares the read-outs, partly as rounded display text
// through Shown and partly as exact Currency values. Trades fills only the closed trade figures
// and the principal, leaving the other inputs at their defaults. The last test takes its input
// from a real chart through SimReadoutInputOf instead.
QString Shown(Currency v, const char* format) { return FormatFloat(QString::fromLatin1(format), v.ToDouble()); }

TSimReadoutInput Trades(int wins, Currency winMoney, int losses, Currency loseMoney, int principal) {
  TSimReadoutInput in;
  in.Wins = wins;
  // Loss money is passed as a negative amount, while the average loss comes out positive: -40000
  // over 4 trades reads 10,000.
  in.WinMoney = winMoney;
  in.Losses = losses;
  in.LoseMoney = loseMoney;
  in.Principal = principal;
  return in;
}

}  // namespace

TEST(SimReadoutsTest, WinRateAveragesAndRuinAsShown) {
  struct TCase {
    const char* Name;
    TSimReadoutInput In;
    const char* WinRate;
    const char* AverageLoss;
    const char* Ruin;
  } cases[] = {
      {"no closed trades", Trades(0, 0, 0, 0, 1000000), "0.0", "0", "0.00"},
      {"only losing trades", Trades(0, 0, 4, -40000, 1000000), "0.0", "10,000", "100.00"},
      {"only winning trades", Trades(5, 50000, 0, 0, 1000000), "100.0", "0", "1.00"},
      {"equal win and loss, 60 %, three losses to ruin", Trades(3, 3000, 2, -2000, 3000), "60.0", "1,000", "29.63"},
      {"a loss so small the power underflows", Trades(3, 3000000, 1, -1, 99999999), "75.0", "1", "0.00"},
  };
  for (const TCase& c : cases) {
    const TSimReadouts r = MakeSimReadouts(c.In);
    EXPECT_EQ(Shown(r.WinRate, "0.0"), QString::fromLatin1(c.WinRate)) << c.Name;
    EXPECT_EQ(Shown(r.AverageLoss, ",0"), QString::fromLatin1(c.AverageLoss)) << c.Name;
    EXPECT_EQ(Shown(r.Ruin, "0.00"), QString::fromLatin1(c.Ruin)) << c.Name;
  }
}

TEST(SimReadoutsTest, TotalsBalanceAndDrawdownOnThePrincipal) {
  TSimReadoutInput in;
  in.BuyRate = Currency(12.5);
  in.SellRate = Currency(-2.25);
  in.BuyDrawdown = Currency(-3.5);
  in.SellDrawdown = Currency(-7.25);
  in.Principal = 1000000;
  in.BuyMarks = 8;
  const TSimReadouts r = MakeSimReadouts(in);
  EXPECT_EQ(r.TotalRate, Currency(10.25));
  // The rates are percentages of the principal: 10.25 % of 1000000 is 102500 of gain, and -7.25 %
  // gives the drawdown of -72500.
  EXPECT_EQ(r.Balance, Currency(1102500));
  // The worse side is the drawdown.
  EXPECT_EQ(r.Drawdown, Currency(-7.25));
  EXPECT_EQ(r.DrawdownMoney, Currency(-72500));
  EXPECT_EQ(r.BuyMarks, Currency(8));
}

TEST(SimReadoutsTest, BoxSizesAndConversionLamps) {
  TSimReadoutInput in;
  in.RenkoSize = Currency(12.5);
  in.PFBoxSize = Currency(1500);
  in.KagiTurn = Currency();
  in.SijoKbn = 4;
  TSimReadouts r = MakeSimReadouts(in);
  EXPECT_EQ(r.RenkoText, QStringLiteral("１足の高さ[ 12.5 ]"));
  EXPECT_EQ(r.PFBoxText, QStringLiteral("１枠の高さ[ 1,500 ]"));
  EXPECT_EQ(r.KagiText, QStringLiteral("転換値幅[約 0 ]"));
  EXPECT_TRUE(r.EnDollar);
  EXPECT_FALSE(r.DollarEn);
  in.SijoKbn = 12;
  r = MakeSimReadouts(in);
  EXPECT_FALSE(r.EnDollar);
  EXPECT_TRUE(r.DollarEn);
}

TEST(SimReadoutsTest, AHugeRateReadsZeroRatherThanFailing) {
  TSimReadoutInput in;
  // The sum would pass the largest Currency value by 4. The total then falls back to zero, and so
  // the balance stays at the bare principal.
  in.BuyRate = Currency::Max() - Currency(1);
  in.SellRate = Currency(5);
  in.Principal = 99999999;
  const TSimReadouts r = MakeSimReadouts(in);
  EXPECT_EQ(r.TotalRate, Currency());
  EXPECT_EQ(r.Balance, Currency(99999999));
}

TEST(SimReadoutsTest, ALastBarOutsideTheRangeGivesTheKagiWidthOfPriceZero) {
  TChartA chart;
  const TSimReadoutInput in = SimReadoutInputOf(chart);
  // A chart without bars has no last price, so the width is the one the chart itself gives for
  // price zero.
  EXPECT_EQ(in.KagiTurn, chart.GetKagiTurn(Currency()));
  EXPECT_EQ(in.BuyMarks, 0);
}
