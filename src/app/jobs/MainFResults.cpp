// The main window's side of the results in the stock master: the read
// workers' summaries and the screened charts written into the stock's row,
// the clearing of a row's results and the trend-line mark of a stock. The
// write rules live in src/screening; here the window supplies the master,
// its pages and the status bar.
//
// The thumbnail page is still the tree host's stand-in grid: a written row
// redraws it through the host's redisplay when the grid is affected.

#include <QCoreApplication>
#include <QTreeView>
#include <exception>

#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainFTreeHost.h"
#include "app/stocktree/MainTree.h"
#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "components/ErrorReport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"
#include "screening/DownloadWrite.h"
#include "screening/ResultClear.h"
#include "screening/TrendLineMark.h"

class TMainF::TResultHost : public TAfterGetKBHost {
 public:
  explicit TResultHost(TMainF& main) : Main(main) {}

  TClientDataSet* LocateCd(const QString& code) override { return ::LocateCd(code) ? LibDmF->cdsCd : nullptr; }
  TMasterFields& MasterFields() override { return Main.CdFields_; }
  void AddReadCount(int count) override { Main.JobStatus_->AddJobPages(count); }
  void FunReadingOff() override { Main.SetFunReading(false); }
  // The selected stock shows its new figures; the list columns repaint; the
  // thumbnails follow.
  void RowWritten(const QString& code) override {
    if (Main.Tree_) {
      if (code.compare(Main.Tree_->TreeCd(), Qt::CaseInsensitive) == 0) Main.Tree_->ReSelectTree();
      if (Main.Tree_->VTree) Main.Tree_->VTree->viewport()->update();
    }
    RefreshThumbnails(code);
  }
  int PageNo() const override { return Main.PageNo(); }
  bool ChartWindowShows(const QString& code) const override { return Main.ChartWindowShowsCd(code); }
  bool SaveMaster() override { return SaveCdsCd(true, false, false, true, false); }
  void ShowCompanyInfo() override {
    if (TKBChartF* w = Main.ChartWindow()) w->ShowCdInfo();
  }
  int PaneCount() const override { return Main.ChartWindow() ? ChartPaneCount : 0; }
  bool PaneVisible(int pane) const override {
    const TChartAWidget* w = Main.ChartWindow() ? Main.ChartWindow()->MadePane(pane) : nullptr;
    return w && !w->isHidden();
  }
  TChartStyle PaneStyle(int pane) const override { return Chart(pane) ? Chart(pane)->Style : chtNone; }
  void PaneMinuteData(int pane, const QString& data) override {
    if (TChartA* c = Chart(pane)) c->ShowAfterGetKB(data);
  }
  void PaneRecompute(int pane) override {
    if (TChartA* c = Chart(pane)) c->RefreshChart(false, false);
  }
  void PaneAlarms(int pane, Currency dailyClose) override {
    if (const TChartA* c = Chart(pane)) Main.RunPaneAlarms(*c, dailyClose);
  }
  void RedrawChartWindow() override {
    if (TKBChartF* w = Main.ChartWindow()) w->ReDspNow();
  }
  void SetLastReadTime(TDateTime at) override {
    Main.JobStatus_->SetCdReadTime(at);
    Main.JobStatus_->ShowReadTimes();
  }

 private:
  // Every thumbnail compares with the thumbnails' comparison code: its new
  // closes are read again and the whole page redrawn. Another code redraws
  // only its own thumbnail; the stand-in grid redraws its page when it
  // shows the code.
  void RefreshThumbnails(const QString& code) {
    TTreeHost* grid = Main.TreeHost.get();
    if (!grid) return;
    if (!ExCdTh.isEmpty() && code.compare(ExCdTh, Qt::CaseInsensitive) == 0) {
      ClearDataExCds();
      grid->ThumbReDsp();
    } else if (Main.Tree_ && grid->ThumbCodes().contains(code, Qt::CaseInsensitive)) {
      grid->ThumbReDsp();
    }
  }
  TChartA* Chart(int pane) const { return Main.ChartWindow() ? Main.ChartWindow()->GetChart(pane) : nullptr; }
  TMainF& Main;
};

void TMainF::AfterGetKB(const TGetKB& summary) { AfterGetKBResult(summary); }

bool TMainF::AfterGetKBResult(const TGetKB& summary) {
  TResultHost host(*this);
  try {
    return RunAfterGetKB(host, summary, {WebDetail, RealAfterWM});
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e) + QStringLiteral("Cnt:%1").arg(summary.Ret),
                QStringLiteral("TMainF.AfterGetKB"));
    return GetKBHasPrices(summary);
  }
}

void TMainF::RunPaneAlarms(const TChartA& chart, Currency dailyClose) {
  // A buy or sell is the bar's combined decision count of the simulation.
  const TAlarmBars bars = AlarmBarsOf(chart, [](const TChartA& c, int index, int& buys, int& sells) {
    const TData& bar = c.Datas[size_t(index)];
    buys = bar.S().SimBuyCnt;
    sells = bar.S().SimSellCnt;
  });
  LiveAlarms_.Check(bars, FunBeep, FunUDBeep, [&] {
    int mark = 0;
    TrendLineMark(chart.Code, mark, dailyClose);
    return mark;
  });
}

void TMainF::ChartAfterScr(const TChartA& chart) { ScreeningHost().ChartAfterScr(chart); }

void TMainF::ScreenedRowWritten(const QString& code) {
  // The job's end redraws the chart page for the code screened on it.
  if (ChartWindowShowsCd(code)) JobStatus_->SetRedspCd(code);
  QCoreApplication::processEvents();
}

TKBChartF* TMainF::ChartWindow() const { return qobject_cast<TKBChartF*>(PageForms[1]); }

bool TMainF::ChartWindowShowsCd(const QString& code) const {
  const TKBChartF* w = ChartWindow();
  return w && !code.isEmpty() && code.compare(w->Code, Qt::CaseInsensitive) == 0;
}

void TMainF::ClearScrFields(const QString& code) {
  if (::LocateCd(code)) ::ClearCdResultFields(*LibDmF->cdsCd, false, true);
}

void TMainF::ClearCdResultFields(const QString& code) {
  if (::LocateCd(code)) ::ClearCdResultFields(*LibDmF->cdsCd, true, true);
}

bool TMainF::TrendLineMark(const QString& code, int& mark, Currency close) {
  std::array<int, 3> trFg{};
  if (LibDmF && LibDmF->cdsCd && LibDmF->cdsCd->Active() && !LibDmF->cdsCd->IsEmpty()) {
    for (size_t i = 0; i < 3; ++i)
      if (TField* f = CdFields_.Field(*LibDmF->cdsCd, TCdField::TrFg, int(i))) trFg[i] = f->AsInteger();
  }
  mark = ::TrendLineMark(code, UpDnMode, close, trFg);
  return mark > 0;
}
