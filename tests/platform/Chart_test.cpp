#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <thread>

#include "widgetbase/ChartWidget.h"

namespace {
TColor At(const QImage& img, int x, int y) { return QColorToColor(img.pixelColor(x, y)); }

// The pixel of a value on a vertical axis from its start and end percent,
// worked out here independently of the axis code.
int ExpectedY(const QRect& r, double startPct, double endPct, double min, double max, double v) {
  const double top = r.top() + std::lround((r.height() - 1) * startPct / 100);
  const double bottom = r.top() + std::lround((r.height() - 1) * endPct / 100);
  return int(std::lround(bottom - (v - min) / (max - min) * (bottom - top)));
}

// A price chart as the chart window builds one: a time axis of ten bars, the
// price pane with an invisible reference series and candles drawn by the
// series paint event, a moving-average line, and two lower panes on custom
// axes (volume bars, an oscillator line).
struct TPriceChart : ::testing::Test {
  static constexpr double Open[10] = {150, 155, 160, 158, 162, 170, 168, 165, 172, 175};
  static constexpr double Close[10] = {155, 160, 158, 162, 170, 168, 165, 172, 175, 171};
  TChart Chart;
  TArrowSeries* Kabuka = nullptr;
  TFastLineSeries* Average = nullptr;
  TChartAxis* VolAxis = nullptr;
  TChartAxis* OscAxis = nullptr;
  TBarSeries* Volume = nullptr;
  TFastLineSeries* Osc = nullptr;

  void SetUp() override {
    Chart.SetSize(500, 400);
    Chart.Color = clSilver;
    Chart.BackColor = clWhite;
    Chart.MarginLeft = 2;
    Chart.MarginRight = 2;
    Chart.MarginTop = 5;
    Chart.MarginBottom = 5;
    Chart.BottomAxis()->LabelsVisible = false;
    Chart.BottomAxis()->Grid.Visible = false;
    Chart.BottomAxis()->SetMinMax(-0.5, 9.5);
    TChartAxis* price = Chart.LeftAxis();
    price->SetMinMax(100, 200);
    price->EndPosition = 50;
    price->Grid.Visible = false;
    price->AxisValuesFormat = QStringLiteral("0");
    price->Increment = 25;
    VolAxis = Chart.AddCustomAxis();
    VolAxis->StartPosition = 55;
    VolAxis->EndPosition = 75;
    VolAxis->SetMinMax(0, 10);
    VolAxis->Grid.Visible = false;
    OscAxis = Chart.AddCustomAxis();
    OscAxis->StartPosition = 80;
    OscAxis->EndPosition = 100;
    OscAxis->SetMinMax(-1, 1);
    OscAxis->Grid = TChartPen{.Color = clGray, .Style = psSolid};

    Kabuka = Chart.AddSeries<TArrowSeries>();
    Kabuka->SeriesColor = Chart.BackColor;
    Average = Chart.AddSeries<TFastLineSeries>();
    Average->SeriesColor = clRed;
    Volume = Chart.AddSeries<TBarSeries>();
    Volume->SetCustomVertAxis(VolAxis);
    Volume->SeriesColor = clBlue;
    Volume->BarPen.Visible = false;
    Volume->BarWidthPercent = 50;
    Osc = Chart.AddSeries<TFastLineSeries>();
    Osc->SetCustomVertAxis(OscAxis);
    Osc->SeriesColor = clGreen;
    for (int i = 0; i < 10; ++i) {
      Kabuka->AddXY(i, Close[i]);
      Average->AddXY(i, 120);
      if (i == 7)
        Volume->AddNullXY(i, 0);
      else
        Volume->AddXY(i, i + 1);
      Osc->AddXY(i, 0.5);
    }
    // Candles drawn on the canvas from the reference series' positions.
    Chart.OnBeforeDrawSeries = [this](TChart* sender) {
      TChartCanvas& c = sender->Canvas();
      for (int i = 0; i < Kabuka->Count(); ++i) {
        const int x = Kabuka->CalcXPos(i);
        const int yo = Kabuka->CalcYPosValue(Open[i]), yc = Kabuka->CalcYPosValue(Close[i]);
        c.Pen = TChartPen{.Color = clBlack};
        c.DoVertLine(x, Kabuka->CalcYPosValue(std::max(Open[i], Close[i]) + 5),
                     Kabuka->CalcYPosValue(std::min(Open[i], Close[i]) - 5));
        c.Brush = TChartBrush{Close[i] >= Open[i] ? clLime : clFuchsia, bsSolid};
        c.Rectangle(x - 6, std::min(yo, yc), x + 7, std::max(yo, yc) + 1);
      }
    };
  }
  QImage Render() {
    QImage img(Chart.Width(), Chart.Height(), QImage::Format_RGB32);
    img.fill(Qt::black);
    Chart.Draw(&img);
    return img;
  }
};
}  // namespace

