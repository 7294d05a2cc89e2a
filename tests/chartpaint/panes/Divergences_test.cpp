// Divergence line widths and the season strips of the "Same Seasons" pane.

#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace {

// Checks the line width chosen for a divergence's strength, then paints hand-made season and
// divergence records and reads pixels back. Where a pane is needed, a test puts an axis into the
// item's slot and among the pane axes, then chooses the displayed items and only then calls
// Paint(). Segments are sampled at their middle, where the height is the mean of the two ends, so
// a line joining the wrong values misses the pixel.
TEST(Divergences, WidthByStrength) {
  // The width grows by one for each full 20 of strength and stops at 5: 39.99 gives 2, 40 gives 3,
  // 150 still gives 5.
  const std::pair<double, int> cases[] = {{0, 1},  {19.99, 1}, {20, 2}, {39.99, 2}, {40, 3},
                                          {60, 4}, {79.99, 4}, {80, 5}, {150, 5}};
  for (const auto& [strength, width] : cases)
    EXPECT_EQ(TChartPainting::GetDivergenceWidth(Currency::FromDouble(strength)), width) << strength;
}

class SeasonStrips : public PaintTest {};

TEST_F(SeasonStrips, KindsZeroToThreeArePaintedInTheirPane) {
  TChartAxis* pane = Chart.AddCustomAxis();
  pane->StartPosition = 62;
  pane->EndPosition = 100;
  pane->SetMinMax(0, 1);
  // A grid line could otherwise cover the row sampled in the middle of the pane.
  pane->Grid.Visible = false;
  Chart.FAxis(chiDvr3I) = pane;
  Chart.PaneAxes = {Chart.LeftAxis(), pane};
  TChtItems items;
  items.Include(chiDvr3I);
  Chart.SetChtIndexs(items);
  Chart.UpdateLayout();
  TChartPainting painting(Chart, &Host);
  Chart.Seasons = {{12, 13, 0, int(chiNone)}, {16, 17, 4, int(chiNone)}};
  Paint();
  const int y = (pane->IStartPos() + pane->IEndPos()) / 2;
  const int xPainted = Chart.GetXPos(12 - Chart.SIndex) + 1;
  const int xSkipped = Chart.GetXPos(16 - Chart.SIndex) + 1;
  // Leaves the strip's colour in the canvas brush, from which the expected value is read, so no
  // colour is fixed here.
  painting.SetChartBand(39);
  const TColor band = Chart.Canvas().Brush.Color;
  EXPECT_EQ(At(xPainted, y), band);
  EXPECT_NE(At(xSkipped, y), band) << "a kind above 3 is skipped";
}

// Bars 20 and 29 joined by a bullish divergence of strength 50.
class DivergencePaint : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Chart.Dvr1Zones = {{.Item = chiRSI1, .First = 20, .Second = 29, .Value1 = Currency(40), .Value2 = Currency(10),
                        .Code = 'K', .Strength = Currency(50)}};
  }
  TColor Pen() const { return LinePens[195].Color; }
  // The pen within a pixel of (x, y): lines land on rounded rows.
  bool PenNear(int x, int y) const {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (At(x + dx, y + dy) == Pen()) return true;
    return false;
  }
};

TEST_F(DivergencePaint, AnOscillatorGetsLinesAndTheMarkerOverTheGrid) {
  TChartAxis* pane = Chart.AddCustomAxis();
  pane->StartPosition = 62;
  pane->EndPosition = 100;
  pane->SetMinMax(0, 100);
  pane->Grid.Visible = false;
  Chart.FAxis(chiRSI1) = pane;
  Chart.PaneAxes = {Chart.LeftAxis(), pane};
  auto* s = Chart.AddSeries<TFastLineSeries>();
  s->SetCustomVertAxis(pane);
  Chart.FLineSrRSI[1] = s;
  // Off the cursor bar, whose column line lies over everything.
  Chart.Dvr1Zones[0].Second = 27;
  ShowOnly({chiRSI1, chiDvr1, chiDvr1I});
  TChartPainting painting(Chart, &Host);
  Paint();
  const int x2 = Chart.GetXPos(27 - Chart.SIndex);
  // The segment runs from 40 down to 10, so the pen at 60 can only come from the marker.
  EXPECT_EQ(At(x2, pane->CalcPosValue(60)), Pen()) << "the marker runs up the pane at the second bar";
  const int x1 = Chart.GetXPos(20 - Chart.SIndex);
  EXPECT_TRUE(PenNear((x1 + x2) / 2, pane->CalcPosValue(25))) << "the indicator segment";
}

