#include "chartwindow/ChartPageTools.h"

#include "chartwindow/drawingtools/TrendLineF.h"
#include "chartwindow/linestyles/LineStyleDialog.h"
#include "components/Dialogs.h"

namespace {

void TellNotAvailable(const QString& caption) { ShowMsg(NotAvailableText(caption), mtInformation, {mbOK}); }

}  // namespace

QString NotAvailableText(const QString& caption) {
  return QStringLiteral("「%1」は、このバージョンではまだ使用できません。").arg(caption);
}

void TChartPageTools::ShowIndexPanelFor(TChartA& chart) {
  if (IndexPanelToolsSet())
    IndexPanelTools().ShowIndexPanelFor(chart);
  else
    TellNotAvailable(QStringLiteral("指標設定"));
}

TChartPageTools::TChartPageTools() = default;
TChartPageTools::~TChartPageTools() = default;

TTrendLineF& TChartPageTools::TrendLineF() {
  if (!Strip) Strip = std::make_unique<TTrendLineF>();
  return *Strip;
}

bool TChartPageTools::TrendLineVisible() { return Strip && Strip->isVisible(); }

void TChartPageTools::FillLineList(bool force, TChartA& chart) {
  if (Strip) Strip->FillLineList(force, &chart);
}

void TChartPageTools::ToggleTrendLineWindow(TChartA& chart) { TrendLineF().Toggle(chart); }

void TChartPageTools::RenewTrendLineWindow(TChartA& chart) {
  if (Strip) Strip->Renew(true, &chart);
}

int TChartPageTools::TrendLinePage() { return TrendLineVisible() ? Strip->Page() : -1; }

bool TChartPageTools::IsTrLineHot(const TChartA& chart, int ALine) { return Strip && Strip->IsLineHot(chart, ALine); }

void TChartPageTools::DeleteFromTrendLineWindow(TChartA& chart) {
  if (!TrendLineVisible()) return;
  Strip->SetChart(&chart);
  Strip->DeleteClick();
}

void TChartPageTools::ShowMySimWindow(TChartA&, const QPoint&) { TellNotAvailable(QStringLiteral("入力リスト")); }

void TChartPageTools::ShowLineDialog(TChartA& chart) { ShowChartLineDlg(&chart, QString(), true, nullptr); }

namespace {
std::function<bool()>& QaGuideShowing() {
  static std::function<bool()> showing;
  return showing;
}
}  // namespace

bool TChartPageTools::QaGuideVisible() { return QaGuideShowing() && QaGuideShowing()(); }

void SetQaGuideShowing(std::function<bool()> showing) { QaGuideShowing() = std::move(showing); }
