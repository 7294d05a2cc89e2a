#pragma once
// A chart laid out at a known size for the geometry tests, and a view that
// plays the mouse pointer, the child strip, the beep, messages and the
// gauge.
//
// The laid-out chart: control 501 x 401 with a right margin of 10 percent,
// so the chart rectangle is (0, 0) to (451, 401) exclusive and the bottom
// axis runs over pixels 0..450. Ten price points at x 0..9 lie 50 pixels
// apart (point i at pixel 50 i) and show bars SIndex .. SIndex + 9. Panes,
// top to bottom: the price axis 0..200 (values 0..300 upwards), a sub-pane
// under the candles 200..240, lower pane 1 248..320 with the volume bars,
// lower pane 2 328..400 with a line.

#include <QPoint>
#include <QStringList>
#include <optional>

#include "ChartFixture.h"

class TPointerView : public TRecordingView {
 public:
  bool MouseClientPos(QPoint& p) override {
    if (!Mouse) return false;
    p = *Mouse;
    return true;
  }
  int ChildStripHeight() override { return ChildStrip; }
  void Beep() override { ++Beeps; }
  void ShowMessage(const QString& msg) override { Messages << msg; }
  bool ChartVisible() override { return Visible; }
  void StartGauge(int max) override {
    GaugeShown = true;
    GaugeMax = max;
    GaugePos = 0;
  }
  bool GaugeVisible() override { return GaugeShown; }
  void StepGauge() override { ++GaugePos; }
  void EndGauge() override { GaugePos = GaugeMax; }
  void HideGauge() override { GaugeShown = false; }

  std::optional<QPoint> Mouse;
  int ChildStrip = 0;
  int Beeps = 0;
  bool Visible = true;
  bool GaugeShown = false;
  int GaugeMax = -1, GaugePos = -1;
};

// n priced bars on consecutive weekdays from First, close 100 + i.
inline void FillWeekdayBars(TChartA& chart, int n, TDateTime first) {
  chart.Datas.assign(size_t(n), TData{});
  TDateTime d = first;
  for (int i = 0; i < n; ++i) {
    chart.Datas[size_t(i)].Dt = d;
    chart.Datas[size_t(i)].Ed = Currency(100 + i);
    d = chart.StepDate(1, d);
  }
  chart.FCdsHigh = n - 1;
  chart.LastIdx = n - 1;
}

struct TLaidOutChart {
  TChartA Chart;
  TPointerView View;
  TChartAxis* SubPane = nullptr;
  TChartAxis* Pane1 = nullptr;
  TChartAxis* Pane2 = nullptr;
  TLineSeries* Line = nullptr;

  TLaidOutChart() {
    TChartA& c = Chart;
    c.SetView(&View);
    c.IniMode = 30;  // a set the chart holds itself
    FillWeekdayBars(c, 40, EncodeDate(2025, 6, 2));
    c.SIndex = 20;
    c.EIndex = 29;
    c.MarginLeft = c.MarginTop = c.MarginBottom = 0;
    c.MarginRight = 10;
    c.AxisVisible = false;
    c.SetSize(501, 401);

    c.FArrowKabuka = c.AddSeries<TArrowSeries>();
    for (int i = 0; i < 10; ++i) c.FArrowKabuka->AddArrow(i, 100 + i, i, 110 + i);
    c.BottomAxis()->SetMinMax(0, 9);
    c.LeftAxis()->SetMinMax(0, 300);
    c.LeftAxis()->EndPosition = 50;

    SubPane = AddPane(50, 60);
    Pane1 = AddPane(62, 80);
    Pane2 = AddPane(82, 100);
    c.FBarSrDeki = c.AddSeries<TBarSeries>();
    c.FBarSrDeki->SetCustomVertAxis(Pane1);
    for (int i = 0; i < 10; ++i) c.FBarSrDeki->AddXY(i, 1000);
    Line = c.AddSeries<TLineSeries>();
    Line->SetCustomVertAxis(Pane2);
    for (int i = 0; i < 10; ++i) Line->AddXY(i, i);

    c.PaneAxes = {c.LeftAxis(), Pane1, Pane2};
    c.MainSubAxes = {SubPane};
    c.UpdateLayout();
  }

  TChartAxis* AddPane(double start, double end) {
    TChartAxis* a = Chart.AddCustomAxis();
    a->StartPosition = start;
    a->EndPosition = end;
    a->SetMinMax(0, 100);
    return a;
  }
};
