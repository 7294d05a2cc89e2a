#include "indicators/barkinds/SessionProfit.h"

#include <gtest/gtest.h>

#include "IndicatorFixture.h"

TEST(SessionProfit, ClosedTradesAndRunningExtremes) {
  // Parent 1: bars 0..2 (a buy closed at bar 1); parent 2: bars 3..4 (a
  // sell closed at bar 4, the last priced bar).
  TIndicatorFixture f(
      {{100, 104, 98, 102}, {102, 106, 101, 105}, {105, 107, 103, 104}, {104, 108, 100, 101}, {101, 103, 99, 100}});
  f.C.LastIdx = 4;
  f.Datas[0].S().SimState = 1;  // long held
  TData& b1 = f.Datas[1];
  b1.S().SimSide = -1;
  b1.S().SimState = 2;  // turned short: not a settled bar, so only the buy side counts
  b1.S().SimBuyResult = Cur(5);
  b1.S().SimBuyGainPct = Cur(5);
  TData& b4 = f.Datas[4];
  b4.S().SimSide = 1;
  b4.S().SimSellResult = Cur(3);
  b4.S().SimSellGainPct = Cur(2.9);
  const TParentRange parents[] = {{-1, -1}, {0, 2}, {3, 4}};
  std::vector<TKjRieki> out;
  CalcSessionProfits(f.C, parents, false, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].BuyCnt, 1);
  EXPECT_EQ(out[1].BuyPct, Cur(5));
  EXPECT_EQ(out[1].BuyPS, Cur(5));
  EXPECT_EQ(out[1].TotalPS, Cur(5));
  // Bar 1 closes the buy: base 5, best 5 + (105 - 101), worst 5 + (105 - 106);
  // the lowest starts at 0.
  EXPECT_EQ(out[1].RunHi, Cur(9));
  EXPECT_EQ(out[1].RunLo, Cur(0));
  EXPECT_EQ(out[1].SellCnt, 0);
  EXPECT_EQ(out[2].SellCnt, 1);
  EXPECT_EQ(out[2].SellPS, Cur(3));
  EXPECT_EQ(out[2].TotalPS, Cur(3)) << "the last priced bar counts both sides";
  // Bar 4 closes the sell: base 3, best 3 + (103 - 100), worst 3 + (99 - 100).
  EXPECT_EQ(out[2].RunHi, Cur(6));
  EXPECT_EQ(out[2].RunLo, Cur(0));

  Currency buy = Cur(-1), sell = Cur(-1);
  ASSERT_TRUE(AverageSessionProfits(out, 2, buy, sell));
  // Weights 2 (newest) and 1: 10 / 3 x (2 x 0 + 1 x 5) and 10 / 3 x (2 x 2.9).
  EXPECT_EQ(buy, Cur(3.3333) * 5);
  EXPECT_EQ(sell, Cur(3.3333) * Cur(5.8));
  buy = Cur(-1);
  EXPECT_FALSE(AverageSessionProfits(out, 0, buy, sell)) << "no sessions asked";
  EXPECT_EQ(buy, Cur(-1));
}