TEST(Chart, ChartRectangleFollowsTheMarginsAndTheAxisLabels) {
  TChart chart;
  chart.SetSize(800, 600);
  chart.MarginLeft = 10;
  chart.MarginTop = 5;
  chart.MarginRight = 4;
  chart.MarginBottom = 8;
  chart.LeftAxis()->LabelsVisible = false;
  chart.LeftAxis()->TicksVisible = false;
  chart.BottomAxis()->Visible = false;
  chart.RightAxis()->Visible = false;
  chart.TopAxis()->Visible = false;
  chart.UpdateLayout();
  EXPECT_EQ(chart.ChartRect(), QRect(80, 30, 688, 522));
  EXPECT_EQ(chart.ChartWidth(), 688);
  EXPECT_EQ(chart.ChartHeight(), 522);
  // Shown labels of the left and bottom axes take their room inside the margins,
  // once a series uses the axes; the unused right and top axes take none.
  // The application's formatter groups thousands; a stand-in does the same here.
  SetAxisValueFormatter([](const QString&, double v) { return QLocale(QLocale::English).toString(qint64(v)); });
  chart.AddSeries<TFastLineSeries>()->AddXY(0, 0);
  chart.RightAxis()->Visible = true;
  chart.TopAxis()->Visible = true;
  chart.LeftAxis()->LabelsVisible = true;
  chart.LeftAxis()->SetMinMax(0, 12345);
  chart.BottomAxis()->Visible = true;
  chart.UpdateLayout();
  TChartCanvas& canvas = chart.Canvas();
  canvas.Font = chart.LeftAxis()->LabelsFont;
  EXPECT_EQ(chart.ChartRect().left(), 80 + canvas.TextWidth(QStringLiteral("12,345")) + 3);
  EXPECT_EQ(chart.ChartRect().bottom(), 552 - 1 - (canvas.TextHeight(QStringLiteral("0")) + 1 + 4));
  EXPECT_EQ(chart.ChartRect().top(), 30);
  EXPECT_EQ(chart.ChartRect().right(), 767);
  chart.LeftAxis()->LabelsSize = 38;  // a fixed room, whatever the labels
  chart.UpdateLayout();
  EXPECT_EQ(chart.ChartRect().left(), 80 + 38 + 3);
  SetAxisValueFormatter(nullptr);
  // A chart too small for its margins has an empty rectangle, and paints.
  chart.SetSize(10, 10);
  chart.UpdateLayout();
  EXPECT_TRUE(chart.ChartRect().isEmpty());
  QImage img(10, 10, QImage::Format_RGB32);
  chart.Draw(&img);
}

