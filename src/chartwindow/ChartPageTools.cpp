/*
 * Connects a chart's requests for companion windows to the windows themselves, making them on
 * demand. The diary searches and code pickers sit in maps keyed by chart address and held by
 * QPointer, so a window that Qt has deleted reads as null instead of dangling. One drawing strip
 * serves all charts, while the bar diary and the own-simulation window are fetched through free
 * functions whose null answer means no window. Cursor moves come in through a static hook that the
 * constructor wraps around its earlier holder.
 */
#include "chartwindow/ChartPageTools.h"

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/BarDiaryF.h"
#include "chartwindow/ExCdPickerF.h"
#include "chartwindow/MemoSearchF.h"
#include "chartwindow/MySimF.h"
#include "chartwindow/ToolWindowPlace.h"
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

TChartPageTools::TChartPageTools() : FollowToken(std::make_shared<TChartPageTools*>(this)) {
  // Chained after the hook's holder; once this object is gone the link
  // passes the call on alone.
  std::function<void(TChartA&)> before = TChartAWidget::OnCursorFollow;
  // Weak on purpose: a shared_ptr captured by the static hook would keep the token alive after the
  // destructor, and lock() would then hand out a pointer to a destroyed object.
  std::weak_ptr<TChartPageTools*> token = FollowToken;
  TChartAWidget::OnCursorFollow = [before, token](TChartA& c) {
    if (before) before(c);
    if (const auto self = token.lock()) (*self)->CursorFollow(c);
  };
}

TChartPageTools::~TChartPageTools() {
  // Dropped first, so a cursor move raised while the windows below are being deleted no longer
  // reaches this object.
  FollowToken.reset();
  for (auto& [chart, f] : MemoSearches) delete f.data();
}

TTrendLineF& TChartPageTools::TrendLineF() {
  if (!Strip) Strip = std::make_unique<TTrendLineF>();
  return *Strip;
}

bool TChartPageTools::TrendLineVisible() { return Strip && Strip->isVisible(); }

void TChartPageTools::FillLineList(bool force, TChartA& chart) {
  // Works on an existing strip only; going through TrendLineF() would build the strip merely to
  // fill its list.
  if (Strip) Strip->FillLineList(force, &chart);
}

void TChartPageTools::ToggleTrendLineWindow(TChartA& chart) { TrendLineF().Toggle(chart); }

void TChartPageTools::RenewTrendLineWindow(TChartA& chart) {
  if (Strip) Strip->Renew(true, &chart);
}

// A hidden strip answers -1 just like a missing one, so its remembered page does not count.
int TChartPageTools::TrendLinePage() { return TrendLineVisible() ? Strip->Page() : -1; }

bool TChartPageTools::IsTrLineHot(const TChartA& chart, int ALine) { return Strip && Strip->IsLineHot(chart, ALine); }

void TChartPageTools::DeleteFromTrendLineWindow(TChartA& chart) {
  if (!TrendLineVisible()) return;
  // The one strip may be serving another chart, and DeleteClick takes no chart, so it has to be
  // pointed at this one first.
  Strip->SetChart(&chart);
  Strip->DeleteClick();
}

// ---- the diary search

TChartTxtSrcF* TChartPageTools::MemoSearch(const TChartA& chart) const {
  // Null stands both for a chart without an entry and for an entry whose window has been deleted,
  // so callers need a single test.
  const auto it = MemoSearches.find(&chart);
  return it == MemoSearches.end() ? nullptr : it->second.data();
}

bool TChartPageTools::MemoSearchOpen(TChartA& chart) {
  const TChartTxtSrcF* f = MemoSearch(chart);
  return f && f->Chart() == &chart && f->isVisible();
}

void TChartPageTools::ShowMemoSearch(TChartA& chart, const QPoint& screenPos) {
  // A reference into the map: a first request creates a null entry, and assigning f below stores
  // the new window in it.
  QPointer<TChartTxtSrcF>& f = MemoSearches[&chart];
  if (!f || f->Chart() != &chart) f = new TChartTxtSrcF(chart, dynamic_cast<TChartAWidget*>(chart.View()));
  // Puts the window's bottom edge 4 pixels above the point: for (200, 500) and a frame 120 high it
  // goes to (204, 376). FitOnScreen corrects the place once the window is shown.
  f->move(screenPos.x() + 4, screenPos.y() - f->frameGeometry().height() - 4);
  f->show();
  FitOnScreen(f);
  f->raise();
}