TEST_F(DivergencePaint, TheDmiPaneReadsTheLineTheStoredSignNames) {
  TChartAxis* pane = Chart.AddCustomAxis();
  pane->StartPosition = 62;
  pane->EndPosition = 100;
  pane->SetMinMax(0, 100);
  pane->Grid.Visible = false;
  Chart.FAxis(chiDMI1) = pane;
  Chart.PaneAxes = {Chart.LeftAxis(), pane};
  auto* s = Chart.AddSeries<TFastLineSeries>();
  s->SetCustomVertAxis(pane);
  Chart.FLineSrDMI1[1] = s;
  // A negative stored value stands for the minus line, a positive one for
  // the plus line; the bars' own lines lie elsewhere.
  TData& first = Chart.Datas[20];
  TData& second = Chart.Datas[27];
  first.X().DMI1 = Currency(90);
  first.X().DmiMinus = Currency(20);
  second.X().DMI1 = Currency(70);
  second.X().DmiMinus = Currency(10);
  // -5 picks DmiMinus of bar 20, which is 20; 5 picks DMI1 of bar 27, which is 70. Midway the line
  // passes 45.
  Chart.Dvr1Zones[0] = {.Item = chiDMI1, .First = 20, .Second = 27, .Value1 = Currency(-5), .Value2 = Currency(5),
                        .Code = 'K', .Strength = Currency(50)};
  ShowOnly({chiDMI1, chiDvr1});
  TChartPainting painting(Chart, &Host);
  Paint();
  const int xm = (Chart.GetXPos(20 - Chart.SIndex) + Chart.GetXPos(27 - Chart.SIndex)) / 2;
  // From the first bar's minus line (20) to the second bar's plus line (70).
  EXPECT_TRUE(PenNear(xm, pane->CalcPosValue(45)));
  // Each row is the middle of a wrong pairing: 0 from the stored values themselves, 15 from minus
  // to minus, 50 from plus to minus, 80 from plus to plus.
  for (double wrong : {0.0, 15.0, 50.0, 80.0}) EXPECT_FALSE(PenNear(xm, pane->CalcPosValue(wrong))) << wrong;
}

TEST_F(DivergencePaint, AHiddenOscillatorIsDrawnAgainstItsReadOutWithoutMarker) {
  auto* s = Chart.AddSeries<TFastLineSeries>();
  Chart.FLineSrRsi1U[2] = s;
  // The record names chiRSI1, which stays hidden; the displayed chiRsi1U is its read-out, and the
  // segment then joins the closes 120 and 129 on the price scale.
  ShowOnly({chiRsi1U, chiDvr1, chiDvr1I});
  TChartPainting painting(Chart, &Host);
  Paint();
  const int x2 = Chart.GetXPos(29 - Chart.SIndex);
  EXPECT_NE(At(x2, Chart.GetYPos(145)), Pen()) << "no marker for a read-out";
  const int x1 = Chart.GetXPos(20 - Chart.SIndex);
  const int xm = (x1 + x2) / 2;
  EXPECT_TRUE(PenNear(xm, (Chart.GetYPos(120) + Chart.GetYPos(129)) / 2)) << "the price segment";

  // Neither the item nor its read-out shown: nothing at all.
  ShowOnly({chiDvr1, chiDvr1I});
  Paint();
  EXPECT_FALSE(PenNear(xm, (Chart.GetYPos(120) + Chart.GetYPos(129)) / 2));
}

TEST_F(DivergencePaint, ABadRecordIsLoggedOnceAndTheOthersPaint) {
  auto* s = Chart.AddSeries<TFastLineSeries>();
  Chart.FLineSrRsi1U[2] = s;
  // Bar 99 lies past the last bar, 29. The bad record goes in front, so the good one is painted
  // only if the loop carries on after the failure.
  Chart.Dvr1Zones.insert(Chart.Dvr1Zones.begin(), {.Item = chiRsi1U, .First = 20, .Second = 99, .Code = 'K'});
  ShowOnly({chiRsi1U, chiDvr1});
  TChartPainting painting(Chart, &Host);
  Paint();
  // The second paint meets the bad record again, yet the log must hold a single entry.
  Paint();
  EXPECT_EQ(LogCount(QStringLiteral("TChartA.FBeforeDrawAxes-DrawDivergence()")), 1);
  const int xm = (Chart.GetXPos(20 - Chart.SIndex) + Chart.GetXPos(29 - Chart.SIndex)) / 2;
  EXPECT_TRUE(PenNear(xm, (Chart.GetYPos(120) + Chart.GetYPos(129)) / 2));
}

}  // namespace
