#pragma once
// What the chart core needs of the subsystems above it: the signal
// simulation, the tool windows of the chart page with the main window, and
// the flag the main window shares with the charts. Each subsystem implements
// its small interface and registers it at start-up (nullptr unregisters);
// until then a built-in stand-in does nothing, so a chart works without any
// of them (tests, screening workers, the benchmark).
//
// TChartSignals is called on the thread that drives the chart, the workers'
// hidden charts included: register it before the first worker starts. The
// tool-window link lives on the main thread and is never called for a
// calculation-only chart.

#include <QPoint>
#include <QRect>
#include <QString>
#include <atomic>

class TChartA;

// The signal computation of a chart.
class TChartSignals {
 public:
  virtual ~TChartSignals() = default;
  // The buy and sell flags of every chosen signal kind, the zones, seasons
  // and simulated trades over the chart's bars; False when it failed (it
  // logs). The stand-in writes nothing. TChartA::SimCalc forwards here.
  virtual bool SimCalc(TChartA& chart) { return true; }
  // The records of the chart's own-simulation file onto their bars and the
  // chart's two own-simulation totals. The stand-in writes nothing.
  virtual void ApplyMySim(TChartA& chart) {}
  // The interactive simulation search of a shown chart over its current
  // set (main thread). The stand-in searches nothing.
  virtual void SearchSimulation(TChartA& chart) {}
};

// The indicator-settings panel of the chart page, registered on its own
// (SetIndexPanelTools): the chart page's tool windows and the panel come
// from different layers. The calls of TChartToolsLink that name the panel
// reach it through their defaults, so a tools link that does not override
// them leaves them to the panel. Main thread only.
class TIndexPanelTools {
 public:
  virtual ~TIndexPanelTools() = default;
  virtual bool IsIndexAChart(const TChartA& chart) { return false; }
  virtual void SetIndexPanelIniMode(int mode) {}
  virtual void RenewIndexPanel(TChartA& chart) {}
  virtual bool IndexPanelExists() { return false; }
  virtual bool IndexPanelVisible() { return false; }
  virtual void BindIndexPanel(TChartA& chart) {}
  virtual void ShowIndexPanelFor(TChartA& chart) {}
  virtual void HideIndexPanel() {}
  virtual void IndexPanelDiaryResize() {}
  // The panel's memo strip: shown with memos for a chart with bars; its
  // memos loaded (with AFocus the cursor bar's memo takes the focus); a
  // memo of bar ABar stored from the chart's own rows or the diary window,
  // which the strip shows again when it serves that chart.
  virtual bool IndexPanelTxtBaseActive() { return false; }
  virtual void IndexPanelLoadTxtEdits(bool AFocus) {}
  virtual void IndexPanelDiaryTextSaved(TChartA& chart, int ABar) {}
  // The screen rectangle of the strip's current memo (the cursor bar's);
  // empty while the strip is not shown or has no memo.
  virtual QRect IndexPanelTxtEditRect() { return {}; }
  // After a paint of the chart the panel serves: its exit-width read-outs.
  virtual void ShowIndexResultLabels(TChartA& chart) {}
};

void SetIndexPanelTools(TIndexPanelTools* impl);
// A panel is registered (not the stand-in).
bool IndexPanelToolsSet();
TIndexPanelTools& IndexPanelTools();

// The windows of the chart page and the main window, as a shown chart tells
// them that it changed. Main thread only.
class TChartToolsLink {
 public:
  virtual ~TChartToolsLink() = default;
  // The indicator-settings panel: bound to this chart; shows parameter set
  // Mode as its current set; refresh its pages.
  virtual bool IsIndexAChart(const TChartA& chart) { return IndexPanelTools().IsIndexAChart(chart); }
  virtual void SetIndexPanelIniMode(int mode) { IndexPanelTools().SetIndexPanelIniMode(mode); }
  virtual void RenewIndexPanel(TChartA& chart) { IndexPanelTools().RenewIndexPanel(chart); }
  // The drawing-tool window: shown; refill its list of the chart's drawings.
  virtual bool TrendLineVisible() { return false; }
  virtual void FillLineList(bool force, TChartA& chart) {}
  // The own-simulation list: exists; refill it; close it (another code).
  virtual bool MySimWindowExists() { return false; }
  virtual void ShowMySimResults(TChartA& chart, bool flag) {}
  virtual void CloseMySimWindow() {}
  // A command to the analysis panel ("Position", "Aliment", "FromChart":
  // placed, coloured, filled again from the chart). The chart page answers
  // it and the three calls below; the stand-in has no panels.
  virtual void AnalyzeCmd(TChartA& chart, const QString& cmd) {}
  // The main window's indicator-mode box and its active chart.
  virtual void SetIniMode(int mode) {}
  // The analysis panel shown (kind 1..5) or closed for the chart.
  virtual void ShowAnalyzeForm(TChartA& chart, bool show, int kind) {}
  // The comparison-code window of the chart fits itself to it again.
  virtual void FitExCdWindow(TChartA& chart) {}
  // The comparison-code window of the chart: created (owned by the chart)
  // and shown when there is none; released and forgotten when it exists.
  virtual void ShowExCdWindow(TChartA& chart) {}
  virtual void ReleaseExCdWindow(TChartA& chart) {}
  // The style page selected in the shown drawing-tool window, -1 hidden.
  virtual int TrendLinePage() { return -1; }
  // The memo-search window is open; it closes. With a chart: the memo
  // search of that chart closes (others stay).
  virtual void CloseMemoSearch() {}
  virtual void CloseChartMemoSearch(TChartA& chart) { CloseMemoSearch(); }

