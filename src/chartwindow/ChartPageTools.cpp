#include "chartwindow/ChartPageTools.h"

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

void TChartPageTools::ToggleTrendLineWindow(TChartA&) { TellNotAvailable(QStringLiteral("描画設定画面")); }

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
