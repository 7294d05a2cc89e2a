// The trend points and gaps of a thumbnail chart.

#include <vector>

#include "ThumbFixture.h"
#include "ThumbPassRun.h"
#include "thumbnails/ThumbTrendPoints.h"

namespace {

TThumbTrendResult TrendsOf(TPassRun& run, int trend1) {
  run.In.Param.Trend1 = trend1;
  TThumbPass pass(run.Rows, run.In);
  pass.RangePass();
  return ThumbTrendPoints(pass);
}

std::vector<double> Ramp(int n, double from, double step) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(from + step * i);
  return v;
}

TEST(ThumbTrendPoints, ASteadyRiseKeepsTheFirstReversal) {
  TPassRun run(BarsOfCloses(Ramp(20, 100, 1)));
  const TThumbTrendResult t = TrendsOf(run, 10);
  EXPECT_EQ(t.K, 3);
  EXPECT_EQ(t.Div, 40);
  // The range's lowest low first, then the bottom at the first bar and the
  // top that moved to the last bar.
  ASSERT_EQ(t.Points.size(), 3u);
  EXPECT_EQ(t.Points[0].TrBar, 0);
  EXPECT_EQ(t.Points[0].TrPrice, Currency(99));
  EXPECT_EQ(t.Points[0].TrEnd, 19);
  EXPECT_FALSE(t.Points[1].TrTop);
  EXPECT_EQ(t.Points[1].TrPrice, Currency(100));
  EXPECT_EQ(t.Points[1].TrEnd, 19);
  EXPECT_TRUE(t.Points[2].TrTop);
  EXPECT_EQ(t.Points[2].TrBar, 19);
  EXPECT_EQ(t.Points[2].TrPrice, Currency(120));
  EXPECT_EQ(t.Points[2].TrStart, 19);
  EXPECT_EQ(t.HiIndex, -1);
  EXPECT_EQ(t.LoIndex, -1);
}

TEST(ThumbTrendPoints, AChoppyRangeRaisesTheReversal) {
  const struct {
    const char* Name;
    std::vector<double> Closes;
    int Trend1, K;
  } cases[] = {
      // Swings of 4 in a range of 40 (a step of 1) turn up to k = 4.
      {"moderate", {100, 104, 100, 104, 100, 104, 100, 104, 100, 104, 100, 140}, 0, 5},
      // Swings across the whole range never stop turning: k ends at 10.
      {"wild", {100, 120, 100, 120, 100, 120, 100, 120, 100, 120, 100, 120, 100, 120, 100, 120}, 2, 10},
  };
  for (const auto& c : cases) {
    TPassRun run(BarsOfCloses(c.Closes));
    const TThumbTrendResult t = TrendsOf(run, c.Trend1);
    EXPECT_EQ(t.K, c.K) << c.Name;
  }
}

TEST(ThumbTrendPoints, RefinementFindsTheExtremesBetweenNewestAndOldest) {
  TPassRun run(BarsOfCloses({100, 110, 120, 110, 100, 110, 125, 115, 105, 130}));
  const TThumbTrendResult t = TrendsOf(run, 10);
  // Bottom 0, top 2, bottom 4, top 6, bottom 8, top 9 behind the lowest low.
  const struct {
    int Bar;
    double Price;
    bool Top;
    int Start, End;
  } want[] = {{4, 99, false, 4, 9},  {0, 99, false, 0, 2}, {2, 121, true, 2, 4}, {4, 99, false, 4, 6},
              {6, 126, true, 6, 8}, {8, 104, false, 8, 9}, {9, 131, true, 9, 9}};
  ASSERT_EQ(t.Points.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(t.Points[i].TrBar, want[i].Bar) << i;
    EXPECT_EQ(t.Points[i].TrLblPrice, Currency(want[i].Price)) << i;
    EXPECT_EQ(t.Points[i].TrTop, want[i].Top) << i;
    EXPECT_EQ(t.Points[i].TrStart, want[i].Start) << i;
    EXPECT_EQ(t.Points[i].TrEnd, want[i].End) << i;
  }
  EXPECT_EQ(t.HiIndex, 6);  // not the newest top at 9
  EXPECT_EQ(t.Hi, Currency(126));
  EXPECT_EQ(t.LoIndex, 4);
  EXPECT_EQ(t.Lo, Currency(99));
}

