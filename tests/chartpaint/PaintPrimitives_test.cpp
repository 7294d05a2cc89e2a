// The shared primitives: the signal triangle's truth table at pixels, rays to
// the pane's edges, fan and angle ends on normal and inverted axes, the
// Fibonacci level table and the band scale.

#include "PaintFixture.h"

namespace {

// Opens the chart's canvas on the image for the whole test, so the primitives can be called
// directly and their pixels read without a full paint.
class PaintPrimitives : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Image.fill(Qt::white);
    Chart.Canvas().Begin(static_cast<QPaintDevice*>(&Image));
  }
  void TearDown() override {
    // The canvas is closed first, while the image it paints on still exists.
    Chart.Canvas().End();
    PaintTest::TearDown();
  }
};

// Takes n from each of the three colour bytes, clamped to 0..255, so a negative n lightens. For
// 0x000000C0, an n of -192 gives 0x00C0C0FF (192 + 192 is cut to 255, 0 becomes 192), and an n of
// 192 gives black.
TColor Darkened(TColor c, int n) {
  const auto ch = [n](TColor v) { return TColor(std::clamp(int(v & 0xFF) - n, 0, 255)); };
  return ch(c) | (ch(c >> 8) << 8) | (ch(c >> 16) << 16);
}

}  // namespace

TEST_F(PaintPrimitives, SignalMarkTruthTable) {
  TChartPainting painting(Chart, &Host);
  const TColor buy = 0x000000C0, sell = 0x00C00000, buyYs = 0x0000C0C0, sellYs = 0x00C0C000;
  LinePens[240].Color = buy;
  LinePens[241].Color = sell;
  LinePens[242].Color = buyYs;
  LinePens[243].Color = sellYs;
  const struct {
    const char* Name;
    bool Buy, NotChosen, Exit, Ys, Flip, Faint;
    TSimItem Sim;
    bool Up;
    TColor Fill, Edge;
  } rows[] = {
      {"chosen buy: solid, pointing up", true, false, false, false, false, false, smAv1k, true, buy, buy},
      {"chosen sell: solid, pointing down", false, false, false, false, false, false, smAv1u, false, sell, sell},
      {"flipped buy points down", true, false, false, false, true, false, smAv1k, false, buy, buy},
      {"not chosen: hollow", true, true, false, false, false, false, smAv1k, true, clWhite, buy},
      {"the plain signal: light", true, false, false, false, false, false, smNon1, true, Darkened(buy, -192), buy},
      {"exit: lime with a black edge", true, false, true, false, false, false, smAv1k, true, clLime, clBlack},
      {"ys: light in its own pen", true, false, false, true, false, false, smAv1k, true, Darkened(buyYs, -192), buyYs},
      {"ys exit: hollow", false, false, true, true, false, false, smAv1u, false, clWhite, sellYs},
      {"faint and dimmable: faded edge", true, false, false, false, false, true, smAv1k, true, buy, Darkened(buy, 192)},
  };
  int x = 10;
  for (const auto& r : rows) {
    painting.DrawSignalMark(r.Buy, x, r.NotChosen, r.Exit, r.Ys, r.Flip, r.Faint, r.Sim, 100);
    // The apex sits at row 100 and the body spreads away from it, below for a mark pointing up and
    // above for one pointing down. Four rows to the body's side must show the fill, four to the
    // other side the white image.
    const int inner = r.Up ? 104 : 96;
    const int outer = r.Up ? 96 : 104;
    EXPECT_EQ(At(x, inner), r.Fill) << r.Name;
    EXPECT_EQ(At(x, 100), r.Edge) << r.Name << ": apex";
    EXPECT_EQ(At(x, outer), clWhite) << r.Name << ": nothing on the other side";
    // Twenty pixels apart, so neighbouring marks do not touch each other's checked column.
    x += 20;
  }
}

TEST_F(PaintPrimitives, RaysRunToThePaneEdgeAndLabelThere) {
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> texts;
  painting.TextLog = &texts;
  QRect r;
  Chart.GetMainRect(r);
  // QRect::right() is the last column inside the rectangle, so the edge where a ray ends is one
  // further.
  const int right = r.right() + 1;
  QPoint end;
  // A flat ray ends on the right edge at its own height.
  painting.DrawRay(100, 100, 200, 100, QStringLiteral("F50"), end);
  EXPECT_EQ(end, QPoint(right, 100));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, QStringLiteral("F50"));
  // A steep rising ray leaves through the pane's top.
  painting.DrawRay(100, 100, 110, 50, QString(), end);
  EXPECT_EQ(end.y(), r.top());
  // The run to the top follows the ray's slope, 10 across for 50 up. With a top of 0 it would be
  // 100 + (-100) * 10 / -50 = 120.
  EXPECT_EQ(end.x(), 100 + (r.top() - 100) * 10 / -50);
  // Both ends outside the pane: nothing.
  painting.DrawRay(100, r.bottom() + 50, 200, r.bottom() + 60, QString(), end);
  // The variable still held the previous ray's end, so the zero point shows that the call resets
  // it even when nothing is drawn.
  EXPECT_EQ(end, QPoint(0, 0));
}

