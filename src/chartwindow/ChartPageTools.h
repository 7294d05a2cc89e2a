#pragma once
// The chart page's answer for the companion windows of a chart that this
// version does not have yet: the indicator-settings panel, the drawing-tool
// window and the own-simulation entry list. Asking a chart for one (its
// right click, its indicator button) tells the user that the window is not
// available yet, in the words the main window uses for its own missing
// windows, instead of doing nothing.

#include "chart/ChartServices.h"

class TChartPageTools : public TChartToolsLink {
 public:
  // The panel is offered, so the chart asks for it; it is never shown.
  bool IndexPanelExists() override { return true; }
  void ShowIndexPanelFor(TChartA& chart) override;
  void ToggleTrendLineWindow(TChartA& chart) override;
  void ShowMySimWindow(TChartA& chart, const QPoint& screenPos) override;
};

// "「Caption」は、このバージョンではまだ使用できません。"
QString NotAvailableText(const QString& caption);