TEST(ThumbTrendPoints, ASingleBarIsNotRefined) {
  TPassRun run(BarsOfCloses({100}));
  const TThumbTrendResult t = TrendsOf(run, 10);
  EXPECT_EQ(t.Points.size(), 2u);
  EXPECT_EQ(t.HiIndex, -1);
  EXPECT_EQ(t.LoIndex, -1);
}

TEST(ThumbGaps, OpenNarrowAndFill) {
  // Rising gap 10..12 at bar 1, half filled by bar 2, filled by bar 3;
  // falling gap 7..8 at bar 5, never filled.
  const std::vector<TBar> bars = {{9, 10, 8, 9}, {13, 14, 12, 13}, {12, 13, 11, 12}, {10, 12, 9, 10},
                                  {9, 10, 8, 9},  {6, 7, 5, 6},     {6, 7, 5, 6}};
  const TDatas_ rows = RowsOfBars(bars);
  TMadoRecs recs{};
  int idx = 0;
  ThumbFindGaps(rows, 0, 6, recs, idx);
  ASSERT_EQ(idx, 2);
  const struct {
    int Start, End;
    double Edge1, Edge2;
    bool Up, Closed;
  } want[] = {{1, 1, 10, 12, true, true}, {2, 3, 10, 11, true, true}, {5, 6, 7, 8, false, false}};
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(recs[i].Start, want[i].Start) << i;
    EXPECT_EQ(recs[i].End, want[i].End) << i;
    EXPECT_EQ(recs[i].Edge1, Currency(want[i].Edge1)) << i;
    EXPECT_EQ(recs[i].Edge2, Currency(want[i].Edge2)) << i;
    EXPECT_EQ(recs[i].Up, want[i].Up) << i;
    EXPECT_EQ(recs[i].Closed, want[i].Closed) << i;
  }
}

TEST(ThumbGaps, AtMostAHundredRecordsTheLastReused) {
  // Every bar gaps above the one before.
  const TDatas_ rows = RowsOfBars(BarsOfCloses(Ramp(150, 10, 10)));
  TMadoRecs recs{};
  int idx = -1;
  ThumbFindGaps(rows, 0, 149, recs, idx);
  EXPECT_EQ(idx, 99);
  EXPECT_EQ(recs[98].Start, 99);
  EXPECT_EQ(recs[99].Start, 149);
  EXPECT_EQ(recs[99].End, 149);
  EXPECT_EQ(recs[0].End, 149);  // open to the last bar
}

TEST(ThumbGaps, CountFromTheFirstShownBar) {
  TDatas_ rows = RowsOfBars({{9, 10, 8, 9}, {9, 10, 8, 9}, {13, 14, 12, 13}});
  TMadoRecs recs{};
  int idx = -1;
  ThumbFindGaps(rows, 1, 2, recs, idx);
  ASSERT_EQ(idx, 0);
  EXPECT_EQ(recs[0].Start, 1);
  // A first shown bar without a close opens no gap from nothing.
  rows[1].Ed = Currency();
  ThumbFindGaps(rows, 1, 2, recs, idx);
  EXPECT_EQ(idx, -1);
}

class ThumbTrendLineTest : public ThumbFixture {};

TEST_F(ThumbTrendLineTest, TheLineRunsThroughThePointsAfterTheMainExtreme) {
  TChartB c;
  c.Loaded();
  Param().ComboIndex = -1;
  Item(chiTrend);
  Param().Trend1 = 10;
  c.FDatas.assign(20, TDataRowB{});
  for (int i = 0; i < 20; ++i) {
    TDataRowB& r = c.FDatas[size_t(i)];
    r.Dt = 45000 + i;
    r.Ed = r.St = Currency(100 + i);
    r.Hi = r.Ed + Currency(1);
    r.Lo = r.Ed - Currency(1);
  }
  c.FLastIndex = 19;
  Param().ComboVal = 20;
  c.CalcIndexs();
  ASSERT_EQ(c.FTrends.size(), 3u);
  ASSERT_EQ(c.FSrItems[24]->Count(), 2);
  EXPECT_DOUBLE_EQ(c.FSrItems[24]->XValues.Value(1), 19);
  EXPECT_DOUBLE_EQ(c.FSrItems[24]->YValues.Value(1), 120);
}

}  // namespace
