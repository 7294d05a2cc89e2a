#pragma once
// The chart page's answer for the companion windows of a chart: the line and
// colour style dialog, the drawing strip (one for the run, made when a
// chart first asks for it), the diary search of each chart, the bar diary,
// the own-simulation window, each chart's comparison-code picker, the
// analysis panels and the indicator-mode profit list; the
// bar diary and the own-simulation window follow the cursor through the
// charts' cursor hook, chained after whoever holds it before. While no
// indicator-settings panel is registered (SetIndexPanelTools; the main
// window registers it), asking a chart for it tells the user that the
// window is not available yet, in the words the main window uses for its
// own missing windows, instead of doing nothing.

#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "chart/ChartServices.h"
#include "chartwindow/analysis/AnalyzeLink.h"

class TChartExCdF;
class TChartTxtSrcF;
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
  // ---- the diary search of each chart
  bool MemoSearchOpen(TChartA& chart) override;
  void ShowMemoSearch(TChartA& chart, const QPoint& screenPos) override;
  void CloseMemoSearch() override;
  void CloseChartMemoSearch(TChartA& chart) override;
  TChartTxtSrcF* MemoSearch(const TChartA& chart) const;
  // ---- the bar diary
  bool DiaryWindowOpen() override;
  void CloseDiaryWindow() override;
  void ShowDiaryWindow(TChartA& chart) override;
  void FocusDiaryWindow() override;
  void DiaryTextSaved(TChartA& chart, int ABar) override;
  // ---- the own-simulation window
  bool MySimWindowExists() override;
  void ShowMySimWindow(TChartA& chart, const QPoint& screenPos) override;
  void ShowMySimResults(TChartA& chart, bool flag) override;
  void CloseMySimWindow() override;
  // ---- the comparison-code picker of each chart
  void ShowExCdWindow(TChartA& chart) override;
  void ReleaseExCdWindow(TChartA& chart) override;
  void FitExCdWindow(TChartA& chart) override;
  TChartExCdF* ExCdWindow(const TChartA& chart) const;
  // After a paint moved a chart's cursor: the bar diary and the
  // own-simulation window follow.
  void CursorFollow(TChartA& chart);
  // The user colours of the chart's bar kind (its colour button's item).
  void ShowLineDialog(TChartA& chart) override;
  // Whether the Q&A guide shows, as the main window answers it.
  bool QaGuideVisible() override;
  // A chart step of the guide failed: the guide stops its demonstration.
  void QaStepFailed() override;

  // ---- the analysis panels and the indicator-mode profit list
  void ShowAnalyzeForm(TChartA& chart, bool show, int kind) override { Analyze.ShowAnalyzeForm(chart, show, kind); }
  void AnalyzeCmd(TChartA& chart, const QString& cmd) override { Analyze.AnalyzeCmd(chart, cmd); }
  bool UsRiekiVisible() override { return Analyze.UsRiekiVisible(); }
  void UsRiekiReCalc(TChartA& chart) override { Analyze.UsRiekiReCalc(chart); }
  void ToggleUsRieki(TChartA& chart) override { Analyze.ToggleUsRieki(chart); }
  void HideUsRieki() override { Analyze.HideUsRieki(); }
  TAnalyzePanels& AnalyzePanels() { return Analyze; }

 private:
  std::unique_ptr<TTrendLineF> Strip;
  std::map<const TChartA*, QPointer<TChartTxtSrcF>> MemoSearches;
  std::map<const TChartA*, QPointer<TChartExCdF>> ExCdWindows;
  TAnalyzePanels Analyze;
  // Alive while this object is: the cursor hook's link to it.
  std::shared_ptr<TChartPageTools*> FollowToken;
};

// The main window's answer whether its Q&A guide shows; empty (no guide)
// answers false.
void SetQaGuideShowing(std::function<bool()> showing);
// What the guide does when a chart step of it failed; empty: nothing.
void SetQaStepFailed(std::function<void()> failed);

// "「Caption」は、このバージョンではまだ使用できません。"
QString NotAvailableText(const QString& caption);
