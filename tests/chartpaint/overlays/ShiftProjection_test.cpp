// The shift projection on the fixture chart: the bands stacked from the
// price pane's top with their button places, the band lines only in band
// mode, and the real-level candles of a toggled projection.

#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace {

class ShiftProjectionTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Show(chiShift);
    // The current bar is 24: bars 25..29 lie in the forecast area; the
    // pattern window starts at bar 19.
    Chart.ChartShift = -5;
    Chart.GetSimThs().SimShPn = 6;
    TChartParam& p = Chart.GetParam();
    p.ShYoso = 3;
    p.ShftD1 = 0;
    const Currency ranges[] = {Currency(10), Currency(6), Currency(4)};
    for (int k = 0; k < 3; ++k) {
      TShiftRec& r = Chart.ShiftRecs[size_t(k)];
      r.Last = 15;
      r.MinLo = Currency(100);
      r.MaxHi = Currency(100) + ranges[k];
      for (int j = 19; j <= 29; ++j)
        Chart.Datas[size_t(j)].X().KbDatas[size_t(k)] = {
            .St = Currency(102), .Hi = Currency(100) + ranges[k], .Lo = Currency(100), .Ed = Currency(101 + (j % 3))};
    }
  }
  // Pixels of APen's colour in the rows Y1..Y2 over bars 20..23, off the
  // marker columns.
  int PenPixels(int APen, int Y1, int Y2) const {
    int n = 0;
    const TColor col = LinePens[size_t(APen)].Color;
    const int x1 = Chart.GetXPos(20 - Chart.SIndex), x2 = Chart.GetXPos(23 - Chart.SIndex);
    for (int x = x1; x <= x2; ++x)
      for (int y = Y1; y <= Y2; ++y) n += At(x, y) == col;
    return n;
  }
  std::unique_ptr<TChartPainting> Painting;
};

}  // namespace

TEST_F(ShiftProjectionTest, BandsStackFromThePaneTopWithTheirButtons) {
  Chart.GetParam().ShiftD = 1;
  Paint();
  ASSERT_FALSE(Host.Afters.empty());
  const TAfterPaint& a = Host.Afters.back();
  QRect main;
  Chart.GetMainRect(main);
  const Currency top(Chart.FArrowKabuka->YScreenToValue(main.top() + int(std::lround(2.0 * main.height() / 100.0))));
  const Currency ranges[] = {Currency(10), Currency(6), Currency(4)};
  Currency bottom = top;
  // The window starts at the last priced bar 29 - 6 + 1 = 24: point 14.
  for (int k = 0; k < 3; ++k) {
    bottom -= ranges[k];
    ASSERT_TRUE(a.ShiftButtons[size_t(k)]) << k;
    EXPECT_TRUE(a.ShiftButtons[size_t(k)]->Visible) << k;
    EXPECT_EQ(a.ShiftButtons[size_t(k)]->RightMid,
              QPoint(Chart.GetXPos(14) - 4, Chart.GetYPos((bottom + ranges[k] / Currency(2)).ToDouble())))
        << k;
  }
  // Each band's close line in its own pen, inside its band.
  Currency b = top;
  for (int k = 0; k < 3; ++k) {
    const int y1 = Chart.GetYPos(b.ToDouble());
    b -= ranges[k];
    EXPECT_GT(PenPixels(154 + k, y1, Chart.GetYPos(b.ToDouble())), 0) << k;
  }
  // A window reaching back before the first displayed bar: the fourth point.
  Chart.GetSimThs().SimShPn = 25;
  Paint();
  ASSERT_TRUE(Host.Afters.back().ShiftButtons[0]);
  EXPECT_EQ(Host.Afters.back().ShiftButtons[0]->RightMid.x(), Chart.GetXPos(3) - 4);
}

TEST_F(ShiftProjectionTest, WithoutBandModeOnlyMarkersAndToggledCandles) {
  Chart.GetParam().ShiftD = 0;
  const int x = Chart.GetXPos(27 - Chart.SIndex);
  const int y = Chart.GetYPos(105);  // the wick of the slot candle
  Paint();
  ASSERT_FALSE(Host.Afters.empty());
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(Host.Afters.back().ShiftButtons[size_t(k)]) << "buttons left alone";
  QRect main;
  Chart.GetMainRect(main);
  EXPECT_EQ(PenPixels(154, main.top(), main.top() + 40), 0) << "no band lines";
  const TColor before = At(x, y);
  EXPECT_EQ(before, At(x + 3, y)) << "no real-level candle while the toggle is off";

  Chart.PaneCandle[0] = true;
  Paint();
  EXPECT_NE(At(x, y), before) << "the toggled projection as a candle at its real level";
}