TEST_F(TPriceChart, RendersCandlesLinesAndBarsAtTheirValues) {
  const QImage img = Render();
  const QRect r = Chart.ChartRect();
  EXPECT_EQ(At(img, 1, 1), clSilver);                       // the panel
  EXPECT_EQ(At(img, r.right() - 1, r.top() + 1), clWhite);  // the chart rectangle
  EXPECT_EQ(r.left(), 10 + Chart.LeftAxis()->MaxLabelWidth(Chart.Canvas()) + 4 + 3);
  // Candles: body colours by direction, the wick above the body, nothing beside it.
  for (int i : {0, 2, 5}) {
    const int x = Kabuka->CalcXPos(i);
    const int yMid = ExpectedY(r, 0, 50, 100, 200, (Open[i] + Close[i]) / 2);
    EXPECT_EQ(At(img, x + 3, yMid), Close[i] >= Open[i] ? clLime : clFuchsia) << i;
    EXPECT_EQ(At(img, x, ExpectedY(r, 0, 50, 100, 200, std::max(Open[i], Close[i]) + 3)), clBlack) << i;
    EXPECT_EQ(At(img, x + 12, yMid), clWhite) << i;
  }
  // The average at 120 on the price axis.
  const int yAvg = ExpectedY(r, 0, 50, 100, 200, 120);
  EXPECT_EQ(Average->CalcYPosValue(120), yAvg);
  EXPECT_EQ(At(img, Kabuka->CalcXPos(3) + 5, yAvg), clRed);
  EXPECT_EQ(At(img, Kabuka->CalcXPos(3) + 5, yAvg - 2), clWhite);
  // Volume bars grow from 0 on their pane: bar 5 reaches 6, bar 7 is a null point.
  const int x5 = Volume->CalcXPos(5);
  EXPECT_EQ(At(img, x5, ExpectedY(r, 55, 75, 0, 10, 3)), clBlue);
  EXPECT_EQ(At(img, x5, ExpectedY(r, 55, 75, 0, 10, 8)), clWhite);
  EXPECT_EQ(At(img, Volume->CalcXPos(7), ExpectedY(r, 55, 75, 0, 10, 1)), clWhite);
  // The oscillator at 0.5 on the lowest pane, over its grid line at 0.
  const int yOsc = ExpectedY(r, 80, 100, -1, 1, 0.5);
  EXPECT_EQ(At(img, Kabuka->CalcXPos(4) + 5, yOsc), clGreen);
  EXPECT_EQ(At(img, Kabuka->CalcXPos(4) + 5, ExpectedY(r, 80, 100, -1, 1, 0)), clGray);
  // Nothing of a series spills out of the chart rectangle.
  Average->AddXY(10, 500);
  const QImage spill = Render();
  EXPECT_EQ(At(spill, r.right() - 1, r.top() - 2), clSilver);
}

TEST_F(TPriceChart, PaintEventsComeInOrderAndTheLabelHookChangesLabels) {
  std::vector<std::string> log;
  QImage img(Chart.Width(), Chart.Height(), QImage::Format_RGB32);
  Chart.UpdateLayout();
  const int xProbe = Kabuka->CalcXPos(3) + 5;
  const int yAvg = Average->CalcYPosValue(120);
  Chart.OnBeforeDrawAxes = [&](TChart* s) {
    EXPECT_EQ(s, &Chart);
    EXPECT_TRUE(s->Canvas().Active());
    log.push_back("BeforeDrawAxes");
  };
  Chart.OnGetAxisLabel = [&](TChartAxis* axis, TChartSeries* series, int index, QString& text) {
    EXPECT_EQ(series, nullptr);
    EXPECT_EQ(index, -1);
    if (axis == Chart.LeftAxis()) {
      log.push_back("Label " + text.toStdString());
      if (text == QStringLiteral("150")) text.clear();  // hidden
      if (text == QStringLiteral("100")) text = QStringLiteral("WWWWWWWW");
    }
  };
  const auto old = Chart.OnBeforeDrawSeries;
  Chart.OnBeforeDrawSeries = [&](TChart* s) {
    log.push_back("BeforeDrawSeries");
    EXPECT_EQ(At(img, xProbe, yAvg), clWhite);  // the series are not painted yet
    old(s);
  };
  Chart.OnAfterDraw = [&](TChart*) {
    log.push_back("AfterDraw");
    EXPECT_EQ(At(img, xProbe, yAvg), clRed);
  };
  img.fill(Qt::black);
  Chart.Draw(&img);
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log.front(), "BeforeDrawAxes");
  EXPECT_EQ(log[log.size() - 2], "BeforeDrawSeries");
  EXPECT_EQ(log.back(), "AfterDraw");
  for (size_t i = 1; i + 2 < log.size(); ++i) EXPECT_EQ(log[i].rfind("Label ", 0), 0u) << log[i];
  EXPECT_NE(std::find(log.begin(), log.end(), "Label 150"), log.end());

  // The hidden label leaves its place empty, the lengthened one reaches further left.
  auto inkLeftOf = [&](int y, int fromX, int toX) {
    int n = 0;
    for (int x = fromX; x < toX; ++x)
      for (int dy = -3; dy <= 3; ++dy)
        if (At(img, x, y + dy) != clSilver) ++n;
    return n;
  };
  const int axisX = Chart.LeftAxis()->PosAxis() - 4;
  const int y150 = Chart.LeftAxis()->CalcPosValue(150), y200 = Chart.LeftAxis()->CalcPosValue(200);
  const int y100 = Chart.LeftAxis()->CalcPosValue(100);
  EXPECT_EQ(inkLeftOf(y150, 0, axisX), 0);
  EXPECT_GT(inkLeftOf(y200, 0, axisX), 0);
  EXPECT_EQ(inkLeftOf(y200, 0, axisX - 30), 0);
  EXPECT_GT(inkLeftOf(y100, 0, axisX - 30), 0);

  // Without visible axes there is no axis event and no label.
  log.clear();
  Chart.OnBeforeDrawSeries = [&](TChart*) { log.push_back("BeforeDrawSeries"); };
  Chart.OnAfterDraw = [&](TChart*) { log.push_back("AfterDraw"); };
  Chart.AxisVisible = false;
  Chart.Draw(&img);
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeDrawSeries", "AfterDraw"}));
}

