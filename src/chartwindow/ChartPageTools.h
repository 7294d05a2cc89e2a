#pragma once
// The chart page's answer for the companion windows of a chart: the line and
// colour style dialog; and for those this version does not have yet (the
// drawing-tool window, the own-simulation entry list, and the
// indicator-settings panel while none is registered
// (SetIndexPanelTools; the main window registers it)), asking a chart for one
// (its right click, its indicator button) tells the user that the window is
// not available yet, in the words the main window uses for its own missing
// windows, instead of doing nothing.

#include <functional>

#include "chart/ChartServices.h"

class TChartPageTools : public TChartToolsLink {
 public:
  // Without a registered panel it is still offered, so the chart asks for
  // it and the user is told.
  bool IndexPanelExists() override { return !IndexPanelToolsSet() || IndexPanelTools().IndexPanelExists(); }
  void ShowIndexPanelFor(TChartA& chart) override;
  void ToggleTrendLineWindow(TChartA& chart) override;
  void ShowMySimWindow(TChartA& chart, const QPoint& screenPos) override;
  // The user colours of the chart's bar kind (its colour button's item).
  void ShowLineDialog(TChartA& chart) override;
  // Whether the Q&A guide shows, as the main window answers it.
  bool QaGuideVisible() override;
};

// The main window's answer whether its Q&A guide shows; empty (no guide)
// answers false.
void SetQaGuideShowing(std::function<bool()> showing);

// "「Caption」は、このバージョンではまだ使用できません。"
QString NotAvailableText(const QString& caption);
