// The new-price count lines and the time-cycle spans on the fixture chart:
// a counter at 0 draws nothing, a running count draws its dotted line from
// the run's first bar; spans count their bars with the open end's own bar,
// short spans show only their arrow, and cycle numbers that would cover the
// caption stay unlabelled.

#include <algorithm>

#include "PaintFixture.h"

namespace {

class CountLinesTest : public PaintTest {
 protected:
  int Written(const QString& t) const {
    return int(std::count_if(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; }));
  }
  // Pixels of colour Col on row Y right of column X.
  int CountRow(int X, int Y, TColor Col) const {
    int n = 0;
    for (int x = X; x < Chart.ChartRect().right(); ++x) n += At(x, Y) == Col;
    return n;
  }
  std::vector<TPaintText> Texts;
};

TEST_F(CountLinesTest, NewPriceCounterLinesFromTheRunStart) {
  LinePens[169] = TLinePen{psDot, 1, 0x00C000};
  LinePens[170] = TLinePen{psDot, 1, 0xC000C0};
  // Counter A: new highs since bar 24; counter B at 0 on the last bar.
  for (int i = 24; i <= 29; ++i) Chart.Datas[size_t(i)].X().Sin8Cnt = i - 23;
  for (int i = 20; i <= 28; ++i) Chart.Datas[size_t(i)].X().Sin8Cnt1 = -2;
  Show(chiSin8);
  TChartPainting painting(Chart, &Host);
  Paint();
  const int x = Chart.GetXPos(24 - Chart.SIndex);
  const int y = Chart.GetYPos(Chart.Datas[24].Hi.ToDouble());
  EXPECT_GT(CountRow(x, y, LinePens[169].Color), 20) << "dotted from the run's first bar at its high";
  EXPECT_EQ(CountRow(Chart.ChartRect().left(), y, LinePens[169].Color), CountRow(x, y, LinePens[169].Color))
      << "nothing left of the run";
  const int yLow = Chart.GetYPos(Chart.Datas[20].Lo.ToDouble());
  EXPECT_EQ(CountRow(Chart.ChartRect().left(), yLow, LinePens[170].Color), 0) << "counter B is 0: no line";
}

TEST_F(CountLinesTest, TimeCycleSpansCountTheirBarsAndTheSelectedLegsNumbers) {
  TChartA& c = Chart;
  TChartAxis*& hg = c.FAxis(chiHg);
  hg = c.AddCustomAxis();
  hg->StartPosition = 62;
  hg->EndPosition = 100;
  hg->SetMinMax(0, 1);
  Show(chiHg);
  TChartParam& p = c.GetParam();
  p.HgsA.fill(0);
  p.HgsB.fill(0);
  p.HgsA[0] = 3;
  p.HgAS = QStringLiteral("基本数値");
  p.HgDp = 2;
  TChartPainting painting(Chart, &Host);
  painting.TextLog = &Texts;
  // A two-bar rise, a fall over 8 bars, then the open last leg from bar 20.
  painting.TrendLegs = {{.Idx = 10, .First = 10, .Last = 10},
                        {.Idx = 10, .Falling = false, .First = 10, .Last = 12},
                        {.Idx = 12, .Falling = true, .First = 12, .Last = 20},
                        {.Idx = 20, .Falling = false, .First = 20, .Last = 29}};
  Paint();
  EXPECT_EQ(Written(QStringLiteral(" 2 ")), 0) << "a span of two bars shows its arrow only";
  EXPECT_EQ(Written(QStringLiteral(" 8 ")), 1);
  EXPECT_EQ(Written(QStringLiteral("  10  ")), 1) << "the open end's bar counts: 29 - 20 + 1";
  // Number 3 from bar 12: bar 14 is labelled, bar 10 lies under the caption.
  EXPECT_EQ(Written(QStringLiteral("3")), 1);
  EXPECT_EQ(Written(QStringLiteral("基本数値")), 1);
}

}  // namespace