TEST_F(TPriceChart, APaintRequestedInsideAPaintAndAFailingHandlerLeaveTheChartUsable) {
  QImage img(Chart.Width(), Chart.Height(), QImage::Format_RGB32);
  int afterDraws = 0;
  Chart.OnAfterDraw = [&](TChart* s) {
    ++afterDraws;
    s->Draw(&img);  // ignored: already painting
    throw std::runtime_error("handler failed");
  };
  EXPECT_THROW(Chart.Draw(&img), std::runtime_error);
  EXPECT_EQ(afterDraws, 1);
  EXPECT_FALSE(Chart.Painting());
  EXPECT_FALSE(Chart.Canvas().Active());
  Chart.OnAfterDraw = nullptr;
  Chart.Draw(&img);
  EXPECT_EQ(At(img, Kabuka->CalcXPos(3) + 5, Average->CalcYPosValue(120)), clRed);
}

TEST(Chart, WorkerThreadsComputeAndPaintWithoutAWidget) {
  int y = -1;
  TColor pixel = 0;
  std::thread worker([&] {
    TChart chart;
    chart.SetSize(200, 100);
    auto* s = chart.AddSeries<TFastLineSeries>();
    s->SeriesColor = clNavy;
    s->AddXY(0, 1);
    s->AddXY(10, 1);
    chart.LeftAxis()->SetMinMax(0, 2);
    chart.UpdateLayout();  // positions without painting
    y = s->CalcYPos(0);
    QImage img(200, 100, QImage::Format_RGB32);
    chart.Draw(&img);
    pixel = QColorToColor(img.pixelColor(s->CalcXPosValue(5), y));
  });
  worker.join();
  EXPECT_GT(y, 0);
  EXPECT_EQ(pixel, clNavy);
}

namespace {
struct TCountingChart : TChart {
  int Resizes = 0;
  void Resize() override { ++Resizes; }
};
}  // namespace

TEST(ChartWidget, ShowsTheChartAndPassesItsSizeOn) {
  TCountingChart chart;
  chart.BackColor = clYellow;
  chart.AxisVisible = false;
  chart.MarginLeft = chart.MarginTop = chart.MarginRight = chart.MarginBottom = 0;
  {
    TChartWidget w(chart);
    w.resize(240, 160);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(chart.Width(), 240);
    EXPECT_EQ(chart.Height(), 160);
    EXPECT_GE(chart.Resizes, 1);
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(QColorToColor(shot.pixelColor(100, 80)), clYellow);
    // Drawing straight onto the shown picture between paints.
    w.DrawDirect([](TChartCanvas& c) {
      c.Brush = TChartBrush{clRed, bsSolid};
      c.FillRect(10, 10, 20, 20);
    });
    EXPECT_EQ(QColorToColor(w.Buffer().pixelColor(15, 15)), clRed);
    chart.Invalidate();  // reaches the widget
    chart.Repaint();
  }
  chart.Invalidate();  // the widget is gone: nothing to call
  chart.Repaint();
}