// The object is 200 pixels wide and high, and 38.2 % leaves 200 * 0.618 = 123.6, rounded to 124.
// With r below 0 the fan line ends on the row of Y2, 124 columns along; with r above 0 it ends at
// the last column, 124 rows along; level 0 meets the far corner.
TEST_F(PaintPrimitives, FanEndsOnNormalAndInvertedAxes) {
  // A rising fan from bar column 100 to 300 over rows 300 (start) to 100.
  const struct {
    const char* Name;
    int Y1, Y2;
    bool Rising;
    double Level;
    QPoint End;
  } rows[] = {
      // Normal axis: r = -L for rising and falling objects alike.
      {"rising, 38.2 %", 300, 100, true, 38.2, QPoint(100 + 124, 100)},
      {"falling, 38.2 %", 100, 300, false, 38.2, QPoint(100 + 124, 300)},
      // Inverted axis: the rising price goes down the screen, r = L.
      {"inverted rising, 38.2 %", 100, 300, true, 38.2, QPoint(300, 100 + 124)},
      {"negative level, rising", 300, 100, true, -38.2, QPoint(300, 300 - 124)},
      {"level 0", 300, 100, true, 0, QPoint(300, 100)},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TChartPainting::FanLevelEnd(100, r.Y1, 300, r.Y2, r.Rising, Currency(r.Level)), r.End) << r.Name;
}

// The height is scaled by the bars shown since the start and by the level. In the second row that
// is 300 - 200 * 20 / 10 = -100, in the last 100 + 200 * 15 / 10 = 400. The result is not cut to
// the pane, so it may lie above the image.
TEST_F(PaintPrimitives, GannAngleEndsAtTheLastShownBar) {
  const struct {
    const char* Name;
    int Y1, Y2, Start, End, EIndex;
    double Level;
    int Want;
  } rows[] = {
      {"1x1 ends where the object ends", 300, 100, 10, 20, 20, 100, 100},
      {"1x1 extended twice as far", 300, 100, 10, 20, 30, 100, -100},
      {"1x2 half the slope", 300, 100, 10, 20, 20, 50, 200},
      {"inverted axis, 1x1", 100, 300, 10, 20, 25, 100, 400},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TChartPainting::GannLevelEndY(r.Y1, r.Y2, r.Start, r.End, r.EIndex, Currency(r.Level)), r.Want) << r.Name;
}

TEST_F(PaintPrimitives, FibonacciLevelsAndTheirShownRange) {
  TChartPainting painting(Chart, &Host);
  TChartParam& p = Chart.GetParam();
  // All levels and captions are emptied first, so none but those set below can take part in the
  // range.
  p.Fibo.fill(Currency());
  p.FiboS.fill(QString());
  p.Fibo[size_t(FiboLevel(0))] = Currency(0);
  p.FiboS[size_t(FiboLevel(0))] = QStringLiteral("F 0");
  p.Fibo[size_t(FiboLevel(4))] = Currency(50);
  p.FiboS[size_t(FiboLevel(4))] = QStringLiteral("F50");
  p.Fibo[size_t(FiboLevel(8))] = Currency(100);  // no caption: not shown
  p.Fibo[size_t(FiboLevel(-3))] = Currency(-61.8);
  p.FiboS[size_t(FiboLevel(-3))] = QStringLiteral("F-61");
  TTrLine l;
  l.StVal = Currency(300);  // the order of the ends does not matter
  l.EdVal = Currency(100);
  Currency hi, lo;
  // Levels count up from the lower end, 100, over the span of 200: 50 % is 200, 100 % is 300 and
  // -61.8 % is -23.6. The level without a caption is still calculated but does not raise hi to
  // 300, and the negative one does not pull lo below 100.
  EXPECT_TRUE(painting.CalcFiboLevels(l, hi, lo));
  EXPECT_EQ(painting.FiboLevels[size_t(FiboLevel(4))], Currency(200));
  EXPECT_EQ(painting.FiboLevels[size_t(FiboLevel(8))], Currency(300));
  EXPECT_EQ(painting.FiboLevels[size_t(FiboLevel(-3))],
            Currency(100) + Currency(200) * Currency(-61.8) / Currency(100));
  EXPECT_EQ(hi, Currency(200)) << "only shown levels above 0 widen the range";
  EXPECT_EQ(lo, Currency(100));

  Chart.Canvas().Pen.Style = psClear;
  EXPECT_FALSE(painting.CalcFiboLevels(l, hi, lo)) << "a clear pen shows no level";
  EXPECT_EQ(hi, Currency());
  // With no level shown, the two bounds come back as an empty range, hi at zero and lo at the
  // largest 32-bit integer, so callers must heed the false result before using them.
  EXPECT_EQ(lo, Currency(2147483647));
}

