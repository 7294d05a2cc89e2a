#pragma once
// A shown chart laid out at a known size with its painting attached, a host
// that records what the painting asks of the widgets, and helpers to paint
// it into an image and read the error logs.
//
// The chart: 600 x 400 pixels, no margins but 10 % at the right; 30 daily
// bars from 2025-06-02 (weekdays), close 100 + i; bars 10..29 shown as the
// price series' points 0..19 on the bottom axis 0..19; the price axis
// 50..150 over the upper 60 % of the chart; a volume pane below it.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chartpaint/ChartPainting.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/settings/IniKeys.h"
#include "platform/TextCodec.h"

class TShownView : public TChartAView {
 public:
  bool ChartVisible() override { return Visible; }
  void Beep() override { ++Beeps; }
  void ShowMessage(const QString& msg) override { Messages << msg; }
  // With strips the chart lays out its panes itself (a loaded chart).
  TStripSizes StripSizes() override { return {Strips, 20, 14}; }
  bool Visible = true;
  bool Strips = false;
  int Beeps = 0;
  QStringList Messages;
};

class TRecordingHost : public TChartPaintHost {
 public:
  bool PointerPos(QPoint& p) override {
    if (!PointerKnown) return false;
    p = Pointer;
    return true;
  }
  bool HasFocus() override { return Focus; }
  bool PointerOverIndexWindow() override { return OverIndex; }
  bool PointerOverTxtBase() override { return OverTxt; }
  void StartResizeTimer() override { ++ResizeStarts; }
  void StartBlinkTimer() override { BlinkOn = true; }
  void StopBlinkTimer() override { BlinkOn = false; }
  void AfterPaint(const TAfterPaint& a) override { Afters.push_back(a); }
  // A splitter dragged (mouse modes 5..7) or its cursor shown.
  int MouseMode() override { return Mode; }
  bool SplitterCursorShown() override { return Splitter; }

  int Mode = 0;
  bool Splitter = false;
  bool PointerKnown = false;
  QPoint Pointer;
  bool Focus = false, OverIndex = false, OverTxt = false;
  int ResizeStarts = 0;
  bool BlinkOn = false;
  std::vector<TAfterPaint> Afters;
};

class PaintTest : public ::testing::Test {
 protected:
  // Every plain setting at its default (market sessions among them).
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    LinePens = DefLinePens;
    ChartBands = DefChartBands;
    for (int k = chtFun; k <= chtMon; ++k) StyleInis[size_t(k)] = GetDefStyleIni(TChartStyle(k));
    TChartA& c = Chart;
    c.SetView(&View);
    c.IniMode = 30;  // a set the chart holds itself
    c.Code = QStringLiteral("1332");
    c.Datas.assign(30, TData{});
    TDateTime d = EncodeDate(2025, 6, 2);
    for (int i = 0; i < 30; ++i) {
      TData& b = c.Datas[size_t(i)];
      b.Dt = d;
      b.St = Currency(99 + i);
      b.Hi = Currency(103 + i);
      b.Lo = Currency(97 + i);
      b.Ed = Currency(100 + i);
      d = c.StepDate(1, d);
    }
    c.FCdsHigh = c.LastIdx = 29;
    c.SIndex = 10;
    c.EIndex = 29;
    c.CursorIdx = 29;
    c.MarginLeft = c.MarginTop = c.MarginBottom = 0;
    c.MarginRight = 10;
    c.SetSize(600, 400);
    c.FArrowKabuka = c.AddSeries<TArrowSeries>();
    for (int i = 0; i < 20; ++i) c.FArrowKabuka->AddArrow(i, 97 + 10 + i, i, 103 + 10 + i);
    c.FArrowKabuka->SeriesColor = c.BackColor;
    c.BottomAxis()->SetMinMax(0, 19);
    c.LeftAxis()->SetMinMax(50, 150);
    c.LeftAxis()->EndPosition = 60;
    c.FAxisDeki = c.AddCustomAxis();
    c.FAxisDeki->StartPosition = 62;
    c.FAxisDeki->EndPosition = 100;
    c.FAxisDeki->SetMinMax(0, 100);
    c.FBarSrDeki = c.AddSeries<TBarSeries>();
    c.FBarSrDeki->SetCustomVertAxis(c.FAxisDeki);
    c.PaneAxes = {c.LeftAxis(), c.FAxisDeki};
    // No grid lines, so pixels show only what the painting drew.
    for (TChartAxis* a : {c.LeftAxis(), c.BottomAxis(), c.FAxisDeki}) a->Grid.Visible = false;
    c.UpdateLayout();
  }
  void TearDown() override { Chart.SetView(nullptr); }

  // Paints the chart into the image (white before).
  void Paint() {
    Image.fill(Qt::white);
    Chart.Draw(&Image);
  }
  TColor At(int x, int y) const { return QColorToColor(QColor(Image.pixel(x, y))); }

  // AItems join the items shown.
  void Show(std::initializer_list<TChtItem> AItems) {
    TChtItems items;
    Chart.GetChtIndexs(items);
    for (TChtItem i : AItems) items.Include(i);
    Chart.SetChtIndexs(items);
  }
  void Show(TChtItem AItem) { Show({AItem}); }
  // Exactly AItems are shown, and the chart is laid out for them.
  void ShowOnly(std::initializer_list<TChtItem> AItems) {
    TChtItems items;
    for (TChtItem i : AItems) items.Include(i);
    Chart.SetChtIndexs(items);
    Chart.UpdateLayout();
  }
  // ASim joins the chosen signals.
  void Choose(TSimItem ASim) {
    TSimItems sims;
    Chart.GetSimulations(sims);
    sims.Include(ASim);
    Chart.SetSimulations(sims);
  }
  // Three rising renko bricks of 5 from 110 over five bars each from bar
  // 12, as the renko chart's points 0..2; the cursor brick is left alone.
  void AddRenkoBricks() {
    Chart.FArrowRenko = Chart.AddSeries<TArrowSeries>();
    for (int i = 0; i < 3; ++i) {
      TPfData b;
      b.First = 12 + 5 * i;
      b.Last = b.First + 4;
      b.Start = Currency(110 + 5 * i);
      b.End = Currency(115 + 5 * i);
      Chart.Renkos.push_back(b);
      Chart.FArrowRenko->AddArrow(i, 110 + 5 * i, i, 115 + 5 * i);
    }
  }

  // How often Text stands in the error logs.
  int LogCount(const QString& text) const {
    int n = 0;
    for (int i = 0; i <= 9; ++i) {
      QFile f(ErrorLogName(i));
      if (f.open(QIODevice::ReadOnly)) n += int(FromSjis(f.readAll()).count(text));
    }
    return n;
  }

  TScopedProgramFolder Home;
  TShownView View;
  TRecordingHost Host;
  TChartA Chart;
  QImage Image{600, 400, QImage::Format_RGB32};
};
