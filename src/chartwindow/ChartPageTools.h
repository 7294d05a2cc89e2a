#pragma once
// The chart page's answer for the companion windows of a chart: the line and
// colour style dialog and the drawing strip (one for the run, made when a
// chart first asks for it); and for those this version does not have yet
// (the own-simulation entry list, and the
// indicator-settings panel while none is registered
// (SetIndexPanelTools; the main window registers it)), asking a chart for one
// (its right click, its indicator button) tells the user that the window is
// not available yet, in the words the main window uses for its own missing
// windows, instead of doing nothing.

#include <functional>
#include <memory>

#include "chart/ChartServices.h"

class TTrendLineF;

class TChartPageTools : public TChartToolsLink {
 public:
  TChartPageTools();
  ~TChartPageTools() override;
  // Without a registered panel it is still offered, so the chart asks for
  // it and the user is told.
  bool IndexPanelExists() override { return !IndexPanelToolsSet() || IndexPanelTools().IndexPanelExists(); }
  void ShowIndexPanelFor(TChartA& chart) override;
  // ---- the drawing strip
  bool TrendLineVisible() override;
  void FillLineList(bool force, TChartA& chart) override;
  void ToggleTrendLineWindow(TChartA& chart) override;
  void RenewTrendLineWindow(TChartA& chart) override;
  int TrendLinePage() override;
  bool IsTrLineHot(const TChartA& chart, int ALine) override;
  void DeleteFromTrendLineWindow(TChartA& chart) override;
  // The strip, made on first use.
  TTrendLineF& TrendLineF();
  bool TrendLineFExists() const { return Strip != nullptr; }
  void ShowMySimWindow(TChartA& chart, const QPoint& screenPos) override;
  // The user colours of the chart's bar kind (its colour button's item).
  void ShowLineDialog(TChartA& chart) override;
  // Whether the Q&A guide shows, as the main window answers it.
  bool QaGuideVisible() override;

 private:
  std::unique_ptr<TTrendLineF> Strip;
};

// The main window's answer whether its Q&A guide shows; empty (no guide)
// answers false.
void SetQaGuideShowing(std::function<bool()> showing);

// "「Caption」は、このバージョンではまだ使用できません。"
QString NotAvailableText(const QString& caption);
