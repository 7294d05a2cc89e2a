// The per-bar indicator marks on the fixture chart: numbers and counts
// written only where they change, dots where the Part puts them (the next
// stop dots only after the data, the narrow-range dot in the background
// pass), fractal apexes, squeeze rings on a zero crossing, and the bar and
// line main kinds from the second bar.

#include <algorithm>

#include "PaintFixture.h"
#include "platform/chart/ChartSeries.h"

namespace {

// A painting that shows a chosen main chart kind.
class TKindPainting : public TChartPainting {
 public:
  using TChartPainting::TChartPainting;
  TChtItem GetCandleKind() const override { return Kind; }
  TChtItem Kind = chiCandle;
};

class BarMarksTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TKindPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
  }
  int X(int ABar) const { return Chart.GetXPos(ABar - Chart.SIndex); }
  int Y(double APrice) const { return Chart.GetYPos(APrice); }
  // The loop's mark width and half width at ABar (after a paint).
  int W(int ABar) const {
    const bool perBar = Chart.GetCandleWdth() == 0 || Chart.GetLogarX() >= 1;
    return perBar ? Chart.GetMarkWidth(ABar - Chart.SIndex) : Chart.GetCandleWidth();
  }
  int H(int ABar) const { return W(ABar) / 2; }
  // AColor on row AY or the one below at column AX (an outline's top).
  bool OnRow(int AX, int AY, TColor AColor) const { return At(AX, AY) == AColor || At(AX, AY + 1) == AColor; }
  int Written(const QString& t) const {
    return int(std::count_if(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; }));
  }

  std::unique_ptr<TKindPainting> Painting;
  std::vector<TPaintText> Texts;
};

TEST_F(BarMarksTest, NumbersAndCountsOnlyWhereTheyChange) {
  Show(chiAvZB);
  Show(chiSin8);
  Chart.FLineSrAvZB = Chart.AddSeries<TFastLineSeries>();
  Chart.GetParam().Sin8D = true;
  // Perfect order 1 on bars 12..14, then 2.
  for (int i = 12; i <= 29; ++i) Chart.Datas[size_t(i)].X().AvZB = i <= 14 ? 1 : 2;
  // New highs counted 1, 2, 2, 3 on bars 15..18.
  const int counts[] = {1, 2, 2, 3};
  for (int k = 0; k < 4; ++k) Chart.Datas[size_t(15 + k)].X().Sin8Cnt = counts[k];
  Paint();
  EXPECT_EQ(Written("2"), 2) << "the state 2 once and the count 2 once";
  EXPECT_EQ(Written("1"), 2) << "the state 1 once and the count 1 once";
  EXPECT_EQ(Written("3"), 1);
  EXPECT_EQ(Written(QStringLiteral("・")), 1) << "a repeated count";
  Chart.GetParam().Sin8D = false;
  Texts.clear();
  Paint();
  EXPECT_EQ(Written(QStringLiteral("・")), 0);
}

TEST_F(BarMarksTest, NextStopDotsOnlyAfterTheData) {
  Show(chiPara);
  // Prices up to bar 25; bar 26 holds where the stop goes next.
  for (int i = 26; i <= 29; ++i) Chart.Datas[size_t(i)].Ed = Currency();
  Chart.LastIdx = 25;
  for (int i : {25, 26}) Chart.Datas[size_t(i)].X().ParaHi = Currency(85);
  Paint();
  const TColor pen = LinePens[29].Color;
  const int ring = std::max(H(26) / 2, 2) + 2;
  EXPECT_EQ(At(X(26), Y(85)), pen);
  EXPECT_TRUE(OnRow(X(26), Y(85) - ring, pen)) << "ringed";
  EXPECT_FALSE(OnRow(X(25), Y(85) - ring, pen)) << "not on the last data bar";
}

TEST_F(BarMarksTest, NarrowRangeDotOnItsPane) {
  Show(chiNRD);
  Chart.FLineSrNRD = Chart.AddSeries<TFastLineSeries>();
  Chart.FLineSrNRD->SetCustomVertAxis(Chart.FAxisDeki);
  Chart.Datas[20].X().NrRank = 1;
  Paint();
  const int y = Chart.FLineSrNRD->CalcYPosValue(50);
  EXPECT_EQ(At(X(20), y), TColor(clNavy));
  EXPECT_NE(At(X(21), y), TColor(clNavy));
}

TEST_F(BarMarksTest, FractalApexAndSqueezeRing) {
  Show(chiFrc);
  Show(chiKltBo);
  TChartParam& p = Chart.GetParam();
  p.FrcBe = p.FrcAf = 2;
  Chart.Datas[20].X().FrcMk = QLatin1Char('D');
  Chart.Datas[20].X().FrcCnt = 1;
  // The squeeze pane: a strip inside the price pane, below the candles.
  TChartAxis* pane = Chart.AddCustomAxis();
  pane->StartPosition = 30;
  pane->EndPosition = 40;
  Chart.FLineSrKltBo[1] = Chart.AddSeries<TFastLineSeries>();
  Chart.FLineSrKltBo[1]->SetCustomVertAxis(pane);
  Chart.UpdateLayout();
  for (int i = 20; i <= 29; ++i) Chart.Datas[size_t(i)].X().KltBo = Currency(1);
  Paint();
  const int w = W(20);
  EXPECT_EQ(At(X(20), Y(117) + w), LinePens[269].Color) << "the bottom fractal's apex under the low";
  const TColor squeeze = LinePens[279].Color;
  const int h = H(20);
  const int y = pane->IStartPos() + w;
  EXPECT_EQ(At(X(20), y), squeeze);
  EXPECT_TRUE(OnRow(X(20), y - h - 2, squeeze)) << "ringed where the value crossed zero";
  EXPECT_FALSE(OnRow(X(21), y - h - 2, squeeze)) << "no ring without a crossing";
}

TEST_F(BarMarksTest, BarAndLineMainKinds) {
  Painting->Kind = chiLine;
  Paint();
  const TColor pen = LinePens[354].Color;
  const int x = (X(15) + X(16)) / 2;
  bool found = false;
  for (int y = Y(117); y <= Y(113); ++y) found = found || At(x, y) == pen;
  EXPECT_TRUE(found) << "the close line between bars 15 and 16";
  Painting->Kind = chiBar;
  Paint();
  EXPECT_NE(At(X(15), Y(114)), TColor(clWhite)) << "the high-low line of bar 15";
}

}  // namespace
