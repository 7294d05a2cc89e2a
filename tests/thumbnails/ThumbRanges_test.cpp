// The axis ranges of the thumbnail indicator pass: the price axis with its
// Fibonacci widening, margin and trend-label room, and the lower panes.

#include "thumbnails/ThumbRanges.h"

#include "ThumbFixture.h"
#include "datastore/chartshared/ChartPens.h"
#include "thumbnails/ThumbPass.h"

namespace {

// Fibonacci levels: i is the level number -3..11.
void SetFibo(TChartParam& p, int i, const char* caption, double pct) {
  // Caption and percentage go together: a level with an empty caption is off, whatever its
  // percentage.
  p.FiboS[size_t(FiboLevel(i))] = QString::fromUtf8(caption);
  p.Fibo[size_t(FiboLevel(i))] = Currency(pct);
}

class ThumbRangesTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    // The pen of a level is 313 plus its number, so levels -3 to 11 use 310 to 324. With all of
    // them solid, a level is off only when a test clears its pen or caption.
    for (int i = 310; i <= 324; ++i) LinePens[size_t(i)].Style = psSolid;
    for (size_t k = 0; k < P.FiboS.size(); ++k) P.FiboS[k].clear();
  }
  TChartParam P;
};

// A level's price is 100 plus its percentage of the span of 100: 161.8 gives 261.8 and -23.6 gives
// 76.4. In the last case 110 gives 210, which is below the 250 already reached, so the high stays.
TEST_F(ThumbRangesTest, FibonacciLevelsWidenThePriceRange) {
  const struct {
    const char* Name;
    int Level;
    const char* Caption;
    double Pct;
    int ClearPen;  // a level whose line pen is clear, or 0
    double Hi, Lo;
  } cases[] = {
      {"AboveTheTopRaisesIt", 4, "161.8", 161.8, 0, 261.8, 100},
      {"BelowTheBottomLowersIt", -1, "-23.6", -23.6, 0, 200, 76.4},
      {"InsideTheRangeChangesNothing", 2, "61.8", 61.8, 0, 200, 100},
      {"WithoutACaptionTheLevelIsOff", 4, "", 161.8, 0, 200, 100},
      {"WithAClearPenTheLevelIsOff", 4, "161.8", 161.8, 313 + 4, 200, 100},
      {"NeverNarrows", 5, "110", 110, 0, 250, 100},
  };
  for (const auto& c : cases) {
    TChartParam p;
    SetFibo(p, c.Level, c.Caption, c.Pct);
    if (c.ClearPen) LinePens[size_t(c.ClearPen)].Style = psClear;
    // Bars from 100 to 200; the last case's overlays already reach 250.
    Currency hi(c.Pct == 110 ? 250 : 200), lo(100);
    ThumbFiboWiden(p, Currency(100), Currency(100), hi, lo);
    EXPECT_EQ(hi, Currency(c.Hi)) << c.Name;
    EXPECT_EQ(lo, Currency(c.Lo)) << c.Name;
    // LinePens outlives the case, so the pen is made solid again for the cases after it.
    if (c.ClearPen) LinePens[size_t(c.ClearPen)].Style = psSolid;
  }
}

TEST_F(ThumbRangesTest, PriceAxisMarginTrendRoomAndNoNegativeEnd) {
  const struct {
    const char* Name;
    double Hi, Lo;
    bool Trend;
    int TextH, AxisPx;
    double Bottom, Top;
  } cases[] = {
      {"FivePercentEachSide", 200, 100, false, 10, 110, 95, 205},
      // 2 x 10 + 2 pixels of 110: 0.2 of the span more on each side.
      {"RoomForTheTrendLabels", 200, 100, true, 10, 110, 75, 225},
      {"NoAxisLengthNoRoom", 200, 100, true, 10, 0, 95, 205},
      {"ANegativeBottomBecomesZero", 10, 1, true, 10, 22, 0, 19.45},
  };
  for (const auto& c : cases) {
    const TThumbPriceRange r = ThumbPriceAxisRange(Currency(c.Hi), Currency(c.Lo), c.Trend, c.TextH, c.AxisPx);
    EXPECT_EQ(r.Bottom, Currency(c.Bottom)) << c.Name;
    EXPECT_EQ(r.Top, Currency(c.Top)) << c.Name;
  }
}

// Gives the chart three bars at 150, of which row 1 reaches up to 200 and row 2 down to 100.
// SetRanges is called directly, so the indices of the highest and lowest bar are set by hand and
// must match those rows.
class ThumbChartRangesTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
    C.FDatas.assign(3, TDataRowB{});
    for (int i = 0; i < 3; ++i) {
      TDataRowB& r = C.FDatas[size_t(i)];
      r.Ed = Currency(150);
      r.Hi = Currency(150 + 50 * (i == 1));
      r.Lo = Currency(150 - 50 * (i == 2));
    }
    C.FStartIndex = 0;
    C.FLastIndex = 2;
    C.FHiIndex = 1;
    C.FLoIndex = 2;
  }
  TChartB C;
  TThumbPassIn In;
};

