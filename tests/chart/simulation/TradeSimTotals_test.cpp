// Exit widths around a price and the trade cost, on their own and through
// the chart's current parameter set; the totals' reset.

#include "chart/simulation/TradeSimTotals.h"

#include <cstring>

#include "chart/ChartFixture.h"

namespace {

// Exit widths are tested first as plain functions of a threshold record, then through a chart that
// supplies its own parameter set, thresholds and code. The cases below choose between widths in
// percent of the price and fixed price widths, and between kinds that round to whole units and
// those that keep decimals. The remaining tests check that resetting the totals, alone or through
// the chart, leaves no old figure behind.
struct TWidthCase {
  const char* Name;
  bool KtRitu;
  uint8_t SijoKbn;
  TSimItem Sim;
  double Price;
  double Want;
};

}  // namespace

// With KtRitu the width is the price times the signal's percentage: 0.5 % of 1001 is 5.005, which
// kinds 1 and 4 round to 5 and kind 8 keeps. Without it the R fields give the width and the price
// plays no part, hence the price of 1. Widths from 100 up are rounded for kind 8 as well: 10 % of
// 1234 is 123.4 and becomes 123.
TEST(TradeSimTotals, ExitWidthsByKindUnitAndMagnitude) {
  TSimThRec th;
  // All values differ, so reading the field of another exit or side would give another width. The
  // price widths also fall into different size classes, each with its own rounding step.
  th.SimKt1k = Currency(0.5);
  th.SimKt2k = Currency(10);
  th.SimKt3k = Currency(2);
  th.SimKt1u = Currency(1);
  th.SimKt2u = Currency(3);
  th.SimKt3u = Currency(4);
  th.SimKt1Rk = Currency(12345.6);
  th.SimKt2Rk = Currency(1234.5);
  th.SimKt3Rk = Currency(123.4);
  th.SimKt1Ru = Currency(12.34);
  th.SimKt2Ru = Currency(1250);
  th.SimKt3Ru = Currency(150.5);
  const TWidthCase cases[] = {
      {"percent of a Japanese stock in whole units", true, 1, smKt1k, 1001, 5},
      {"percent of an index in whole units", true, 4, smKt1k, 1001, 5},
      {"percent elsewhere keeps its decimals", true, 8, smKt1k, 1001, 5.005},
      {"percent short target rounds to units from 100", true, 8, smKt2k, 1234, 123},
      {"percent short trailing", true, 8, smKt3k, 1000, 20},
      {"percent long stop", true, 8, smKt1u, 250, 2.5},
      {"percent long target", true, 8, smKt2u, 100, 3},
      {"percent long trailing (120.4 to units)", true, 8, smKt3u, 3010, 120},
      {"price width from 10,000 to hundreds", false, 8, smKt1k, 1, 12300},
      {"price width from 1,000 to tens", false, 8, smKt2k, 1, 1230},
      {"price width from 100 to units", false, 8, smKt3k, 1, 123},
      {"small price width kept", false, 8, smKt1u, 1, 12.34},
      {"half to even at tens (1,250 stays)", false, 8, smKt2u, 1, 1250},
      {"half to even at units (150.5 gives 150)", false, 8, smKt3u, 1, 150},
      {"small width in whole units", false, 1, smKt1u, 1, 12},
      {"other signal", true, 1, smRs1k, 1000, 0},
      {"wait-and-see exit", false, 8, smYsmk, 1000, 0},
  };
  for (const TWidthCase& c : cases)
    EXPECT_EQ(KtWidth(th, c.KtRitu, c.SijoKbn, c.Sim, Currency(c.Price)), Currency(c.Want)) << c.Name;
}

// From 10,000 the step is 100: 12350 is 123.5 steps and goes to the even 124, 12250 is 122.5 steps
// and goes to 122. The second argument asks for whole units below 100 too; without it 99.99 is
// left alone.
TEST(TradeSimTotals, RoundingStepsTieToEven) {
  EXPECT_EQ(RoundKtWidth(Currency(12350), false), Currency(12400));
  EXPECT_EQ(RoundKtWidth(Currency(12250), false), Currency(12200));
  EXPECT_EQ(RoundKtWidth(Currency(2.5), true), Currency(2));
  EXPECT_EQ(RoundKtWidth(Currency(3.5), true), Currency(4));
  EXPECT_EQ(RoundKtWidth(Currency(99.99), false), Currency(99.99));
  EXPECT_EQ(RoundKtWidth(Currency(99.5), true), Currency(100));
}

