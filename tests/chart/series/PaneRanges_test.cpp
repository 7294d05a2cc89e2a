// The ranges of the lower panes and the comparison codes' read-out.

#include "ChartFixture.h"
#include "chart/series/PaneRange.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

namespace {

// Small charts are built by hand here, and the ranges that the fill gives the lower panes are read
// back from their axes. The helper class fills the chart's own fields with line series and custom
// axes; a test then calls SetPaneRanges and compares each axis's minimum and maximum with worked
// numbers. Two tests call SetPaneRange and TrackSeriesRange directly, and the last one covers the
// comparison values read at a bar and the axis scaled from them.
class TRangeChart : public TChartA {
 public:
  TRangeChart() : TChartA(false) { Loaded(); }
  // The values become y at x = 0, 1, 2 and so on. The caller puts the returned pointer into the
  // chart field that the range code reads.
  TChartSeries* Line(std::initializer_list<double> AYs) {
    TChartSeries* s = AddSeries<TFastLineSeries>();
    double x = 0;
    for (double y : AYs) s->AddXY(x++, y);
    return s;
  }
  // Selects the item in the current item set and registers a new axis for it; the test keeps the
  // same pointer to read the range afterwards.
  TChartAxis* PaneOf(TChtItem AItem) {
    GetItemSets().ChtIndexs.Include(AItem);
    return FAxis(AItem) = AddCustomAxis();
  }
};

std::pair<double, double> Range(const TChartAxis* A) { return {A->Minimum(), A->Maximum()}; }

class PaneRangeTest : public ChartTest {};

}  // namespace

TEST_F(PaneRangeTest, PaddedAndExactRanges) {
  TChart chart;
  TChartAxis* a = chart.AddCustomAxis();
  struct TCase {
    const char* Name;
    bool Padded;
    int Upper;
    double Low, High, Lower, Floor, Ceil;
    std::pair<double, double> Want;
  };
  const TCase cases[] = {
      {"15 % above and below", true, 1, 20, 80, 1, 0, 0, {11, 89}},
      {"five steps up, three down", true, 5, 20, 80, 3, 0, 0, {-7, 125}},
      {"flat positive: halved and doubled", true, 1, 4, 4, 1, 0, 0, {2, 8}},
      {"flat negative: the smaller bound is the minimum", true, 1, -4, -4, 1, 0, 0, {-8, -2}},
      {"thresholds widen before the margin", true, 1, 0.2, 0.9, 1, 0.1, 1.2, {-0.065, 1.365}},
      {"thresholds inside change nothing", true, 1, 20, 80, 1, 30, 70, {11, 89}},
      {"exact", false, 1, 0, 1100, 1, 0, 0, {0, 1100}},
  };
  for (const TCase& c : cases) {
    // Set again for each row, so that the false expected below can only come from this row's call.
    a->Automatic = true;
    SetPaneRange(a, c.Padded, c.Upper, Currency(c.Low), Currency(c.High), Currency(c.Lower), Currency(c.Floor),
                 Currency(c.Ceil));
    EXPECT_FALSE(a->Automatic) << c.Name;
    EXPECT_EQ(Range(a), c.Want) << c.Name;
  }
  // The axis still holds 0..1100 from the last row of the table, so that row has to stay last for
  // the next expectation to hold.
  a->Visible = false;
  SetPaneRange(a, false, 1, Currency(1), Currency(2));
  EXPECT_EQ(Range(a), std::make_pair(0.0, 1100.0)) << "a hidden axis keeps its range";
  // Without an axis the call just has to return; there is nothing to compare.
  SetPaneRange(nullptr, false, 1, Currency(1), Currency(2));
}

TEST_F(PaneRangeTest, TrackedSeries) {
  TChart chart;
  TChartSeries* s = chart.AddSeries<TFastLineSeries>();
  s->AddXY(0, -3);
  s->AddXY(1, -7.5);
  // The high starts at 0 and the low at a very large number, so both values lower the low to -7.5,
  // but neither -3 nor -7.5 can lift the high above its start.
  Currency hi, lo = Currency(2147483647);
  TrackSeriesRange(s, hi, lo);
  EXPECT_EQ(hi, Currency()) << "a high tracked from 0 still reaches 0";
  EXPECT_EQ(lo, Currency(-7.5));
  TrackSeriesRange(nullptr, hi, lo);
  EXPECT_EQ(lo, Currency(-7.5));
}

// Both bar series share one factor, taken from the tallest bar of the two: 25 / 100 x 0.8 = 0.2.
// So 100 becomes 20 and -50 becomes -10, which keeps their heights comparable. The margin is 15 %
// of the span of 50.
TEST_F(PaneRangeTest, OwnTradesSymmetricWithPositionsAtEightyPercent) {
  TRangeChart chart;
  TChartAxis* axis = chart.PaneOf(chiTrade);
  chart.Trades.push_back(TTrade{});
  chart.FLineSrTrade[1] = chart.Line({-3, 12});
  chart.FLineSrTrade[2] = chart.Line({0, 4});
  chart.FBarSrTrade[1] = chart.Line({100, 40});
  chart.FBarSrTrade[2] = chart.Line({-50, 0});
  chart.SetPaneRanges();
  EXPECT_EQ(Range(axis), std::make_pair(-32.5, 32.5)) << "-25..25 after the limits, padded by 7.5";
  EXPECT_EQ(chart.FBarSrTrade[1]->YValues.Values, std::vector<double>({20, 8})) << "25 / 100 x y x 0.8";
  EXPECT_EQ(chart.FBarSrTrade[2]->YValues.Values, std::vector<double>({-10, 0}));
}