TEST_F(ThumbChartRangesTest, PriceAxisFromTheBarsTheOverlaysAndTheLevels) {
  C.FSrLinesA[0]->AddXY(1, 230);  // an average above every bar widens it
  C.FSrItems[50]->AddXY(1, 20);   // a -3 sigma line does not
  C.FSrItems[101]->AddXY(1, 10);  // nor does a lower-pane line
  C.SetRanges(In);
  // The span is now 100 to 230, and 5 % of 130 is 6.5.
  EXPECT_DOUBLE_EQ(C.RightAxis()->Maximum(), 230 + 6.5);
  EXPECT_DOUBLE_EQ(C.RightAxis()->Minimum(), 100 - 6.5);
  EXPECT_FALSE(C.RightAxis()->Automatic);

  In.Items.Include(chiFibo);
  SetFibo(In.Param, 4, "161.8", 161.8);
  C.SetRanges(In);
  // The level is measured on the bars alone, 100 to 200, and not on the range the average widened:
  // 100 + 161.8 = 261.8. The margin is then 5 % of 161.8.
  EXPECT_DOUBLE_EQ(C.RightAxis()->Maximum(), 261.8 + 8.09);
}

// The volume item alone does not shorten the price pane; the rows must have volume too.
TEST_F(ThumbChartRangesTest, ThePricePaneEndsAboveTheVolume) {
  In.Items.Include(chiDeki);
  C.SetRanges(In);
  EXPECT_EQ(C.RightAxis()->EndPosition, 100) << "no volume";
  C.FHasDk = true;
  C.SetRanges(In);
  EXPECT_EQ(C.RightAxis()->EndPosition, 82);
}

// A pane runs from the lowest to the highest point of its own series, with a tenth of that span
// added at each end. For MACD the points 6, 1 and -4 give -4 to 6, so the axis runs from -5 to 7.
TEST_F(ThumbChartRangesTest, LowerPanesTakeTheRangeOfTheirSeries) {
  const struct {
    const char* Name;
    std::vector<TChtItem> Items;
    TChartAxis* TChartB::*Axis;
    double Min, Max;  // of the points below; equal: the axis keeps its range
  } cases[] = {
      {"MacdLinesAndHistogram", {chiMACD}, &TChartB::FAxMACD, -4, 6},
      {"AverageBandsShareOnePane", {chiAv2B}, &TChartB::FAxAvB, -2, 8},
      {"ObvTakesItsLineAndSecondAverage", {chiObv2}, &TChartB::FAxObv, 10, 90},
      {"ComparisonBarsNeedTheComparison", {chiExCdK}, &TChartB::FAxExCdK, 0, 0},
      {"ComparisonBars", {chiExCd, chiExCdK}, &TChartB::FAxExCdK, -1, 3},
      {"ElderBars", {chiEld}, &TChartB::FAxEld, -7, 5},
      {"AnItemOffLeavesItsPane", {}, &TChartB::FAxMACD, 0, 0},
  };
  for (const auto& c : cases) {
    // The same points are added again for each case, so the series have to start empty.
    for (int i = 0; i < C.SeriesCount(); ++i) C.Series(i)->Clear();
    C.FSrItems[58]->AddXY(1, 6);
    C.FSrItems[59]->AddXY(1, 1);
    C.FSrBars[3]->AddXY(1, -4);
    C.FSrLinesA[3]->AddXY(1, 8);
    C.FSrLinesA[5]->AddXY(1, -2);
    C.FSrItems[101]->AddXY(1, 10);
    C.FSrItems[102]->AddXY(1, 500);  // the first average is not in the range
    C.FSrItems[103]->AddXY(1, 90);
    C.FSrBars[0]->AddXY(1, 3);
    C.FSrBars[1]->AddXY(1, -1);
    C.FSrBars[4]->AddXY(1, 5);
    C.FSrBars[5]->AddXY(1, -7);
    TChartAxis* axis = C.*c.Axis;
    // A range that none of the cases would produce, so an axis left alone can be told from one
    // that was set.
    axis->SetMinMax(-10, 110);
    TThumbPassIn in;
    for (TChtItem item : c.Items) in.Items.Include(item);
    C.SetRanges(in);
    if (c.Min == c.Max) {
      EXPECT_EQ(axis->Minimum(), -10) << c.Name;
      EXPECT_EQ(axis->Maximum(), 110) << c.Name;
      continue;
    }
    const double m = (c.Max - c.Min) / 10;
    EXPECT_NEAR(axis->Minimum(), c.Min - m, 1e-9) << c.Name;
    EXPECT_NEAR(axis->Maximum(), c.Max + m, 1e-9) << c.Name;
  }
}

// The item is on, but without points there is no minimum or maximum to take.
TEST_F(ThumbChartRangesTest, APaneWithoutPointsKeepsItsRange) {
  In.Items.Include(chiKAMAS);
  C.FAxKAMAS->SetMinMax(-5, 5);
  C.SetRanges(In);
  EXPECT_EQ(C.FAxKAMAS->Minimum(), -5);
  EXPECT_EQ(C.FAxKAMAS->Maximum(), 5);
}

}  // namespace