// Each value is placed within its own stretch: 105 is half of 100..110, so 0.5. Past the outer
// levels the last stretch goes on: 170 is 2 + (170 - 130) / 20 = 4, and 60 is -2 - (80 - 60) / 10
// = -4.
TEST_F(PaintPrimitives, BandScaleMapsEachStretchLinearly) {
  // Levels -3..3 at 70, 80, 90, 100, 110, 130, 150.
  const struct {
    const char* Name;
    double In, Want;
  } rows[] = {
      {"on the centre", 100, 0},    {"half-way to +1", 105, 0.5},    {"on +2", 130, 2},      {"beyond +3", 170, 4},
      {"half-way to -1", 95, -0.5}, {"between -2 and -1", 85, -1.5}, {"below -2", 75, -2.5}, {"below -3", 60, -4},
  };
  for (const auto& r : rows) {
    // The four values are converted in place, so each row needs fresh copies.
    Currency v1(r.In), v2(r.In), v3(r.In), v4(r.In);
    EXPECT_TRUE(TChartPainting::ScaleToBands(v1, v2, v3, v4, Currency(100), Currency(150), Currency(130), Currency(110),
                                             Currency(90), Currency(80), Currency(70)))
        << r.Name;
    EXPECT_EQ(v1, Currency(r.Want)) << r.Name;
    EXPECT_EQ(v4, Currency(r.Want)) << r.Name;
  }
  // All levels coincide here, which makes every stretch zero wide. The 0 in the first value makes
  // the result false, yet the second value is still converted.
  Currency a(0), b(100), c(100), d(100);
  EXPECT_FALSE(TChartPainting::ScaleToBands(a, b, c, d, Currency(100), Currency(100), Currency(100), Currency(100),
                                            Currency(100), Currency(100), Currency(100)))
      << "a value of 0 passed in";
  EXPECT_EQ(b, Currency(3)) << "a zero stretch adds nothing";
}

TEST_F(PaintPrimitives, AggregateBarOverPricedBarsOnly) {
  TChartPainting painting(Chart, &Host);
  // Point 3 is bar 13, the middle of the group 12..14, and price 115 lies between its low of 109
  // and high of 117, so the mouse is inside the bar.
  const int x = Chart.GetXPos(3);
  Chart.MouseX = x;
  Chart.MouseY = Chart.GetYPos(115);
  // Bars 12..14: open 111, highest high 117, lowest low 109, close 114.
  EXPECT_TRUE(painting.DrawAggregateBar(true, 12, 14, true, clRed, nullptr, chiNone, true)) << "the mouse is inside";
  // One pixel left of the first candle's body, at a price between the group's open and close,
  // where the frame's left side runs.
  EXPECT_EQ(At(Chart.GetXPos(2) - Chart.GetCandleHalf(0, false) - 1, Chart.GetYPos(113)), clRed) << "the frame";
  EXPECT_FALSE(painting.DrawAggregateBar(true, 12, 14, true, clRed, nullptr, chiNone, false))
      << "not aggregated and no group bar: the mouse is outside the empty rectangle";
  EXPECT_FALSE(painting.DrawAggregateBar(true, 5, 14, true, clRed, nullptr, chiNone, true)) << "bar 5 is not shown";

  // Without closes nothing is drawn.
  for (int i = 16; i <= 18; ++i) Chart.Datas[size_t(i)].Ed = Currency();
  // Wiped so that the white pixel checked below speaks for this call alone. Point 7 is bar 17, the
  // middle of the group whose closes were removed.
  Image.fill(Qt::white);
  Chart.MouseX = Chart.GetXPos(7);
  EXPECT_FALSE(painting.DrawAggregateBar(true, 16, 18, true, clRed, nullptr, chiNone, true));
  EXPECT_EQ(At(Chart.GetXPos(7), Chart.GetYPos(118)), clWhite);
}

TEST_F(PaintPrimitives, RatioNameTakesTheFirstCharacters) {
  TChartPainting painting(Chart, &Host);
  // Both sides of the ratio are given the same code, so the same character stands twice in the
  // expected name.
  Chart.Code = QStringLiteral("998407");
  Chart.ExCd[1] = QStringLiteral("998407");
  QString s;
  painting.GetRatioName(s);
  EXPECT_EQ(s, QStringLiteral("ＮＮ倍率"));
}
