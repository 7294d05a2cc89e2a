#pragma once
// The chart page's indicator settings panel as the rest of the program sees
// it: the panel calls of the charts (TIndexPanelTools), the settings store's
// and the main window's calls (TIndicatorPanelLink), and the screening's
// tool window. Created once by the main window beside the chart window; it
// creates the panel, docks it at the chart window's right edge and
// registers itself, and undoes the registrations when it goes.

#include <QObject>
#include <QPointer>
#include <memory>

#include "chart/ChartServices.h"
#include "datastore/services/ServiceLinks.h"
#include "indicatorwindow/ChartIndexA.h"

class TKBChartF;

class TIndexPanelService : public QObject, public TIndexPanelTools, public TIndicatorPanelLink {
  Q_OBJECT
 public:
  // Chart: the chart window that docks the panel (it owns the service).
  explicit TIndexPanelService(TKBChartF* chart);
  ~TIndexPanelService() override;

  TChartIndexAF* Panel() const { return Panel_; }

  // TIndexPanelTools
  bool IsIndexAChart(const TChartA& chart) override;
  void SetIndexPanelIniMode(int mode) override;
  void RenewIndexPanel(TChartA& chart) override;
  bool IndexPanelExists() override { return Panel_ != nullptr; }
  bool IndexPanelVisible() override;
  void BindIndexPanel(TChartA& chart) override;
  void ShowIndexPanelFor(TChartA& chart) override;
  void HideIndexPanel() override;
  void ShowIndexResultLabels(TChartA& chart) override;
  void IndexPanelDiaryResize() override;
  bool IndexPanelTxtBaseActive() override;
  void IndexPanelLoadTxtEdits(bool AFocus) override;
  void IndexPanelDiaryTextSaved(TChartA& chart, int ABar) override;
  QRect IndexPanelTxtEditRect() override;

  // TIndicatorPanelLink
  void SaveTreeState() override;
  void BuildIdxTree() override;
  void ExpandTree(int mode) override;
  void ToggleIniCopy() override;
  void ResetAllModes() override;
  bool ShowScrSetIndex(QWidget* owner) override;

 private:
  QPointer<TChartIndexAF> Panel_;
  // The memo strip follows the cursor through the charts' shared hook,
  // chained after what was there; once the service is gone the link
  // passes the call on alone.
  std::shared_ptr<TIndexPanelService*> FollowToken_;
};

// The screening's indicator choice: a modal, stay-on-top tool window beside
// Owner over a temporary panel that edits the store's tables; it remembers
// its style and mode for the next opening.
void ShowScrSetIndex(QWidget* owner);
