// The right-edge scale labels: the label item's priority, the band lines'
// texts and the overlap rule.

#include "chartpaint/axes/ScaleLabels.h"

#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace {

// Tests built on this fixture set the chart's parameters and shown items first, then either ask
// for the label item directly or run a full paint with a text log attached and look the labels up
// in it. The band texts and the placement rule are tested without a chart.
class ScaleLabels : public PaintTest {};

TEST_F(ScaleLabels, TheFirstShownItemWithItsOptionOnIsLabelled) {
  TChartParam& p = Chart.GetParam();
  TChtItems items;
  for (const TScaleLabelRow& r : ScaleLabelRows()) {
    items.Include(r.Item);
    // Option is a pointer to a member of the parameters, so the loop switches off the option of
    // each row while its item stays shown.
    p.*r.Option = false;
  }
  Chart.SetChtIndexs(items);
  EXPECT_EQ(GetScaleLabelItem(Chart), chiNone) << "no option on";
  p.PivoR = true;
  p.AveZR = true;
  EXPECT_EQ(GetScaleLabelItem(Chart), chiAvZ) << "the averages come before the pivots";
  p.AveZR = false;
  EXPECT_EQ(GetScaleLabelItem(Chart), chiPivo);
  p.PtCanD = 1;
  EXPECT_EQ(GetScaleLabelItem(Chart), chiNone) << "not with the parent bars' display";
  p.PtCanD = 0;
  items.Exclude(chiPivo);
  // PivoR is still on here, so the answer can move on to chiAtrB only because chiPivo has left the
  // shown set.
  Chart.SetChtIndexs(items);
  p.AtrR = true;
  EXPECT_EQ(GetScaleLabelItem(Chart), chiAtrB) << "an option of an item not shown does not count";
}

TEST(ScaleLabelTexts, BandLines) {
  const QString price = QStringLiteral("1,234");
  struct TCase {
    int Line;
    bool Atr;
    const char* Text;
  } cases[] = {
      {0, false, "+3.0σ 1,234"}, {1, false, "* +2.5σ 1,234"}, {2, false, "+1.0σ 1,234"}, {2, true, "+1.3σ 1,234"},
      {3, false, "0.0σ 1,234"},  {4, false, "-1.0σ 1,234"},   {4, true, "-1.0σ 1,234"},  {5, false, "* -2.0σ 1,234"},
  };
  for (const TCase& k : cases)
    EXPECT_EQ(BandLineText(k.Line, Currency::FromDouble(2.5), Currency(-2), k.Atr, price), QString::fromUtf8(k.Text))
        << k.Line << k.Atr;
}

TEST(ScaleLabelPlacement, OverlapsAndPaneBounds) {
  // Text height 12: a label closer than 10 pixels below the last written
  // one is dropped unless starred; labels outside 100..(300 - 12) are not.
  std::vector<TScaleLabel> l = {{90}, {120}, {125}, {128, true}, {140}, {289}, {288}};
  // 90 lies above the pane and 289 is one past the last allowed top of 288. 125 is 5 below 120 and
  // goes, 128 is 8 below but starred, 140 is 12 below 128 and stays. 288 is written although 289
  // comes before it, so a dropped label does not count as a neighbour.
  PlaceScaleLabels(l, 100, 300, 12);
  std::vector<bool> written;
  for (const TScaleLabel& x : l) written.push_back(x.Written);
  EXPECT_EQ(written, (std::vector<bool>{false, true, false, true, true, false, true}));
}