  // ---- options, appearance and the companion windows of the right strip
  // The indicator-settings panel: exists, shown, bound to a chart, shown
  // for a chart, hidden; its diary page laid out again.
  virtual bool IndexPanelExists() { return IndexPanelTools().IndexPanelExists(); }
  virtual bool IndexPanelVisible() { return IndexPanelTools().IndexPanelVisible(); }
  virtual void BindIndexPanel(TChartA& chart) { IndexPanelTools().BindIndexPanel(chart); }
  virtual void ShowIndexPanelFor(TChartA& chart) { IndexPanelTools().ShowIndexPanelFor(chart); }
  virtual void HideIndexPanel() { IndexPanelTools().HideIndexPanel(); }
  virtual void IndexPanelDiaryResize() { IndexPanelTools().IndexPanelDiaryResize(); }
  virtual bool IndexPanelTxtBaseActive() { return IndexPanelTools().IndexPanelTxtBaseActive(); }
  virtual void IndexPanelLoadTxtEdits(bool AFocus) { IndexPanelTools().IndexPanelLoadTxtEdits(AFocus); }
  // Where the diary window opens: the screen rectangle of the panel's
  // current memo, empty when it shows none.
  virtual QRect IndexPanelTxtEditRect() { return IndexPanelTools().IndexPanelTxtEditRect(); }
  // The indicator-mode profit window: shown; recalculated for the chart;
  // toggled (made shown when missing), then bound and recalculated; hidden.
  virtual bool UsRiekiVisible() { return false; }
  virtual void UsRiekiReCalc(TChartA& chart) {}
  virtual void ToggleUsRieki(TChartA& chart) {}
  virtual void HideUsRieki() {}
  // The memo search of the chart: open; opened at a screen point.
  virtual bool MemoSearchOpen(TChartA& chart) { return false; }
  virtual void ShowMemoSearch(TChartA& chart, const QPoint& screenPos) {}
  // The own-simulation list opened at a screen point.
  virtual void ShowMySimWindow(TChartA& chart, const QPoint& screenPos) {}
  // The diary window: open; closed; opened at the chart's cursor bar.
  virtual bool DiaryWindowOpen() { return false; }
  virtual void CloseDiaryWindow() {}
  virtual void ShowDiaryWindow(TChartA& chart) {}
  // F2 while the diary window is open: the pointer to its top and the focus
  // to its memo.
  virtual void FocusDiaryWindow() {}
  // A memo of bar ABar was stored from the chart's own diary rows: the
  // indicator-settings panel's memo strip (when active) and the open diary
  // window show it again.
  virtual void DiaryTextSaved(TChartA& chart, int ABar) {}
  // The line and colour style dialog for the chart.
  virtual void ShowLineDialog(TChartA& chart) {}

  // ---- drawn lines: the drawing-tool window shown or hidden for the
  // chart; renewed for it; the Q&A guide shown, its current step failed.
  virtual void ToggleTrendLineWindow(TChartA& chart) {}
  virtual void RenewTrendLineWindow(TChartA& chart) {}
  // The pointer is over the drawing-tool window serving the chart and ALine
  // is the chart's selected drawing: the painting highlights it.
  virtual bool IsTrLineHot(const TChartA& chart, int ALine) { return false; }
  // The Delete key of a chart while the drawing-tool window is shown: the
  // window's delete, with the window's delete choice.
  virtual void DeleteFromTrendLineWindow(TChartA& chart) {}
  virtual bool QaGuideVisible() { return false; }
  virtual void QaStepFailed() {}
};

void SetChartSignals(TChartSignals* impl);
void SetChartToolsLink(TChartToolsLink* impl);
// A tool-window link is registered (not the stand-in).
bool ChartToolsLinkSet();
TChartSignals& ChartSignals();
TChartToolsLink& ChartToolsLink();

// Set by a chart after it showed a loaded code; cleared by the main window
// when it moves to another code list. With bOldKikan it lets the next code
// keep the displayed end date. Written by workers' charts too.
extern std::atomic<bool> OldKikanReady;
