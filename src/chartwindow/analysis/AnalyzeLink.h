#pragma once
// The chart page's side of a chart's analysis commands: at most one of the
// five analysis panels open at a time (owned by the chart's widget, freed
// when it closes) and the one indicator-mode profit list of the run. The
// chart page's tool-window link forwards the charts' calls here.

#include <QPointer>
#include <QString>
#include <memory>

class TChartA;
class TChartAnalyzeF;
class TUsRiekiF;

class TAnalyzePanels {
 public:
  TAnalyzePanels();
  ~TAnalyzePanels();
  TAnalyzePanels(const TAnalyzePanels&) = delete;
  TAnalyzePanels& operator=(const TAnalyzePanels&) = delete;

  // Opens the panel of AKind (1..5) for the chart, or refreshes the open one
  // of that kind; closes it when AShow is false or the kind is none. True
  // when a panel shows.
  bool ShowAnalyzeForm(TChartA& AChart, bool AShow, int AKind);
  // "Position": placed again; "Aliment": coloured again; "FromChart": rows
  // again from the panel's chart (a display of another chart changes none
  // of them).
  void AnalyzeCmd(TChartA& AChart, const QString& ACmd);
  // The open panel (not the profit list); null when none.
  TChartAnalyzeF* OpenPanel() const;

  // The indicator-mode profit list: shown; placed again (and calculated the
  // first time); made on first use or shown and hidden in turn, then bound
  // to the chart; hidden.
  bool UsRiekiVisible() const;
  void UsRiekiReCalc(TChartA& AChart);
  void ToggleUsRieki(TChartA& AChart);
  void HideUsRieki();
  TUsRiekiF* UsRieki() const { return UsRieki_.get(); }

 private:
  void ClosePanel();
  QPointer<TChartAnalyzeF> Panel_;
  std::unique_ptr<TUsRiekiF> UsRieki_;
};
