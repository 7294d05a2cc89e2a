// Own trade and own simulation marks: a bar with a buy and a sell trade
// (marks at the top 6 px apart, a red memo block), the close of a long
// without a position before it (its top mark only), a cancel beside a limit
// of the same side (the limit arrow only), and own-trade marks off while
// only the own-simulation marks are shown.

#include "PaintFixture.h"
#include "components/ShadedDrawing.h"

namespace {

class OwnMarksTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Chart.Trades.push_back(TTrade{});  // the chart has a trade list
    // The title row above the price pane.
    Chart.MarginTop = 12;
    Chart.UpdateLayout();
  }
  int X(int ABar) const { return Chart.GetXPos(ABar - Chart.SIndex); }
  int Y(double APrice) const { return Chart.GetYPos(APrice); }
  int Top() const { return Chart.LeftAxis()->IStartPos(); }

  std::unique_ptr<TChartPainting> Painting;
};

TEST_F(OwnMarksTest, BuyAndSellTradeOnOneBar) {
  Show({chiTrMk});
  TData& b = Chart.Datas[20];
  b.S().BuyPrice = Currency(118);
  b.S().SellPrice = Currency(121);
  Paint();
  // Light marks: outlined in the side's pen, filled lighter.
  const auto is = [](TColor APixel, int APen) {
    const TColor pen = LinePens[size_t(APen)].Color;
    return APixel == pen || APixel == QColorToColor(DarkenColor(ColorToQColor(pen), -192));
  };
  // The buy mark widens downwards from the top, the sell mark upwards from
  // 6 px lower.
  EXPECT_TRUE(is(At(X(20) + 2, Top() + 5), 240));
  EXPECT_TRUE(is(At(X(20) + 2, Top() + 1), 241));
  EXPECT_EQ(Painting->MemoStrip.pixel(X(20), 1), ColorToQColor(clRed).rgb());
  // Only the own-simulation marks shown: no trade marks.
  Show({});
  TChtItems items;
  items.Include(chiSmMk);
  Chart.SetChtIndexs(items);
  Paint();
  EXPECT_FALSE(is(At(X(20) + 2, Top() + 5), 240));
  EXPECT_NE(Painting->MemoStrip.pixel(X(20), 1), ColorToQColor(clRed).rgb());
}

TEST_F(OwnMarksTest, CloseOfALongDrawsItsStepOnlyAfterAPosition) {
  Show({chiSmMk, chiSmAv});
  TData& a = Chart.Datas[19];
  TData& b = Chart.Datas[20];
  b.X().MySimBuyState = 1 << 2;
  b.X().MySimBuyExit = Currency(90);
  Paint();
  const TColor buy = LinePens[240].Color;
  EXPECT_EQ(At(X(20), Top() + 10), buy) << "the flipped top mark";
  EXPECT_NE(At(X(20) - 2, Y(90)), TColor(clRed)) << "no exit arrow without a position";
  a.X().MySimBuyCnt = 2;
  a.X().MySimBuyAmount = Currency(170);  // average 85
  Paint();
  EXPECT_EQ(At((X(19) + X(20)) / 2, Y(85)), LinePens[58].Color) << "the average step";
  EXPECT_EQ(At(X(20) - 3, Y(90)), TColor(clRed)) << "the exit arrow left of the bar";
}

TEST_F(OwnMarksTest, CancelBesideALimitDrawsTheLimitOnly) {
  Show({chiSmAv});
  TData& a = Chart.Datas[19];
  TData& b = Chart.Datas[20];
  a.X().MySimBuyLimit = Currency(80);
  b.X().MySimBuyLimit = Currency(90);
  b.X().MySimBuyState = (1 << 3) | (1 << 4);
  Paint();
  const int h = Chart.GetMarkWidth(10) / 2;
  // The hollow limit arrow right of the bar at 90; no cancel arrow at 80.
  EXPECT_EQ(At(X(20) + h + 1, Y(90)), TColor(clRed));
  EXPECT_NE(At(X(20) - h - 2, Y(80)), TColor(clRed));
}

}  // namespace