// A lowest close has to start high, or no real close would ever be below it. A start of 0 would
// stay the minimum for good.
TEST(TradeSimTotals, ResetPutsLowestClosesAtTheTop) {
  TSimTotals t;
  t.WinCnt = 3;
  t.HighClose[smRs1u] = Currency(5);
  t.Participants.Include(smRs1k);
  t.Reset();
  EXPECT_EQ(t.WinCnt, 0);
  EXPECT_EQ(t.HighClose[smRs1u], Currency());
  EXPECT_EQ(t.LowClose[smRs1k], Currency(2147483647));
  EXPECT_TRUE(t.Participants.IsEmpty());
}

TEST(TradeSimTotals, ResetLeavesNothingOfTheRecordBefore) {
  // Every byte of a used record set, then reset: the record equals a new
  // one with the lowest closes at the top, member for member and byte for
  // byte (a member Reset misses keeps the pattern).
  TSimTotals used;
  // The raw fill suits only a record of plain values: a member that owns memory would have its
  // pointer overwritten here.
  std::memset(static_cast<void*>(&used), 0x5a, sizeof(used));
  used.Reset();
  TSimTotals blank{};
  // The lowest closes are the one member whose reset value is not zero, so they are set by hand in
  // the blank record.
  blank.LowClose.fill(Currency(2147483647));
  EXPECT_EQ(std::memcmp(&used, &blank, sizeof(used)), 0);
}

class ChartTradeSimTest : public ChartTest {};

// The chart derives the rounding from its code: the four-digit code gets whole units, 5, and the
// code in letters keeps 5.005. Percentages and slippage come from the current parameter set.
TEST_F(ChartTradeSimTest, ChartReadsItsSetAndCode) {
  TChartA chart;
  chart.IniMode = 29;
  chart.GetParam().KtRitu = true;
  chart.GetParam().SpSlip = 3;
  // Starts from a new threshold record, so only the one set next is filled and smKt2u below has a
  // width of 0.
  chart.GetSimThs() = TSimThRec{};
  chart.GetSimThs().SimKt1k = Currency(0.5);
  chart.Code = QStringLiteral("7203");
  EXPECT_EQ(chart.GetKtWidth(smKt1k, Currency(1001)), Currency(5));
  chart.Code = QStringLiteral("AAPL");
  EXPECT_EQ(chart.GetKtWidth(smKt1k, Currency(1001)), Currency(5.005));
  EXPECT_EQ(chart.GetKtWidth(smKt2u, Currency(1001)), Currency());
  // The cost of 3 is taken off the amount, 10 - 3 = 7. With a cost of 0 the amount comes back
  // unchanged, its sign and decimals included.
  EXPECT_EQ(chart.SubSlip(Currency(10)), Currency(7));
  chart.GetParam().SpSlip = 0;
  EXPECT_EQ(chart.SubSlip(Currency(-2.5)), Currency(-2.5));
}

// The bar ranges say which part of the data each session covers and must outlive the clearing;
// only the figures gathered over them return to zero. The number of sessions and their order stay
// as well.
TEST_F(ChartTradeSimTest, ClearSimStatsZeroesTotalsAndSessionFiguresButKeepsTheBarRanges) {
  TChartA chart;
  chart.SimTotals.SigCnts[smRs1k] = 4;
  chart.SimTotals.RateSum[ssLong] = Currency(2.5);
  chart.SimTotals.MinAdvPct[ssShort] = Currency(-1.5);
  // The two numbers are the first and last bar of each session. Both sessions then get a figure,
  // so clearing only the first one would be noticed.
  chart.Sessions = {TSession{10, 19}, TSession{0, 9}};
  chart.Sessions[0].BuyCnt = 2;
  chart.Sessions[0].SellMinAdvPct = Currency(-0.5);
  chart.Sessions[1].DrawDown = Currency(-3);
  chart.ClearSimStats();
  EXPECT_EQ(chart.SimTotals.SigCnts[smRs1k], 0);
  EXPECT_EQ(chart.SimTotals.RateSum[ssLong], Currency());
  EXPECT_EQ(chart.GetSellMinRate(), Currency());
  EXPECT_EQ(chart.SimTotals.LowClose[smRs1k], Currency(2147483647)) << "the lowest closes start at the top";
  ASSERT_EQ(chart.Sessions.size(), 2u);
  EXPECT_EQ(chart.Sessions[0].BarFrom, 10);
  EXPECT_EQ(chart.Sessions[0].BarTo, 19);
  EXPECT_EQ(chart.Sessions[1].BarTo, 9);
  EXPECT_EQ(chart.Sessions[0].BuyCnt, 0);
  EXPECT_EQ(chart.Sessions[0].SellMinAdvPct, Currency());
  EXPECT_EQ(chart.Sessions[1].DrawDown, Currency());
}