void TChartPageTools::CloseMemoSearch() {
  for (auto& [chart, f] : MemoSearches)
    if (f) f->close();
  // Forgets the windows whether or not close() deleted them, so the next request makes a new one.
  MemoSearches.clear();
}

void TChartPageTools::CloseChartMemoSearch(TChartA& chart) {
  const auto it = MemoSearches.find(&chart);
  if (it == MemoSearches.end()) return;
  if (it->second) it->second->close();
  MemoSearches.erase(it);
}

// ---- the bar diary

bool TChartPageTools::DiaryWindowOpen() { return ChartTxtForm() != nullptr; }

void TChartPageTools::CloseDiaryWindow() {
  if (TChartTxtF* f = ChartTxtForm()) f->close();
}

void TChartPageTools::ShowDiaryWindow(TChartA& chart) { ShowChartTxt(chart, chart.CursorIdx); }

void TChartPageTools::FocusDiaryWindow() {
  if (TChartTxtF* f = ChartTxtForm()) f->TakeFocus();
}

void TChartPageTools::DiaryTextSaved(TChartA& chart, int ABar) {
  // ShowChartTxt is also what opens the diary, so without this test saving a text would bring up a
  // closed window.
  if (ChartTxtForm()) ShowChartTxt(chart, ABar);
  IndexPanelTools().IndexPanelDiaryTextSaved(chart, ABar);
}

// ---- the own-simulation window

bool TChartPageTools::MySimWindowExists() { return ChartMySimForm() != nullptr; }

void TChartPageTools::ShowMySimWindow(TChartA& chart, const QPoint& screenPos) { ShowChartMySim(chart, screenPos); }

void TChartPageTools::ShowMySimResults(TChartA& chart, bool flag) {
  if (TChartMySimF* f = ChartMySimForm()) f->ShowResults(chart, flag);
}

void TChartPageTools::CloseMySimWindow() {
  if (TChartMySimF* f = ChartMySimForm()) f->close();
}

// ---- the comparison-code picker

TChartExCdF* TChartPageTools::ExCdWindow(const TChartA& chart) const {
  const auto it = ExCdWindows.find(&chart);
  return it == ExCdWindows.end() ? nullptr : it->second.data();
}

void TChartPageTools::ShowExCdWindow(TChartA& chart) {
  // An existing picker shows the code of the chart's current set (another
  // code or mode may have another).
  if (TChartExCdF* f = ExCdWindow(chart)) {
    // Not a no-op: SetExCd also compares the combo's own code, so a combo that lags behind the
    // chart is brought in line together with its name label.
    f->SetExCd(f->GetExCd());
    return;
  }
  auto* w = dynamic_cast<TChartAWidget*>(chart.View());
  if (!w) return;
  auto* f = new TChartExCdF(chart, w);
  ExCdWindows[&chart] = f;
  f->FitToChart();
}

void TChartPageTools::ReleaseExCdWindow(TChartA& chart) {
  const auto it = ExCdWindows.find(&chart);
  if (it == ExCdWindows.end()) return;
  // Deleted from the event loop, so a picker still inside one of its own handlers is not destroyed
  // under it; the entry goes at once.
  if (it->second) it->second->deleteLater();
  ExCdWindows.erase(it);
}

void TChartPageTools::FitExCdWindow(TChartA& chart) {
  if (TChartExCdF* f = ExCdWindow(chart)) f->FitToChart();
}

void TChartPageTools::CursorFollow(TChartA& chart) {
  ChartTxtCursorFollow(chart);
  if (TChartMySimF* f = ChartMySimForm()) f->ShowResults(chart, false);
}

void TChartPageTools::ShowLineDialog(TChartA& chart) { ShowChartLineDlg(&chart, QString(), true, nullptr); }

namespace {
// A function-local static is built on first use, so the setter works even during another file's
// static initialisation.
std::function<bool()>& QaGuideShowing() {
  static std::function<bool()> showing;
  return showing;
}
std::function<void()>& QaStepFailedHook() {
  static std::function<void()> failed;
  return failed;
}
}  // namespace

// The emptiness test comes first because calling an empty std::function throws.
bool TChartPageTools::QaGuideVisible() { return QaGuideShowing() && QaGuideShowing()(); }

void SetQaGuideShowing(std::function<bool()> showing) { QaGuideShowing() = std::move(showing); }

void TChartPageTools::QaStepFailed() {
  if (QaStepFailedHook()) QaStepFailedHook()();
}

void SetQaStepFailed(std::function<void()> failed) { QaStepFailedHook() = std::move(failed); }
