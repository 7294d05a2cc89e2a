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

namespace {

// The sample stock shown with its automatic trend line (pen 26) and the
// first average (pen 5) in colours of their own.
class TrendLineRender : public ChartRenderTest {
 protected:
  void SetUp() override {
    ChartRenderTest::SetUp();
    ASSERT_TRUE(QFile::copy(SampleSourceFolder() + "1332.d", Dat() + "1332.d"));
    Pens = LinePens;
    LinePens[5] = TLinePen{psSolid, 1, TColor(0x000000C0)};
    LinePens[26] = TLinePen{psSolid, 1, TColor(0x0000C000)};
    Chart.SetView(&View);
    Chart.Loaded();
    Chart.SetSize(900, 600);
    Chart.ShowKabuka(QStringLiteral("1332"), true, false);
    ASSERT_TRUE(Chart.HasData());
    Chart.GetParam().Ave1 = 5;
    TChtItems items;
    items.Include(chiAv1);
    items.Include(chiTrend);
    Chart.SetChtIndexs(items);
    Chart.Resize();
    Chart.ShowKabuka(-1, -1, false);
    Chart.Resize();
  }
  void TearDown() override { LinePens = Pens; }
  QImage Draw() {
    QImage image(900, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    Chart.Draw(&image);
    return image;
  }
  static int Count(const QImage& AImage, QRgb AColour) {
    int n = 0;
    for (int y = 0; y < AImage.height(); ++y)
      for (int x = 0; x < AImage.width(); ++x) n += AImage.pixel(x, y) == AColour;
    return n;
  }
  static constexpr QRgb TrendColour = qRgb(0, 0xC0, 0);
  static constexpr QRgb AverageColour = qRgb(0xC0, 0, 0);
  decltype(LinePens) Pens;
  TShownView View;
  TChartA Chart;
};

}  // namespace

TEST_F(TrendLineRender, AutomaticTrendLineRunsThroughTheTurningPoints) {
  TChartSeries* line = Chart.FLineSrTrend;
  ASSERT_NE(line, nullptr);
  ASSERT_GE(Chart.TrendDatas.size(), 3u);
  // One point per turning point after the range point, at the point's bar.
  ASSERT_EQ(line->Count(), int(Chart.TrendDatas.size()) - 1);
  // The two anchors of the sample's line: the zigzag starts at the first
  // displayed bar's close and ends at the last priced bar's close; the
  // first turn between them is a peak on its bar's high.
  const struct {
    const char* Name;
    int Point;  // of the line
    TDateTime Date;
    double Price;
  } anchors[] = {
      {"first anchor: the first displayed bar", 0, EncodeDate(2024, 12, 24), 900},
      {"the first turn, a peak on its high", 1, EncodeDate(2025, 1, 9), 960},
      {"last anchor: the last priced bar", line->Count() - 1, EncodeDate(2025, 6, 27), 1001},
  };
  for (const auto& a : anchors) {
    const int bar = int(line->XValues[a.Point]);
    ASSERT_GE(bar, 0) << a.Name;
    EXPECT_EQ(Chart.Datas[size_t(bar)].Dt, a.Date) << a.Name;
    EXPECT_EQ(line->YValues[a.Point], a.Price) << a.Name;
  }
  EXPECT_EQ(int(line->XValues[0]), Chart.SIndex);
  EXPECT_EQ(int(line->XValues[line->Count() - 1]), Chart.LastIdx);
  EXPECT_EQ(Chart.Datas[size_t(Chart.LastIdx)].Ed, Currency(1001));
  EXPECT_EQ(Chart.Datas[size_t(line->XValues[1])].Hi, Currency(960));
  // Every point is its record's bar and price.
  for (int k = 0; k < line->Count(); ++k) {
    EXPECT_EQ(line->XValues[k], Chart.TrendDatas[size_t(k) + 1].Idx) << k;
    EXPECT_EQ(line->YValues[k], Chart.TrendDatas[size_t(k) + 1].Price.ToDouble()) << k;
  }

  // Drawn in its pen: pixels of the colour lie around the middle of the
  // first displayed segment and nowhere outside the price pane.
  const QImage image = Draw();
  int k = 0;
  while (k + 1 < line->Count() && line->XValues[k] < Chart.SIndex) ++k;
  ASSERT_LT(k + 1, line->Count());
  const int mx = (line->CalcXPos(k) + line->CalcXPos(k + 1)) / 2;
  const int my = (line->CalcYPos(k) + line->CalcYPos(k + 1)) / 2;
  int near = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) near += image.pixel(mx + dx, my + dy) == TrendColour;
  EXPECT_GT(near, 0) << "at (" << mx << ", " << my << ")";
  for (int x = 0; x < image.width(); ++x)
    for (int y = Chart.LeftAxis()->IEndPos() + 2; y < image.height(); ++y)
      ASSERT_NE(image.pixel(x, y), TrendColour) << x << ", " << y;
}

TEST_F(TrendLineRender, VolumeWidthBarsPutTheTurnsAtTheirPricePoints) {
  TChtItems items = Chart.GetItemSets().ChtIndexs;
  items.Include(chiArms);
  Chart.SetChtIndexs(items);
  Chart.ShowKabuka(-1, -1, false);
  TChartSeries* line = Chart.FLineSrTrend;
  ASSERT_NE(line, nullptr);
  double x = 0;
  // A bar with a price point takes that point's x; one before the display
  // has none and adds no point.
  ASSERT_TRUE(Chart.GetBarX(Chart.SIndex + 3, x));
  EXPECT_EQ(x, Chart.FArrowKabuka->XValues[3]);
  EXPECT_NE(x, Chart.SIndex + 3) << "the volume position, not the bar";
  if (Chart.SIndex > 0) {
    EXPECT_FALSE(Chart.GetBarX(Chart.SIndex - 1, x));
    EXPECT_EQ(x, -1);
  }
  int shown = 0;
  for (size_t j = 1; j < Chart.TrendDatas.size(); ++j) shown += Chart.TrendDatas[j].Idx >= Chart.SIndex;
  ASSERT_EQ(line->Count(), shown);
  for (int k = 0; k < line->Count(); ++k) {
    const TTrendData& t = Chart.TrendDatas[Chart.TrendDatas.size() - size_t(line->Count()) + size_t(k)];
    EXPECT_EQ(line->XValues[k], Chart.FArrowKabuka->XValues[t.Idx - Chart.SIndex]) << k;
  }
}

TEST_F(TrendLineRender, ACodeWithoutAPriceFileLeavesNothingOfTheOldChart) {
  QImage image = Draw();
  ASSERT_GT(Count(image, TrendColour), 0);
  ASSERT_GT(Count(image, AverageColour), 0);
  Chart.ShowKabuka(QStringLiteral("9999"), true, false);
  for (int i = 0; i < Chart.SeriesCount(); ++i) EXPECT_EQ(Chart.Series(i)->Count(), 0) << "series " << i;
  EXPECT_FALSE(Chart.HasData()) << "no bar of the old code stays for a redisplay";
  image = Draw();
  EXPECT_EQ(Count(image, TrendColour), 0);
  EXPECT_EQ(Count(image, AverageColour), 0);
  // A redisplay of the emptied chart brings nothing back.
  Chart.ShowKabuka(-1, -1, false);
  image = Draw();
  EXPECT_EQ(Count(image, TrendColour), 0);
  EXPECT_EQ(Count(image, AverageColour), 0);
}
