// The main window's side of the results in the stock master: the read
// workers' summaries and the screened charts written into the stock's row,
// the clearing of a row's results and the trend-line mark of a stock. The
// write rules live in src/screening; here the window supplies the master,
// its pages and the status bar.
//
// The stock tree, the thumbnails and the chart window are not part of the
// window yet: until they are, a written row refreshes nothing, the chart
// window shows no code and has no panes, so the live minute data and the
// alarms reach no chart from here.

#include <QCoreApplication>
#include <exception>

#include "app/MainF.h"
#include "chart/ChartA.h"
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
  // The tree's reselection and repaint and the thumbnail refresh come with
  // the stock tree and the thumbnail page.
  void RowWritten(const QString& /*code*/) override {}
  int PageNo() const override { return Main.PageNo(); }
  bool ChartWindowShows(const QString& /*code*/) const override { return false; }
  bool SaveMaster() override { return SaveCdsCd(true, false, false, true, false); }
  void ShowCompanyInfo() override {}
  int PaneCount() const override { return 0; }
  bool PaneVisible(int /*pane*/) const override { return false; }
  TChartStyle PaneStyle(int /*pane*/) const override { return chtNone; }
  void PaneMinuteData(int /*pane*/, const QString& /*data*/) override {}
  void PaneRecompute(int /*pane*/) override {}
  void PaneAlarms(int /*pane*/, Currency /*dailyClose*/) override {}
  void RedrawChartWindow() override {}
  void SetLastReadTime(TDateTime at) override {
    Main.JobStatus_->SetCdReadTime(at);
    Main.JobStatus_->ShowReadTimes();
  }

 private:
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
  // The combined signal counts of a bar come with the simulation's per-bar
  // figures; until then only the trend-line alarm can sound.
  const TAlarmBars bars = AlarmBarsOf(chart, {});
  LiveAlarms_.Check(bars, FunBeep, FunUDBeep, [&] {
    int mark = 0;
    TrendLineMark(chart.Code, mark, dailyClose);
    return mark;
  });
}

void TMainF::ChartAfterScr(const TChartA& chart) {
  if (!IsScreenableChart(chart) || !::LocateCd(chart.Code)) return;
  try {
    WriteScreeningRow(*LibDmF->cdsCd, ScrFields_, chart, ScrOldLim);
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TMainF.ChartAfterScr"), chart.Code);
  }
  // The chart window comes later: then its code is remembered here as
  // screened on it (JobStatus().SetRedspCd), so the job's end redraws it.
  QCoreApplication::processEvents();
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
    const char* names[] = {"TrFgD", "TrFgW", "TrFgM"};
    for (size_t i = 0; i < 3; ++i)
      if (TField* f = CdFields_.Field(*LibDmF->cdsCd, QLatin1String(names[i]))) trFg[i] = f->AsInteger();
  }
  mark = ::TrendLineMark(code, UpDnMode, close, trFg);
  return mark > 0;
}
