// A shown chart of the sample stock "1332" (daily bars with volume) and a
// lower pane, run and painted offscreen into an image: the volume bars
// stand where their bars are and reach the height the volume pane's range
// gives them; the price arrows sit on the bars' highs and lows.

#include <QImage>

#include "ChartFixture.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/ProgramFolder.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

namespace {

class TShownView : public TRecordingView {
 public:
  bool ChartVisible() override { return true; }
  TStripSizes StripSizes() override { return {true, 20, 14}; }
};

class ChartRenderTest : public ChartTest {};

}  // namespace

TEST_F(ChartRenderTest, SampleStockWithVolumeAndALowerPane) {
  for (const QString& name : {QStringLiteral("1332.d")})
    ASSERT_TRUE(QFile::copy(SampleSourceFolder() + name, Dat() + name)) << name.toStdString();
  TShownView view;
  TChartA chart;
  chart.SetView(&view);
  chart.Loaded();
  chart.SetSize(900, 600);
  const TColor volColor = TColor(0x00C08040);
  const auto pens = LinePens;
  LinePens[108].Color = volColor;
  // Loaded and laid out, then shown again with the items over the laid-out
  // panes (the series construction makes the items' series and empties
  // every series).
  chart.ShowKabuka(QStringLiteral("1332"), true, false);
  ASSERT_TRUE(chart.HasData());
  ASSERT_TRUE(chart.HasDk);
  TChartParam& p = chart.GetParam();
  p.DekiD = 0;
  p.DekiSk = false;
  p.Ave1 = 5;
  TChtItems items;
  items.Include(chiDeki);
  items.Include(chiAv1S);
  chart.SetChtIndexs(items);
  chart.Resize();
  chart.ShowKabuka(-1, -1, false);
  chart.Resize();
  ASSERT_NE(chart.FLineSrAv1S, nullptr);

  // The volume pane: 0 .. 1.1 x the tallest bar; the lower pane after it.
  const double tallest = chart.FBarSrDeki->MaxYValue();
  ASSERT_GT(tallest, 0);
  EXPECT_FALSE(chart.FAxisDeki->Automatic);
  EXPECT_DOUBLE_EQ(chart.FAxisDeki->Maximum(), Currency(tallest * 1.1).ToDouble());
  EXPECT_EQ(chart.FAxisDeki->Minimum(), 0);
  EXPECT_FALSE(chart.FAxis(chiAv1S)->Automatic) << "the lower pane got its range";
  EXPECT_EQ(chart.FLineSrAv1S->Count(), chart.LastIdx - chart.SIndex + 1 - std::max(0, 6 - chart.SIndex))
      << "one zero point per priced bar after the warm-up";

  QImage image(900, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  chart.Draw(&image);

  // The bar of the tallest volume: its column is in the volume colour from
  // the pane's bottom to 1 / 1.1 of the pane's height, and not above it.
  int tallIdx = 0;
  for (int k = 0; k < chart.FBarSrDeki->Count(); ++k)
    if (chart.FBarSrDeki->YValues[k] == tallest) tallIdx = k;
  const int x = chart.FBarSrDeki->CalcXPos(tallIdx);
  const int yTop = chart.FBarSrDeki->CalcYPos(tallIdx);
  const int yBottom = chart.FAxisDeki->IEndPos();
  const QRgb want = qRgb(volColor & 0xFF, (volColor >> 8) & 0xFF, (volColor >> 16) & 0xFF);
  EXPECT_EQ(image.pixel(x, (yTop + yBottom) / 2), want) << "inside the tallest volume bar";
  EXPECT_EQ(image.pixel(x, yTop + 2), want) << "just below its top";
  EXPECT_NE(image.pixel(x, yTop - 3), want) << "above it";
  const double paneH = yBottom - chart.FAxisDeki->IStartPos();
  EXPECT_NEAR((yBottom - yTop) / paneH, 1 / 1.1, 0.02) << "the tallest bar fills 1 / 1.1 of its pane";

  // The arrows stand on the bars' highs and lows, one per displayed bar.
  ASSERT_EQ(chart.FArrowKabuka->Count(), chart.EIndex - chart.SIndex + 1);
  const TData& last = chart.Datas[size_t(chart.LastIdx)];
  const int k = chart.LastIdx - chart.SIndex;
  EXPECT_EQ(chart.FArrowKabuka->XValues[k], chart.LastIdx);
  EXPECT_EQ(chart.FArrowKabuka->YValues[k], last.Hi.ToDouble());
  EXPECT_EQ(chart.FArrowKabuka->EndYValues[k], last.Lo.ToDouble());
  const int xl = chart.FArrowKabuka->CalcXPos(k);
  EXPECT_GT(xl, chart.FBarSrDeki->CalcXPos(0)) << "price and volume share the time axis";
  EXPECT_EQ(xl, chart.FBarSrDeki->CalcXPos(k + 1)) << "the extra empty volume bar sits first";
  LinePens = pens;
}

TEST_F(ChartRenderTest, SampleStockShowsItsAverageAndAnOscillatorPane) {
  ASSERT_TRUE(QFile::copy(SampleSourceFolder() + "1332.d", Dat() + "1332.d"));
  TShownView view;
  TChartA chart;
  chart.SetView(&view);
  chart.Loaded();
  chart.SetSize(900, 600);
  const auto pens = LinePens;
  LinePens[5] = TLinePen{psSolid, 2, TColor(0x000000C0)};   // the first average
  LinePens[65] = TLinePen{psSolid, 2, TColor(0x00C00000)};  // the RSI line
  chart.ShowKabuka(QStringLiteral("1332"), true, false);
  ASSERT_TRUE(chart.HasData());
  TChartParam& p = chart.GetParam();
  p.Ave1 = 5;
  TChtItems items;
  items.Include(chiAv1);
  items.Include(chiRSI1);
  chart.SetChtIndexs(items);
  chart.Resize();
  chart.ShowKabuka(-1, -1, false);
  chart.Resize();
  ASSERT_NE(chart.SeriesAv1, nullptr);
  ASSERT_NE(chart.FLineSrRSI[1], nullptr);
  ASSERT_NE(chart.FAxis(chiRSI1), nullptr);
  EXPECT_EQ(chart.FLineSrRSI[2], nullptr) << "the second RSI is off";
  EXPECT_GT(chart.SeriesAv1->Count(), 0);
  EXPECT_GT(chart.FLineSrRSI[1]->Count(), 0);

  QImage image(900, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  chart.Draw(&image);
  // Pixels of each line's colour lie in its own pane: the average in the
  // price pane, the RSI in the lower pane below it.
  auto rowsOf = [&](QRgb c, int& top, int& bottom) {
    top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == c) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
  };
  int avTop = 0, avBottom = 0, rsiTop = 0, rsiBottom = 0;
  rowsOf(qRgb(0xC0, 0, 0), avTop, avBottom);
  rowsOf(qRgb(0, 0, 0xC0), rsiTop, rsiBottom);
  ASSERT_GE(avBottom, 0) << "the average is drawn";
  ASSERT_GE(rsiBottom, 0) << "the RSI is drawn";
  const TChartAxis* rsi = chart.FAxis(chiRSI1);
  EXPECT_LE(avBottom, chart.LeftAxis()->IEndPos());
  EXPECT_GE(rsiTop, rsi->IStartPos());
  EXPECT_LE(rsiBottom, rsi->IEndPos());
  LinePens = pens;
}
