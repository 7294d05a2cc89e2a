// The bar model of a chart: the indicator reset of a run of bars, the count
// tables and the state tests.

#include "ChartFixture.h"

namespace {

using ChartBarsTest = ChartTest;

TEST_F(ChartBarsTest, ClearIdxResetsTheIndicatorBlockOfTheRunAlone) {
  TChartA chart;
  chart.Datas.assign(6, TData{});
  for (TData& b : chart.Datas) {
    b.Ed = Currency(100);
    b.X().Av1S = Currency(5);
    b.X().Sanyaku = {'T', 'T', 'F', '-', '-'};
    b.S().SimFlags[smAv1k] = true;
  }
  chart.ClearIdx(2, 4);
  for (int i = 0; i < 6; ++i) {
    const TData& b = chart.Datas[size_t(i)];
    const bool cleared = i >= 2 && i <= 4;
    EXPECT_EQ(b.X().Av1S, cleared ? Currency() : Currency(5)) << i;
    EXPECT_EQ(std::string(b.X().Sanyaku.data(), 5), cleared ? "-----" : "TTF--") << i;
    EXPECT_EQ(b.Ed, Currency(100)) << i;  // prices and flags stay
    EXPECT_TRUE(b.S().SimFlags[smAv1k]) << i;
  }
  chart.ClearIdx(4, 3);    // an empty run
  chart.ClearIdx(-5, 99);  // ends outside the bars are cut
  EXPECT_EQ(chart.Datas[0].X().Av1S, Currency());
}

TEST_F(ChartBarsTest, CountTablesCheckTheirIndexes) {
  TChartA chart;
  chart.CntTbl[1][9] = Currency(3);
  chart.TrendCntTbl[0][8] = Currency(4);
  EXPECT_EQ(chart.GetCnt(1, 9), Currency(3));
  EXPECT_EQ(chart.GetTrendCnt(0, 8), Currency(4));
  EXPECT_THROW(chart.GetCnt(2, 0), std::out_of_range);
  EXPECT_THROW(chart.GetCnt(0, 10), std::out_of_range);
  EXPECT_THROW(chart.GetTrendCnt(0, 9), std::out_of_range);
}

TEST_F(ChartBarsTest, StateTests) {
  TChartA chart;
  EXPECT_FALSE(chart.HasData());
  chart.Datas.assign(10, TData{});
  EXPECT_FALSE(chart.HasData());  // no priced bar
  chart.FCdsHigh = 9;
  EXPECT_TRUE(chart.HasData());
  chart.SIndex = 2;
  chart.EIndex = 6;
  EXPECT_TRUE(chart.InDspRange(2));
  EXPECT_TRUE(chart.InDspRange(6));
  EXPECT_FALSE(chart.InDspRange(7));
  EXPECT_TRUE(chart.CanDraw(false));
  EXPECT_FALSE(chart.CanDraw(true));  // not shown
  TChartA calc(true);
  calc.Datas = chart.Datas;
  calc.FCdsHigh = 9;
  calc.SIndex = 2;
  calc.EIndex = 6;
  EXPECT_FALSE(calc.CanDraw(true));
}

}  // namespace
