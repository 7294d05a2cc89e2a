// The chart's side of the indicator computation: the context a run hands
// the families, the range statistics in the chart's fields, and the helpers
// under the chart's names.

#include <algorithm>
#include <cmath>

#include "ChartFixture.h"
#include "common/XorShift.h"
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

namespace {

// A textbook exponential average of N over X (alpha 2 / (N + 1), seeded
// with the first value).
std::vector<double> TextbookEma(const std::vector<double>& x, int n) {
  const double a = 2.0 / (n + 1);
  std::vector<double> e(x.size());
  for (size_t i = 0; i < x.size(); ++i) e[i] = i == 0 ? x[0] : e[i - 1] + a * (x[i] - e[i - 1]);
  return e;
}

}  // namespace

// With the settings as they come, the fourth average's legend names a TEMA
// of 14 days and the line is one; set to EMA, legend and line are an EMA.
TEST_F(ChartIndicatorsTest, TheFourthAverageIsWhatItsLegendNames) {
  std::vector<TPriceRec> recs = DailyRecs(300);
  std::vector<double> closes;
  TXorShift next;
  double c = 1000;
  for (TPriceRec& r : recs) {
    c += double(int(next() % 41) - 20);
    r.Ed = r.Ch = Currency(c);
    r.St = r.Ed;
    r.Hi = r.Ed + Currency(5);
    r.Lo = r.Ed - Currency(5);
    closes.push_back(c);
  }
  Write("1301", chtDay, recs);
  const std::vector<double> e1 = TextbookEma(closes, 14), e2 = TextbookEma(e1, 14), e3 = TextbookEma(e2, 14);
  const struct {
    const char* Name;
    int Kind;  // Ave4D; the store's default is 2
    QString Legend;
  } cases[] = {
      {"the settings as they come", -1, QStringLiteral("TEMA 14日")},
      {"EMA chosen", 0, QStringLiteral("EMA 14日")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TChartA chart(true);
    if (k.Kind >= 0) chart.GetParam().Ave4D = k.Kind;
    chart.ShowKabuka(QStringLiteral("1301"), true, true);
    ASSERT_EQ(chart.Datas.size(), closes.size());
    QString legend;
    chart.GetAv4LineName(true, true, legend);
    EXPECT_EQ(legend, k.Legend);
    // The seeds have faded long before bar 150; what is left is the money
    // steps' rounding, far below the EMA's lag behind the TEMA here.
    double gap = 0;
    for (size_t i = 150; i < closes.size(); ++i) {
      const double tema = 3 * e1[i] - 3 * e2[i] + e3[i];
      const double want = k.Kind == 0 ? e1[i] : tema;
      ASSERT_NEAR(chart.Datas[i].X().Av4B.ToDouble(), want, 0.05) << "bar " << i;
      gap = std::max(gap, std::abs(tema - e1[i]));
    }
    EXPECT_GT(gap, 5.0);
  }
}
