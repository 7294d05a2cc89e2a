// The bar variants along the time axis on the fixture chart, each on a pane
// of its own in the lower part of the price area (90..140): new-price and
// brick boxes, the last bar's pointer, point-and-figure boxes, in-out
// candles and the averaged-candle set.

#include "PaintFixture.h"
#include "platform/chart/ChartAxis.h"

namespace {

class TimeAxisBarsTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    // Room right of the last bar for its pointer.
    Chart.BottomAxis()->SetMinMax(0, 25);
  }
  // Shows AItem on a pane over rows 40..60 % of the chart.
  TChartAxis* Pane(TChtItem AItem) {
    Show(AItem);
    TChartAxis* a = Chart.AddCustomAxis();
    a->StartPosition = 40;
    a->EndPosition = 60;
    a->SetMinMax(90, 140);
    a->Grid.Visible = false;
    Chart.FAxis(AItem) = a;
    Chart.UpdateLayout();
    return a;
  }
  int X(int ABar) const { return Chart.GetXPos(ABar - Chart.SIndex); }
  // AColor within a pixel of (AX, AY): lines off the axes round either way.
  bool Near(int AX, int AY, TColor AColor) const {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (At(AX + dx, AY + dy) == AColor) return true;
    return false;
  }

  std::unique_ptr<TChartPainting> Painting;
};

TEST_F(TimeAxisBarsTest, NewPriceBoxDrawnOnceAtItsLastBar) {
  TChartAxis* pane = Pane(chiSinNC);
  Paint();
  const int y = pane->CalcPosValue(105);
  const TColor before = At(X(12), y);
  Chart.SinNes = {{.First = 10, .Last = 14, .Start = Currency(100), .End = Currency(110)},
                  {.First = 15, .Last = 29, .Start = Currency(110), .End = Currency(112)}};
  Paint();
  EXPECT_NE(At(X(12), y), before) << "the box spans bars 10..14";
  EXPECT_NE(At(X(10), y), before);
  EXPECT_EQ(At(X(17), y), before) << "the next box lies higher";
}

TEST_F(TimeAxisBarsTest, BrickBoxLinesAndThePointerOfTheLastBar) {
  TChartAxis* pane = Pane(chiRenkC);
  Chart.GetParam().RenkoR = false;
  Chart.GetParam().RenkoW = Currency(3);
  // Three bricks down from 120 on bar 20; bar 21 starts the next box.
  Chart.Datas[20].X().RenkoNew = -3;
  Chart.Datas[20].X().RenkoSt = Currency(120);
  Chart.Datas[20].X().RenkoEd = Currency(111);
  Chart.Datas[21].X().RenkoNew = 1;
  Chart.Datas[21].X().RenkoSt = Currency(111);
  Chart.Datas[21].X().RenkoEd = Currency(114);
  Paint();
  const TColor pen = LinePens[396].Color;
  EXPECT_EQ(At(X(20), pane->CalcPosValue(117)), pen) << "one brick below the open";
  EXPECT_EQ(At(X(20), pane->CalcPosValue(114)), pen) << "two bricks below";
  // Bar 29 (close 129) ends no box but is the last priced bar.
  const int px = X(29) + Painting->P.H;
  EXPECT_EQ(At(px + 10, pane->CalcPosValue(129)), TColor(clBlack));
  EXPECT_EQ(At(px + 4, pane->CalcPosValue(129)), TColor(clBlack)) << "the triangle";
}

TEST_F(TimeAxisBarsTest, KagiChangesItsPenAtTheBreak) {
  TChartAxis* pane = Pane(chiKagiC);
  Chart.Kagis = {TPfData{10, 29, Currency(100), Currency(125)}};
  for (int i = 10; i < 30; ++i) {
    Chart.Datas[size_t(i)].X().KagiEd = Currency(i < 20 ? 110 : i == 20 ? 120 : 126);
    Chart.Datas[size_t(i)].X().KagiCnt = -1;  // the walk's direction, falling
  }
  // Bar 20 breaks above the last shoulder at 115: thin up to it, thick after.
  Chart.Datas[20].X().KgBrk = Currency(115);
  Chart.Datas[20].X().KgCnt = 1001;
  Paint();
  const auto y = [&](double v) { return pane->CalcPosValue(v); };
  const int w = Painting->P.W, h = Painting->P.H;
  const TColor yang = LinePens[149].Color, yin = LinePens[150].Color;
  ASSERT_NE(yang, yin);
  EXPECT_TRUE(Near(X(20) - w + 1, y(110), yin)) << "the thin part from the bar before";
  EXPECT_TRUE(Near(X(20) - 1, y(120), yang)) << "the thick part to the bar";
  EXPECT_TRUE(Near(X(15) - h, y(110), yin)) << "before the break: falling, thin";
  EXPECT_TRUE(Near(X(21) - 1, y(126), yang)) << "after the break: thick";
}

TEST_F(TimeAxisBarsTest, PointAndFigureCrossesAndRings) {
  Chart.GetParam().PandFR = false;
  Chart.GetParam().PandFW = Currency(2);
  Show(chiPFC);
  TChartAxis* pane = Chart.AddCustomAxis();
  pane->StartPosition = 30;
  pane->EndPosition = 60;
  pane->SetMinMax(100, 130);
  Chart.FAxisPFC = pane;
  Chart.UpdateLayout();
  // Bar 20 adds two rising boxes up to 120, bar 24 one falling box down to 110.
  Chart.Datas[20].X().PfNew = 2;
  Chart.Datas[20].X().PfEd = Currency(120);
  Chart.Datas[24].X().PfNew = -1;
  Chart.Datas[24].X().PfEd = Currency(110);
  Paint();
  EXPECT_EQ(At(X(20), pane->CalcPosValue(119)), LinePens[54].Color) << "the upper cross's centre";
  EXPECT_EQ(At(X(20), pane->CalcPosValue(117)), LinePens[54].Color) << "the lower cross's centre";
  EXPECT_NE(At(X(20), pane->CalcPosValue(115)), LinePens[54].Color) << "two boxes only";
  EXPECT_NE(At(X(24), pane->CalcPosValue(111)), LinePens[53].Color) << "a ring is hollow";
}

TEST_F(TimeAxisBarsTest, InOutCandleNeedsBothValues) {
  Show(chiInYo);
  Paint();
  const int y = Chart.GetYPos(116);  // under the lows of bars 20 (117) and 21 (118)
  const TColor at20 = At(X(20), y), at21 = At(X(21), y);
  Chart.Datas[20].X().InYoAv1 = Currency(115);  // bar 19 has none
  Chart.Datas[21].X().InYoAv1 = Currency(118);
  Paint();
  EXPECT_EQ(At(X(20), y), at20) << "no value on the bar before";
  EXPECT_NE(At(X(21), y), at21) << "115 to 118";
}

TEST_F(TimeAxisBarsTest, AveragedCandlesOnlyForSetsOneToNine) {
  TChartAxis* pane = Pane(chiCaAvC);
  for (TData& b : Chart.Datas)
    for (TCaAvRec& a : b.X().CaAv)
      a = TCaAvRec{.Op = Currency(100), .Hi = Currency(125), .Lo = Currency(95), .Ed = Currency(120)};
  const int y = pane->CalcPosValue(110);
  Chart.GetParam().CanAvS = 0;
  Paint();
  const TColor none = At(X(20), y);
  for (const auto& [set, drawn] : {std::pair{0, false}, {10, false}, {3, true}}) {
    Chart.GetParam().CanAvS = set;
    Paint();
    EXPECT_EQ(At(X(20), y) != none, drawn) << set;
  }
}

}  // namespace
