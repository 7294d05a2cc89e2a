// The price-pane background marks on the fixture chart, at known pixels:
// scalping boxes (a signal on the scrolled-to last bar at once, others a bar
// later, with the window's second box), gap boxes by kind (the last bar's
// too), the narrow-range wedge, the simulated average step and the
// parabolic steps that skip bars without a value.

#include "PaintFixture.h"
#include "components/ShadedDrawing.h"
#include "platform/chart/ChartSeries.h"

namespace {

TColor BandColor(int ABand) { return TColor(0x00804000 + ABand); }
TColor Lighter(TColor AColor, int N) { return QColorToColor(DarkenColor(ColorToQColor(AColor), N)); }

class PriceMarksTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    for (int i = 0; i < ChartBandCount; ++i) ChartBands[size_t(i)] = {int(bsSolid), BandColor(i)};
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
  }
  int X(int ABar) const { return Chart.GetXPos(ABar - Chart.SIndex); }
  int Y(double APrice) const { return Chart.GetYPos(APrice); }
  // The mark width of the loop at ABar (after a paint: the layout is the paint's).
  int W(int ABar) const {
    const bool perBar = Chart.GetCandleWdth() == 0 || Chart.GetLogarX() >= 1;
    return perBar ? Chart.GetMarkWidth(ABar - Chart.SIndex) : Chart.GetCandleWidth();
  }
  TColor Mid(int ABar, double APrice) const { return At((X(ABar) + X(ABar + 1)) / 2, Y(APrice)); }

  std::unique_ptr<TChartPainting> Painting;
};

TEST_F(PriceMarksTest, ScalpingBoxes) {
  Show(chiScal);
  Chart.GetParam().Scalp = 3;
  // A buy on bar 20 (low 117): the box under the lows of bars 18..20, and
  // the window's first bar 18 boxed lighter.
  Chart.Datas[20].S().SimFlags[smScalk] = true;
  Paint();
  const int top = Y(115) + W(20);
  EXPECT_EQ(At(X(20), top + 5), BandColor(73));
  EXPECT_EQ(At(X(18), top + 5), Lighter(BandColor(73), -64));
  // A turn code boxes in band 75 alone.
  Chart.Datas[20].X().ScalSt = 12;
  Paint();
  EXPECT_EQ(At(X(20), top + 5), BandColor(75));
  EXPECT_NE(At(X(18), top + 5), Lighter(BandColor(73), -64));
  // A sell on the last bar, scrolled to the end: boxed on that bar at once.
  Chart.Datas[29].S().SimFlags[smScalu] = true;
  Paint();
  EXPECT_EQ(At(X(29) - 2, Y(132) - W(29) - 3), BandColor(74));
}

TEST_F(PriceMarksTest, GapBoxesByKindAndOnTheLastBar) {
  Show(chiMado);
  const struct {
    const char* Name;
    bool Up, Filled;
    int Band;
  } cases[] = {{"open up gap", true, false, 56}, {"open down gap", false, false, 57}, {"closed gap", true, true, 58}};
  for (const auto& c : cases) {
    Chart.MadoCount = 1;
    Chart.MadoRecs[0] = {.StartIdx = 5,
                         .EndIdx = 8,
                         .LowPrice = Currency(80),
                         .HighPrice = Currency(85),
                         .IsUp = c.Up,
                         .Filled = c.Filled};
    Chart.MadoRecs[1] = {.StartIdx = 18,
                         .EndIdx = 19,
                         .LowPrice = Currency(80),
                         .HighPrice = Currency(85),
                         .IsUp = c.Up,
                         .Filled = c.Filled};
    Paint();
    EXPECT_EQ(At(X(16) + 3, Y(82)), BandColor(c.Band)) << c.Name;
    EXPECT_EQ(At(X(29) - 3, Y(82)), BandColor(c.Band)) << c.Name << ": the last bar";
    EXPECT_NE(At(X(20) + 3, Y(82)), BandColor(c.Band)) << c.Name << ": outside the gap";
  }
}

TEST_F(PriceMarksTest, NarrowRangeWedgeFromTheRangeStart) {
  Show(chiNR);
  Chart.GetParam().NRng1 = 4;
  TData& b = Chart.Datas[20];
  b.X().NrRank = 1;
  b.X().NrHi = Currency(88);
  b.X().NrLo = Currency(78);
  b.Ed = Currency(83);
  Paint();
  const TColor fill = Lighter(LinePens[144].Color, -192);
  EXPECT_EQ(At(X(17) + 3, Y(83)), fill);
  b.S().SimFlags[smNr1k] = true;
  Paint();
  EXPECT_EQ(At(X(17) + 3, Y(83)), Lighter(LinePens[143].Color, -192));
}

TEST_F(PriceMarksTest, SimulatedAverageSteps) {
  Show(chiSmAv);
  for (int i = 15; i <= 20; ++i) {
    Chart.Datas[size_t(i)].S().SimPosBuyCnt = 1;
    Chart.Datas[size_t(i)].S().SimPosBuyAv = Currency(i < 18 ? 80 : 85);
  }
  Paint();
  const TColor pen = LinePens[58].Color;
  EXPECT_EQ(Mid(15, 80), pen);
  EXPECT_EQ(At(X(18), Y(82)), pen) << "the step up at bar 18";
  EXPECT_EQ(Mid(18, 85), pen);
  EXPECT_NE(Mid(21, 85), pen) << "no position after bar 20";
}

TEST_F(PriceMarksTest, ParabolicStepsSkipBarsWithoutValue) {
  Show(chiPara);
  Chart.FPointSrPara[1] = Chart.AddSeries<TPointSeries>();
  Chart.FPointSrPara[1]->Active = false;  // only the steps show
  for (int i = 10; i <= 29; ++i) {
    Chart.Datas[size_t(i)].X().ParaB = 1;
    Chart.Datas[size_t(i)].X().ParaHi = Currency(i == 18 ? 0 : 85);
  }
  Paint();
  const TColor pen = LinePens[29].Color;
  EXPECT_EQ(Mid(15, 85), pen);
  EXPECT_NE(Mid(17, 85), pen);
  EXPECT_NE(Mid(18, 85), pen);
  EXPECT_EQ(Mid(19, 85), pen);
}

}  // namespace
