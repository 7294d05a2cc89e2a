// The chart's side of the indicator computation: the context a run hands
// the families, the range statistics in the chart's fields, and the helpers
// under the chart's names.

#include "ChartFixture.h"
#include "indicators/IndicatorHelpers.h"

namespace {

struct TFamilyState {
  int Bars = 0;
};

class ChartIndicatorsTest : public ChartTest {
 protected:
  // A calculation-only run over 300 daily bars showing the last 120.
  void Run(TChartA& chart) {
    Write("1301", chtDay, DailyRecs(300));
    chart.GetParam().ComboIndex = -1;
    chart.GetParam().ComboVal = 120;
    chart.ShowKabuka(QStringLiteral("1301"), true, true);
  }
};

}  // namespace

TEST_F(ChartIndicatorsTest, RunHandsItsRangeToTheContextAndCollectsStatistics) {
  TChartA chart(true);
  chart.IndicatorContext().Pass.State<TFamilyState>().Bars = 9;
  Run(chart);
  ASSERT_EQ(chart.SIndex, 180);
  TIndicatorContext& c = chart.IndicatorContext();
  EXPECT_EQ(c.Datas, &chart.Datas);
  EXPECT_EQ(c.Param, &chart.GetParam());
  EXPECT_EQ(c.SIndex, 180);
  EXPECT_EQ(c.EIndex, chart.EIndex);
  EXPECT_EQ(c.CalcStart, 0) << "412 bars of warm-up reach bar 0";
  EXPECT_EQ(c.LastIdx, 299);
  EXPECT_TRUE(c.CalcOnly);
  EXPECT_FALSE(c.Shown);
  EXPECT_EQ(c.Pass.State<TFamilyState>().Bars, 0) << "a run starts the families' state again";

  EXPECT_EQ(chart.LastIdx, 299);
  EXPECT_EQ(chart.PricedCnt, 120);
  EXPECT_EQ(chart.HiIdx, 299);
  EXPECT_EQ(chart.LoIdx, 180);
  EXPECT_EQ(chart.EdMin, Currency(280));
  EXPECT_EQ(chart.EdMax, Currency(399));
  EXPECT_EQ(chart.DspAveDk, Currency(240.5));  // volumes 181..300 thousand, stored / 1,000
  EXPECT_EQ(chart.DkScale, 1) << "largest volume above 100 thousand";
  EXPECT_EQ(chart.AveBody, Currency(1));
  // Every open equals the close before: no gap in either table.
  EXPECT_EQ(chart.GetCnt(0, 0), Currency(0));
  EXPECT_EQ(chart.GetCnt(1, 0), Currency(0));
}

TEST_F(ChartIndicatorsTest, HelpersUnderTheChartsNames) {
  TChartA chart(true);
  Run(chart);
  EXPECT_EQ(chart.AveValue(299, 0, 0), Currency(399));
  EXPECT_EQ(chart.AveValue(299, 0, 1), Currency(398));
  EXPECT_EQ(chart.AveSimple(3, 299, 2, 0), Currency(400));
  EXPECT_EQ(chart.GetWeightPrice(299), Currency(398.5));
  Currency h, r2, r1, s1, s2, l;
  EXPECT_EQ(chart.CalcPivot(Currency(110), Currency(90), Currency(100), h, r2, r1, s1, s2, l), Currency(100));
  EXPECT_EQ(chart.RootScale(Currency(80)), Currency(100));
  // An invalid price source on a calculation-only chart: logged once, with
  // the chart's code.
  EXPECT_EQ(chart.AveValue(299, 9, 0), Currency());
  EXPECT_EQ(chart.AveValue(299, 9, 0), Currency());
  const QStringList lines = LogLinesWith(QStringLiteral("AveDsp= 9"));
  EXPECT_EQ(lines.size(), 1) << lines.join("\n").toStdString();
}
