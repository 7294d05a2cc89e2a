// Dotted guide lines into the right margin: a series continues its last
// segment (not with one point, nor from the right edge), a histogram only
// on the series of its last bar's sign, a channel only from finished
// segments with the slope of its centre line.

#include "PaintFixture.h"
#include "platform/chart/ChartSeries.h"

namespace {

class GuideLinesTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    StyleInis[size_t(chtDay)].RightLine = true;
    // Room right of the last bar.
    Chart.BottomAxis()->SetMinMax(0, 24);
  }
  TFastLineSeries* Line(TColor AColor, std::initializer_list<std::pair<double, double>> APoints) {
    auto* s = Chart.AddSeries<TFastLineSeries>();
    s->SeriesColor = AColor;
    for (const auto& [x, y] : APoints) s->AddXY(x, y);
    return s;
  }
  // A pixel of AColor within two rows of the row AY at column AX (dots).
  bool Near(int AX, int AY, TColor AColor) const {
    for (int x = AX - 1; x <= AX + 1; ++x)
      for (int y = AY - 2; y <= AY + 2; ++y)
        if (At(x, y) == AColor) return true;
    return false;
  }
  int XAt(double AValue) const { return Chart.BottomAxis()->CalcPosValue(AValue); }
  int Y(double APrice) const { return Chart.GetYPos(APrice); }

  std::unique_ptr<TChartPainting> Painting;
};

TEST_F(GuideLinesTest, SeriesContinueTheirLastSegment) {
  // Rising by 2 per point, last point at 19: at 22 the guide stands at 88.
  Line(clFuchsia, {{17, 78}, {18, 80}, {19, 82}});
  Line(clLime, {{19, 82}});
  Paint();
  EXPECT_TRUE(Near(XAt(22), Y(88), clFuchsia));
  EXPECT_FALSE(Near(XAt(22), Y(82), clLime)) << "one point";
  StyleInis[size_t(chtDay)].RightLine = false;
  Paint();
  EXPECT_FALSE(Near(XAt(22), Y(88), clFuchsia)) << "the option off";
}

TEST_F(GuideLinesTest, HistogramContinuesOnTheSeriesOfItsSign) {
  // The histogram's pane, -10..10, in place of the volume pane.
  TChartAxis* pane = Chart.FAxisDeki;
  pane->SetMinMax(-10, 10);
  for (int k = 1; k <= 3; ++k) {
    auto* s = Chart.AddSeries<TBarSeries>();
    s->SeriesColor = k == 1 ? clFuchsia : (k == 2 ? clLime : clAqua);
    s->SetCustomVertAxis(pane);
    s->AddXY(18, 0);
    s->AddXY(19, 0);
    Chart.FBarSrMACD[size_t(k)] = s;
  }
  // Negative on the last bar and rising: the guide climbs from -1.
  Chart.Datas[28].X().MACD = Currency(-2);
  Chart.Datas[29].X().MACD = Currency(-1);
  Paint();
  bool pos = false, neg = false;
  for (int x = XAt(22) - 3; x <= XAt(22) + 3; ++x)
    for (int y = 0; y < 400; ++y) {
      pos = pos || At(x, y) == clFuchsia;
      neg = neg || At(x, y) == clLime;
    }
  EXPECT_FALSE(pos);
  EXPECT_TRUE(neg);
}

TEST_F(GuideLinesTest, ChannelsContinueFinishedSegmentsOnly) {
  Show(chiTreSk);
  // A finished segment 12..18 whose centre rises 1 per bar, and the
  // current one 19..29 (reaching the last priced bar).
  for (int i = 12; i <= 29; ++i) {
    TData& b = Chart.Datas[size_t(i)];
    b.X().TreSk = {Currency(), Currency(65 + i), Currency(60 + i), Currency(), Currency()};
  }
  Chart.ChannelWins[2] = {{19, 29}, {12, 18}};
  Paint();
  const TColor centre = LinePens[113].Color;
  // Point 22 is bar 32: the centre's continuation stands at 60 + 32 there.
  EXPECT_TRUE(Near(XAt(22), Y(92), centre));
  EXPECT_TRUE(Near(XAt(22), Y(97), LinePens[112].Color)) << "the +1σ line parallel to it";
  Chart.ChannelWins[2] = {{19, 29}};
  Paint();
  EXPECT_FALSE(Near(XAt(22), Y(92), centre));
}

}  // namespace
