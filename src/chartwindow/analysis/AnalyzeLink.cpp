/*
 * Manages the lifetime of the analysis panels and of the profit list for the charts. Panels delete
 * themselves on closing and their fills can be interrupted, so the code tracks them by guarded
 * pointer and tests it again after each fill.
 */
#include "chartwindow/analysis/AnalyzeLink.h"

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chartwindow/analysis/AnalyzePanels.h"
#include "chartwindow/analysis/UsRiekiF.h"
#include "datastore/chartshared/ChartSwitches.h"

TAnalyzePanels::TAnalyzePanels() = default;

// A closed panel may still await its deletion, so Closed counts it as gone.
TChartAnalyzeF* TAnalyzePanels::OpenPanel() const { return Panel_ && !Panel_->Closed() ? Panel_.data() : nullptr; }

TAnalyzePanels::~TAnalyzePanels() {
  if (Panel_) delete Panel_.data();
}

void TAnalyzePanels::ClosePanel() {
  if (!Panel_) return;
  // The member is cleared before close, so a call arriving during the close finds no panel.
  TChartAnalyzeF* p = Panel_.data();
  Panel_ = nullptr;
  p->close();
}

bool TAnalyzePanels::ShowAnalyzeForm(TChartA& AChart, bool AShow, int AKind) {
  // A panel closed by itself (Esc after a stopped fill) is gone already.
  if (!OpenPanel()) Panel_ = nullptr;
  if (!AShow || AKind < 1 || AKind > 5) {
    // Another chart's panel stays while its own chart still asks for it: a
    // chart of another bar kind that shows none closes nothing.
    if (Panel_) {
      const TChartA* owner = Panel_->FChart;
      if (!owner || owner == &AChart || owner->GetDspAnalyze() != Panel_->Kind()) ClosePanel();
    }
    return false;
  }
  if (Panel_) {
    if (Panel_->Kind() == AKind) {
      // The fill may close the panel, hence the second test of Panel_.
      Panel_->ShowResults();
      if (Panel_) Panel_->show();
      return Panel_ != nullptr;
    }
    ClosePanel();
  }
  AnalyzeCancelled = false;
  TChartAnalyzeF* p = MakeAnalyzePanel(AKind, dynamic_cast<QWidget*>(AChart.View()));
  if (!p) return false;
  Panel_ = p;
  // The chart is set first because placing, colouring and filling do nothing without it.
  p->FChart = &AChart;
  p->SetPosition();
  p->SetColors();
  p->show();
  // Draws the empty panel before a fill that may take long.
  p->repaint();
  QPointer<TChartAnalyzeF> guard(p);
  p->ShowResults();
  return guard && guard->isVisible();
}

void TAnalyzePanels::AnalyzeCmd(TChartA& AChart, const QString& ACmd) {
  TChartAnalyzeF* p = OpenPanel();
  if (!p) return;
  if (ACmd == QStringLiteral("Position"))
    p->SetPosition();
  else if (ACmd == QStringLiteral("Aliment"))
    p->SetColors();
  else if (ACmd == QStringLiteral("FromChart") && p->FChart == &AChart)
    p->ShowResults();
}

bool TAnalyzePanels::UsRiekiVisible() const { return UsRieki_ && UsRieki_->isVisible(); }

void TAnalyzePanels::UsRiekiReCalc(TChartA& AChart) {
  if (!UsRieki_) return;
  // A list already bound keeps its chart; only ToggleUsRieki rebinds it.
  if (!UsRieki_->FChart) UsRieki_->FChart = &AChart;
  UsRieki_->ReCalc();
}

void TAnalyzePanels::ToggleUsRieki(TChartA& AChart) {
  if (!UsRieki_) {
    UsRieki_ = std::make_unique<TUsRiekiF>();
    UsRieki_->show();
  } else {
    UsRieki_->setVisible(!UsRieki_->isVisible());
  }
  UsRieki_->FChart = &AChart;
  if (UsRieki_->isVisible()) UsRieki_->ReCalc();
}

void TAnalyzePanels::HideUsRieki() {
  if (UsRieki_) UsRieki_->hide();
}