TEST_F(PaneRangeTest, VolumePaneAndMarginLines) {
  TRangeChart chart;
  chart.HasDk = true;
  chart.GetItemSets().ChtIndexs.Include(chiDeki);
  // Count() before each add serves as x, which puts the three bars at 0, 1 and 2.
  for (double v : {400.0, 1000.0, 0.0}) chart.FBarSrDeki->AddXY(chart.FBarSrDeki->Count(), v);
  chart.FLineSrDeki[1] = chart.Line({500, 250});
  // The margin line is scaled by 0.95 x 1000 / 500 = 1.9, so 500 becomes 950 and 250 becomes 475.
  chart.MaxMargin = Currency(500);
  chart.SetPaneRanges();
  EXPECT_EQ(Range(chart.FAxisDeki), std::make_pair(0.0, 1100.0));
  EXPECT_EQ(chart.FLineSrDeki[1]->YValues.Values, std::vector<double>({950, 475}))
      << "the highest balance at 95 % of the highest volume bar";
  EXPECT_EQ(chart.FLineSrDeki[1]->CustomVertAxis(), chart.FAxisDeki);
  // With DekiSk the step is 15 % of 980, that is 147: 0.7 x 147 = 102.9 goes below and 147 above.
  chart.GetParam().DekiSk = true;
  chart.SetPaneRanges();
  EXPECT_EQ(Range(chart.FAxisDeki), std::make_pair(-102.9, 1127.0)) << "0..980, 0.7 steps below, one above";
}

// The same numbers as the threshold row of the first test, now taken from the chart's own
// threshold record: 0.1..1.2 spans 1.1, so 0.165 is added at each end.
TEST_F(PaneRangeTest, SenkouBandWidenedByItsThresholds) {
  TRangeChart chart;
  TChartAxis* axis = chart.PaneOf(chiSnkAB);
  chart.FLineSrSnkAB = chart.Line({0.2, 0.9, 0.5});
  chart.GetSimThs().SimSeAk = Currency(0.1);
  chart.GetSimThs().SimSeAu = Currency(1.2);
  chart.SetPaneRanges();
  EXPECT_EQ(Range(axis), std::make_pair(-0.065, 1.365));
}

TEST_F(PaneRangeTest, ComparisonReadOutAndAxes) {
  TRangeChart chart;
  chart.Datas.assign(3, TData{});
  for (int i = 0; i < 3; ++i) chart.Datas[size_t(i)].Ed = Currency(100 + i);
  // Slot 1 of ExDatas belongs to code number 2, which is why the read-outs below use index 2. Bars
  // 0 and 2 keep empty records.
  chart.Datas[1].ExDatas[1] = TExData{Currency(50), Currency(101), Currency(2), Currency(-3), Currency(2.02)};
  chart.FCdsHigh = 2;
  chart.SIndex = 0;
  chart.EIndex = 2;
  EXPECT_FALSE(chart.SetExCdValues(0, true)) << "no comparison close at bar 0";
  ASSERT_TRUE(chart.SetExCdValues(1, true));
  EXPECT_EQ(chart.ExCdIdx, 1);
  EXPECT_EQ(chart.ExCdEd[2], Currency(50));
  EXPECT_EQ(chart.ExCdRatio[2], Currency(2.02));
  EXPECT_EQ(chart.ExCdBaseEd, Currency(101));
  EXPECT_EQ(chart.GetExCdValue(1, 2, 3), Currency(-3));
  // A word of -1 stands for the one chosen in ExCdD, here 4, the fifth value of the record.
  chart.GetParam().ExCdD = 4;
  EXPECT_EQ(chart.GetExCdValue(1, 2, -1), Currency(2.02)) << "the setting's word";
  EXPECT_EQ(chart.GetExCdValue(1, 6, 0), Currency());
  EXPECT_EQ(chart.GetExCdValue(7, 2, 0), Currency());

  // The comparison axis meets the price axis at the read-out bar.
  chart.SetExCd(2, QStringLiteral("1301"));
  chart.GetItemSets().ChtIndexs.Include(chiExCd2);
  chart.FAxisExCd[2] = chart.AddCustomAxis();
  // The scaling uses the read-out of bar 1 left by SetExCdValues above: 90.9 and 111.1 are 0.9 and
  // 1.1 times the base close 101, and the same ratios of the comparison close 50 give 45..55.
  chart.LeftAxis()->SetMinMax(90.9, 111.1);
  chart.GetParam().ExCdD = 0;
  chart.ScaleExCdAxes();
  EXPECT_EQ(Range(chart.FAxisExCd[2]), std::make_pair(45.0, 55.0));
  EXPECT_FALSE(chart.FAxisExCd[2]->Automatic);
}
