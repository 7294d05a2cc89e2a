#include "trading/MarginSim.h"

#include <gtest/gtest.h>

namespace {

TShokoReset LongHolding(int su, int rows) {
  TShokoReset r;
  r.KozaZan = 1000000;
  r.ShokoTa = 100;
  r.KaiRows = rows;
  r.Holdings = {{QChar(u'A'), su, Currency(1000), Currency(1000)}};
  return r;
}

TEST(MarginSim, AHoldingOfTenSplitsFourThreeThree) {
  TShokoSim s;
  s.Reset(LongHolding(10, 3));
  EXPECT_EQ(s.Rows[1].Suryo, 4);
  EXPECT_EQ(s.Rows[2].Suryo, 3);
  EXPECT_EQ(s.Rows[3].Suryo, 3);
  EXPECT_EQ(s.Rows[4].Suryo, 0);
  EXPECT_EQ(s.Rows[3].TateTa, Currency(1000));
  EXPECT_EQ(s.Rows[1].Cap, QStringLiteral("買い保有１"));
  EXPECT_EQ(s.Rows[3].Cap, QStringLiteral(" 〃 保有３"));
  EXPECT_EQ(s.Rows[4].Cap, QStringLiteral(" 〃 予定１"));
  EXPECT_EQ(s.Rows[7].Cap, QStringLiteral("売り保有１"));
  EXPECT_EQ(s.InitPrice, 1000);
  EXPECT_EQ(s.Rows[12].HyokaTa, 1000);
  EXPECT_EQ(s.BaseEquity, 1000000);
  EXPECT_EQ(s.Margin, 1000);  // 10 x 100
}

TEST(MarginSim, StopStrikesOutFreezesProfitAndDropsMargin) {
  TShokoSim s;
  s.Reset(LongHolding(10, 1));
  s.Rows[1].SonTa = Currency(900);
  s.Recalc(-100);  // 900: not below the stop yet
  EXPECT_FALSE(s.Rows[1].StrikeOut);
  EXPECT_EQ(s.Rows[1].Rieki, -1000);
  s.Recalc(-10);  // 890: stop hit
  EXPECT_TRUE(s.Rows[1].StrikeOut);
  EXPECT_EQ(s.Rows[1].Rieki, -1000);  // frozen at (900 - 1000) x 10
  EXPECT_EQ(s.Margin, 0);
  s.Recalc(-500);
  EXPECT_EQ(s.Profit, -1000);
  EXPECT_EQ(s.Surplus, 1000000 - 1000);
  // A target above: struck out at its price.
  s.Default();
  s.Rows[1].RikakuTa = Currency(1100);
  s.Recalc(200);
  EXPECT_TRUE(s.Rows[1].StrikeOut);
  EXPECT_EQ(s.Rows[1].Rieki, 1000);
}

TEST(MarginSim, LongAndShortMarginsNet) {
  TShokoReset r = LongHolding(10, 1);
  r.Holdings.push_back({QChar(u'D'), 10, Currency(1000), Currency(1000)});
  TShokoSim s;
  s.Reset(r);
  EXPECT_EQ(s.Rows[7].Suryo, 10);
  EXPECT_EQ(s.Margin, 0);
  s.Recalc(50);
  EXPECT_EQ(s.Profit, 0);  // +500 long, -500 short
  EXPECT_TRUE(s.HasRetRisk);
  EXPECT_EQ(s.RetRiskD, 0);
}

TEST(MarginSim, LimitSearchStopsByItsConditions) {
  // Downward: the surplus runs out. 1,000 x 100 units margin 10,000 and a
  // balance of 60,000: equity at price p is 60,000 + (p - 1000) x 100.
  TShokoReset r = LongHolding(100, 1);
  r.KozaZan = 60000;
  TShokoSim s;
  s.Reset(r);
  EXPECT_EQ(s.Search(false), TShokoSearchEnd::Stopped);
  EXPECT_EQ(s.Price(), 500);  // at 490 the surplus is -1,000
  EXPECT_GE(s.Surplus, 0);
  // Upward with a target at 1,200: the bound ends it.
  s.Rows[1].RikakuTa = Currency(1200);
  EXPECT_EQ(s.Search(true), TShokoSearchEnd::Stopped);
  EXPECT_EQ(s.Price(), 1200);
  // Nothing counts: the equity never changes, the first step is taken back.
  TShokoSim empty;
  TShokoReset none;
  none.LastClose = Currency(1500);
  empty.Reset(none);
  EXPECT_EQ(empty.Price(), 1500);
  EXPECT_EQ(empty.Search(true), TShokoSearchEnd::Stopped);
  EXPECT_EQ(empty.Price(), 1500);
}

TEST(MarginSim, LimitSearchWithoutAnEndRestoresTheStartPrice) {
  TShokoSim s;
  s.Reset(LongHolding(10, 1));
  s.Recalc(30);
  EXPECT_EQ(s.Search(true), TShokoSearchEnd::Exhausted);
  EXPECT_EQ(s.Price(), 1000);  // the initial price, where the search began
}

TEST(MarginSim, ResetRestoresTheGrid) {
  TShokoSim s;
  s.Reset(LongHolding(10, 2));
  s.Rows[5].Suryo = 7;
  s.Rows[2].Flag = false;
  s.Recalc(40);
  s.Reset(LongHolding(10, 2));
  EXPECT_EQ(s.Rows[5].Suryo, 0);
  EXPECT_TRUE(s.Rows[2].Flag);
  EXPECT_EQ(s.Rows[1].Suryo, 5);
  EXPECT_EQ(s.Price(), 1000);
  EXPECT_EQ(s.Rows[9].ShokoTa, 100);
}

}  // namespace
