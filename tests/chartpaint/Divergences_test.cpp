// Divergence line widths and the season strips of the "Same Seasons" pane.

#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace {

// The width grows by one for every 20 of strength and stops at 5: 19.99 still gives 1, 20 gives 2,
// and 150 gives no more than 80 does.
TEST(Divergences, WidthByStrength) {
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
  pane->Grid.Visible = false;
  Chart.FAxis(chiDvr3I) = pane;
  Chart.PaneAxes = {Chart.LeftAxis(), pane};
  TChtItems items;
  items.Include(chiDvr3I);
  Chart.SetChtIndexs(items);
  Chart.UpdateLayout();
  TChartPainting painting(Chart, &Host);
  // Each strip is first bar, last bar and kind, so the two differ in place and in being of kind 0
  // or 4.
  painting.SeasonStrips = {{12, 13, 0}, {16, 17, 4}};
  Paint();
  const int y = (pane->IStartPos() + pane->IEndPos()) / 2;
  const int xPainted = Chart.GetXPos(12 - Chart.SIndex) + 1;
  const int xSkipped = Chart.GetXPos(16 - Chart.SIndex) + 1;
  // Called after the paint just to load band 39 into the brush, from which the expected colour is
  // read.
  painting.SetChartBand(39);
  const TColor band = Chart.Canvas().Brush.Color;
  EXPECT_EQ(At(xPainted, y), band);
  EXPECT_NE(At(xSkipped, y), band) << "a kind above 3 is skipped";
}

}  // namespace