TEST_F(ScaleLabels, PivotLabelsAtTheirRowsWithoutOverlap) {
  TChartParam& p = Chart.GetParam();
  p.PivoR = true;
  p.PivoK1 = 5;
  // Counting the levels from HBOP as 0 down to LBOP as 6, the values 5 and 0 match the two labels
  // expected with a star, S2 and HBOP.
  p.PivoU1 = 0;
  TChtItems items;
  items.Include(chiPivo);
  Chart.SetChtIndexs(items);
  TData& b = Chart.Datas[size_t(Chart.LastIdx)];
  b.X().PivoHBOP = Currency(146);
  b.X().PivoR2 = Currency(138);
  b.X().PivoR1 = Currency::FromDouble(137.5);  // too close under R2
  b.X().PivoP = Currency(125);
  b.X().PivoS1 = Currency(115);
  b.X().PivoS2 = Currency(110);
  b.X().PivoLBOP = Currency(20);  // below the pane
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> log;
  painting.TextLog = &log;
  Paint();
  // Builds the expected text with the chart's own price format, so the test holds no formatted
  // numbers. A null result means that no such label was written.
  const auto find = [&](const QString& AName, Currency AValue) -> const TPaintText* {
    QString price;
    painting.PriceToStr(2, false, price, AValue);
    for (const TPaintText& t : log)
      if (t.Text == AName + QLatin1Char(' ') + price) return &t;
    return nullptr;
  };
  const TPaintText* s2 = find(QStringLiteral("* S2"), b.X().PivoS2);
  ASSERT_NE(s2, nullptr) << "the chosen buy level is starred";
  EXPECT_EQ(s2->Color, clRed);
  EXPECT_EQ(s2->At.y(), Chart.GetYPos(110) - Chart.Canvas().TextHeight(QStringLiteral("0")) / 2);
  const QRect r = Chart.ChartRect();
  EXPECT_EQ(s2->At.x() + Chart.Canvas().TextWidth(s2->Text), r.left() + r.width() - 1);
  ASSERT_NE(find(QStringLiteral("* HBOP"), b.X().PivoHBOP), nullptr);
  EXPECT_EQ(find(QStringLiteral("Pivot"), b.X().PivoP)->Color, clBlack);
  EXPECT_NE(find(QStringLiteral("R2"), b.X().PivoR2), nullptr);
  EXPECT_EQ(find(QStringLiteral("R1"), b.X().PivoR1), nullptr) << "dropped under the label above it";
  EXPECT_EQ(find(QStringLiteral("LBOP"), b.X().PivoLBOP), nullptr) << "outside the price pane";
}

TEST_F(ScaleLabels, AveragesFollowTheOrderCodeAtTheCursorBar) {
  TChartParam& p = Chart.GetParam();
  p.AveZR = true;
  p.AveZ1 = 5;
  p.AveZ2 = 25;
  p.AveZ3 = 75;
  TChtItems items;
  items.Include(chiAvZ);
  Chart.SetChtIndexs(items);
  // The averages are stored on the cursor bar, whereas the pivot test stores its levels on the
  // last bar.
  TData& b = Chart.Datas[size_t(Chart.CursorIdx)];
  b.X().AvZ1 = Currency(110);
  b.X().AvZ2 = Currency(130);
  b.X().AvZ3 = Currency(120);
  b.X().AvZB = 3;  // Z2, Z3, Z1 from the top
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> log;
  painting.TextLog = &log;
  Paint();
  std::vector<const TPaintText*> labels;
  for (const TPaintText& t : log)
    if (t.Text.startsWith(QStringLiteral("Ave("))) labels.push_back(&t);
  ASSERT_EQ(labels.size(), 6u) << "three labels in each invocation";
  EXPECT_TRUE(labels[0]->Text.startsWith(QStringLiteral("Ave(25) ")));
  EXPECT_TRUE(labels[1]->Text.startsWith(QStringLiteral("Ave(75) ")));
  EXPECT_TRUE(labels[2]->Text.startsWith(QStringLiteral("Ave( 5) ")));
  const int t = Chart.Canvas().TextHeight(QStringLiteral("0"));
  // 120 is the middle of the three averages. With a text height of 12 the first label's top is 18
  // pixels above that row, and the second one's is 16 lower, at 2 above it.
  EXPECT_EQ(labels[0]->At.y(), Chart.GetYPos(120) - t / 2 - t) << "placed from the second average's row";
  EXPECT_EQ(labels[1]->At.y(), labels[0]->At.y() + t + 4);
  EXPECT_EQ(labels[0]->Color, LinePens[388].Color);
}

}  // namespace
