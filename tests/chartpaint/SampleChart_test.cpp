// The sample stock "1332" loaded, run and painted through the painting into
// an image, as a window shows it: the title names the bar kind and the
// cursor bar's date, the right axis repeats the price axis on a wide chart,
// the RSI pane's labels are copied at the right edge, the rebuild's lock
// goes with the re-layout, and nothing is logged.

#include <QDir>

#include "PaintFixture.h"
#include "datastore/chartshared/ValueFormats.h"
#include "platform/ProgramFolder.h"

TEST(SampleChart, PaintsTitleAxesAndLabelsWithoutFailures) {
  TSettingsGuard settings;
  InitParamSetDefaults();
  LinePens = DefLinePens;
  ChartBands = DefChartBands;
  for (int k = chtFun; k <= chtMon; ++k) StyleInis[size_t(k)] = GetDefStyleIni(TChartStyle(k));
  TScopedProgramFolder home;
  QDir().mkpath(home.Path() + "Dat/");
  ASSERT_TRUE(QFile::copy(SampleSourceFolder() + "1332.d", home.Path() + "Dat/1332.d"));

  TShownView view;
  view.Strips = true;
  TRecordingHost host;
  TChartA chart;
  chart.SetView(&view);
  chart.Loaded();
  {
    TChartPainting painting(chart, &host);
    std::vector<TPaintText> texts;
    painting.TextLog = &texts;
    chart.SetSize(1000, 640);
    chart.ShowKabuka(QStringLiteral("1332"), true, false);
    ASSERT_TRUE(chart.HasData());
    // The volume and an RSI pane under the prices.
    TChtItems items;
    items.Include(chiDeki);
    items.Include(chiRSI1);
    chart.SetChtIndexs(items);
    chart.Resize();
    chart.ShowKabuka(-1, -1, false);
    chart.Resize();
    EXPECT_TRUE(chart.WndLocked) << "the rebuild holds a lock level";

    QImage image(1000, 640, QImage::Format_RGB32);
    chart.Draw(&image);
    EXPECT_EQ(host.ResizeStarts, 1);
    painting.FResizeTimer();
    EXPECT_FALSE(chart.WndLocked);
    texts.clear();
    chart.Draw(&image);

    ASSERT_TRUE(chart.InDspRange(chart.CursorIdx));
    const QString title = QStringLiteral(" 日足 ") +
                          FormatBarDate(chtDay, false, chart.Datas[size_t(chart.CursorIdx)].Dt) + QLatin1Char(' ');
    const auto has = [&texts](const QString& t) {
      return std::any_of(texts.begin(), texts.end(), [&t](const TPaintText& p) { return p.Text == t; });
    };
    EXPECT_TRUE(has(title)) << title.toStdString();
    EXPECT_TRUE(chart.RightAxis()->Visible) << "a wide chart repeats the prices at the right";
    EXPECT_EQ(chart.RightAxis()->Minimum(), chart.LeftAxis()->Minimum());
    // The RSI pane's labels are copied at the right edge, inside its pane.
    const TChartAxis* rsi = chart.FAxis(chiRSI1);
    ASSERT_NE(rsi, nullptr);
    const bool rsiCopy = std::any_of(texts.begin(), texts.end(), [&](const TPaintText& p) {
      const int y = p.At.y() + painting.GetTextH2();
      return p.Color == clBlack && y >= rsi->IStartPos() && y <= rsi->IEndPos() && p.At.x() > chart.ChartRect().left();
    });
    EXPECT_TRUE(rsiCopy) << "the RSI pane's labels at the right edge";
    // The title row is painted in the chart's colour across the top.
    EXPECT_EQ(QColorToColor(QColor(image.pixel(2, 2))), chart.Color);
    if (qEnvironmentVariableIsSet("DUMP44")) image.save("/tmp/sample44.png");
  }
  chart.SetView(nullptr);
  QFile log(ErrorLogName(0));
  const QString logged = log.open(QIODevice::ReadOnly) ? FromSjis(log.readAll()) : QString();
  EXPECT_FALSE(logged.contains(QStringLiteral("TChartA."))) << logged.toStdString();
}
