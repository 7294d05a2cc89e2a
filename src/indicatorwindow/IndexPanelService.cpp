/*
 * Passes the calls of the charts, the settings store and the main window on to one docked settings
 * panel, and opens a second, temporary panel in a modal tool window. Each forwarding method tests
 * the guarded Panel_ pointer first, so a call that comes after the panel is destroyed does
 * nothing, or answers false or an empty rectangle. Some calls that name a chart also need the
 * panel to be bound to that very chart. The constructor fills the tree before it registers the
 * service, so a call through the registrations meets a built panel.
 */
#include "indicatorwindow/IndexPanelService.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "indicatorwindow/ChartIndexA.h"
#include "widgetbase/KelvoLib.h"

namespace {

constexpr int ToolWidth = 284;

}  // namespace

TIndexPanelService::TIndexPanelService(TKBChartF* chart) : QObject(chart) {
  Panel_ = new TChartIndexAF(false, chart);
  Panel_->hide();
  if (chart) chart->DockIndexPanel(Panel_);
  Panel_->BuildIdxTree();
  // A registration made before (a test's recorder) keeps its place.
  if (!IndexPanelToolsSet()) SetIndexPanelTools(this);
  if (!IndicatorPanelLinksSet()) SetIndicatorPanelLinks(this, nullptr, this);
  // The hook set below holds this token only weakly: once the destructor resets it, lock() fails
  // and the stored address is not used again.
  FollowToken_ = std::make_shared<TIndexPanelService*>(this);
  std::function<void(TChartA&)> before = TChartAWidget::OnCursorFollow;
  std::weak_ptr<TIndexPanelService*> token = FollowToken_;
  // Captured by value, because the static hook outlives both this constructor and the service.
  TChartAWidget::OnCursorFollow = [before, token](TChartA& c) {
    if (before) before(c);
    if (const auto self = token.lock())
      if (TChartIndexAF* panel = (*self)->Panel_) panel->DiaryCursorFollow(c);
  };
}

// Each registration is cleared only if it still points at this object, so one made by somebody
// else survives.
TIndexPanelService::~TIndexPanelService() {
  FollowToken_.reset();
  if (&IndexPanelTools() == this) SetIndexPanelTools(nullptr);
  if (&IndicatorPanelA() == this) SetIndicatorPanelLinks(nullptr, nullptr);
}

bool TIndexPanelService::IsIndexAChart(const TChartA& chart) { return Panel_ && Panel_->Chart() == &chart; }

void TIndexPanelService::SetIndexPanelIniMode(int mode) {
  if (Panel_) Panel_->SetIniModeNo(mode);
}

// A request for a chart other than the bound one is dropped, since the panel shows another chart's
// settings.
void TIndexPanelService::RenewIndexPanel(TChartA& chart) {
  if (Panel_ && Panel_->Chart() == &chart) Panel_->Renew();
}

bool TIndexPanelService::IndexPanelVisible() { return Panel_ && !Panel_->isHidden(); }

void TIndexPanelService::BindIndexPanel(TChartA& chart) {
  if (Panel_) Panel_->SetChart(&chart);
}

void TIndexPanelService::ShowIndexPanelFor(TChartA& chart) {
  if (Panel_) Panel_->ShowForChart(&chart);
}

void TIndexPanelService::HideIndexPanel() {
  if (Panel_) Panel_->hide();
}

void TIndexPanelService::ShowIndexResultLabels(TChartA& chart) {
  if (Panel_ && Panel_->Chart() == &chart) Panel_->ShowResultLabels();
}

void TIndexPanelService::IndexPanelDiaryResize() {
  if (Panel_) Panel_->FTxtBaseResize();
}

bool TIndexPanelService::IndexPanelTxtBaseActive() { return Panel_ && Panel_->TxtBaseActive(); }

void TIndexPanelService::IndexPanelLoadTxtEdits(bool AFocus) {
  if (Panel_) Panel_->LoadTxtEdits(AFocus);
}

void TIndexPanelService::IndexPanelDiaryTextSaved(TChartA& chart, int) {
  if (Panel_) Panel_->DiaryTextSaved(chart);
}

QRect TIndexPanelService::IndexPanelTxtEditRect() { return Panel_ ? Panel_->GetTxtEditRect() : QRect(); }

void TIndexPanelService::SaveTreeState() {
  if (Panel_) Panel_->SaveTreeState();
}

void TIndexPanelService::BuildIdxTree() {
  if (Panel_) Panel_->BuildIdxTree();
}

void TIndexPanelService::ExpandTree(int mode) {
  if (Panel_) Panel_->ExpandTree(mode);
}

void TIndexPanelService::ToggleIniCopy() {
  if (Panel_) Panel_->ToggleIniCopy();
}

void TIndexPanelService::ResetAllModes() {
  if (Panel_) Panel_->RunResetCommand(QStringLiteral("mnuZenInit"));
}

// The leading :: picks the free function; without it the method would call itself without end.
bool TIndexPanelService::ShowScrSetIndex(QWidget* owner) {
  ::ShowScrSetIndex(owner);
  return true;
}

void ShowScrSetIndex(QWidget* owner) {
  QDialog dlg(owner, Qt::Tool | Qt::WindowStaysOnTopHint);
  dlg.setObjectName(QStringLiteral("ScrSetIndex"));
  dlg.setModal(true);
  auto* panel = new TChartIndexAF(true, &dlg);
  dlg.setWindowTitle(panel->windowTitle());
  auto* layout = new QVBoxLayout(&dlg);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  // Only the height may change, and not below 400.
  dlg.setFixedWidth(ToolWidth);
  dlg.setMinimumHeight(400);
  // Centred on the owner, or moved to its left where the screen is too narrow. With a work width
  // of 1920, an owner at 1700 that is 400 wide gives 1700 + 58 = 1758; only 162 remain of the 284
  // needed, so left becomes 1416.
  QRect frame = owner ? owner->frameGeometry() : QRect(0, 0, ToolWidth, 600);
  int left = frame.left() + (frame.width() - ToolWidth) / 2;
  const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  const int workW = screen ? screen->availableGeometry().width() : 1600;
  if (workW - left < ToolWidth) left = frame.left() - ToolWidth;
  dlg.move(left, frame.top());
  dlg.resize(ToolWidth, std::max(400, frame.height()));
  // Stores the style and mode on every way out. Being declared after dlg it is destroyed before
  // it, while the panel, a child of dlg, still exists.
  struct TRemember {
    TChartIndexAF* Panel;
    ~TRemember() {
      TChartIndexAF::RememberedStyle = Panel->Style();
      TChartIndexAF::RememberedMode = Panel->IniMode();
    }
  } remember{panel};
  panel->ShowForChart(nullptr);
  ExecModal(dlg);
}
