#pragma once
// What the master data module needs of the windows above it: the main
// window (caption, marks, status bar, stock tree, job status), the chart
// page, the two indicator panels, the thumbnail page, the trading-record and
// profit/loss pages, the data-maintenance windows, the read dialog with its
// workers and the screening form.
//
// Each window implements its small interface and registers it at start-up
// with the matching Set...Link call (nullptr unregisters). Until it does, a
// built-in link stands in that does nothing and answers "nothing done" (the
// main window's stand-in only counts workers), so the data module works
// without any window (tests, screening children).
//
// A registration undoes itself when its owner is destroyed: the owner is the
// Owner argument, or else the link itself when it is a QObject (a window that
// implements its interface). The stand-in takes over again, so no pointer to
// a dead window stays behind. A link that is neither a QObject nor given an
// owner must be unregistered by whoever registered it.
//
// Everything here is called on the main thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/masters/CodeLists.h"
#include "platform/DateTime.h"

class QWidget;

// The copy of the settings that a job's workers read (JobSettings.h).
class TJobSettings;
using TJobSettingsPtr = std::shared_ptr<const TJobSettings>;

// The download summary of one code (download/DownloadRecords.h).
struct TGetKB;

// One item of the main window's minute-interval popup menu.
struct TFunCountItem {
  QString Caption;
  int Tag = 0;        // 0..17 the fixed intervals, -1 the free interval, 99 its setting
  int Minutes = 0;    // the interval (-99: one bar per session); 0 for the last two items
  bool Radio = true;  // false for the setting item
  bool operator==(const TFunCountItem&) const = default;
};

// The main window and the application shell, in roles: a caller takes the
// role it needs. The main window implements them all (TMainWindowLink) and
// registers them together; a test may register one role alone.

// Caption, status-bar marks, the LAN poll and the splash window.
class TStatusLink {
 public:
  virtual ~TStatusLink() = default;
  virtual void SetMainCaption() {}
  virtual void SetLanMark(bool /*on*/) {}
  virtual bool ServerSendMark() const { return false; }
  virtual bool ClientRecvMark() const { return false; }
  virtual void SetServerSendMark(bool /*on*/) {}
  virtual void SetClientRecvMark(bool /*on*/) {}
  // The last-write times of Cd.db and Kz.db that the LAN poll compares.
  virtual void SetCdFileDate(TDateTime /*date*/) {}
  virtual void SetKzFileDate(TDateTime /*date*/) {}
  // The trading page's save of Trading.db and the chart window's save of its
  // drawings: the LAN poll remembers these times, so own saves reload nothing.
  virtual void SetTradingFileDate(TDateTime /*date*/) {}
  virtual void SetLinFileDate(TDateTime /*date*/) {}
  // The broker feed's and the minute readers' status-bar marks.
  virtual void SetRssConnected(bool /*on*/) {}
  virtual void SetTickReading(bool /*on*/) {}
  virtual void SetFunReading(bool /*on*/) {}
  // Status bar: panel 0 and the status text, repainted at once.
  virtual void SetStatusText(const QString& /*text*/) {}
  // The LAN poll timer.
  virtual void StopLanPoll() {}
  virtual void StartLanPoll() {}
  // The splash window, when it still exists.
  virtual void CloseSplash() {}
  // The stock's read time in the status panels (the chart window's call).
  virtual void ShowCdReadTime(TDateTime /*up*/) {}
  // Reads the new-version description again.
  virtual bool ReadNewVersionIni() { return false; }
};

// The main window's pages: list columns and the chart controls, and the
// chart window's calls to them (the chart lock button, the layout selector,
// the indicator-mode combo, the indicator pin shown as IndexPin now stands).
class TPagesLink {
 public:
  virtual ~TPagesLink() = default;
  virtual void RefreshTreeColumns() {}
  virtual void ApplyColumns() {}
  // The column settings grid filled again (KeepTop keeps its scroll place).
  virtual void FillColumnGrid(bool /*keepTop*/) {}
  virtual void SetColumnCount() {}
  virtual void FillCandleKinds(const QStringList& /*names*/) {}
  virtual void BuildFunCountMenu(const std::vector<TFunCountItem>& /*items*/) {}
  virtual void FillIniModeCombos() {}
  virtual void ChartOptionChanged() {}
  virtual void SetThumbStyle(int /*style*/) {}
  virtual void UpdateLockButton() {}
  virtual void FillLayoutRadio() {}
  // The chart-layout and thumbnail-style bars repaint: what their buttons
  // show (the minute lengths) follows the parameters just reset or applied.
  virtual void RepaintStyleBars() {}
  virtual void ShowIniMode(int /*mode*/) {}
  // Switches the main window's charts to indicator mode Mode.
  virtual void SetIniMode(int /*mode*/) {}
  virtual void ApplyIndexPin() {}
  // The main window takes the colours of the bar kind in front.
  virtual void SetStyleColors() {}
  // The indicator pin's command, as the menu gives it.
  virtual void ToggleIndexPin() {}
  // Switches the main window's page (0 thumbnails, 1 chart, 2 browser,
  // 3 trading record, 4 profit/loss).
  virtual void ChangePage(int /*page*/) {}
};

// The stock tree and the choice of a stock: the tree rebuilt and repainted,
// the code list of a read or screening mode, the name label of the stock,
// the browser page's page of a stock.
class TStockChoiceLink {
 public:
  virtual ~TStockChoiceLink() = default;
  virtual void CdsCdToVTree() {}
  virtual void RefreshTree() {}
  // The market check-list shows the current preset's markets again (the
  // price install changed them) and the tree is rebuilt.
  virtual void ReloadSijoChecks() {}
  // The code list of a read or screening mode (empty for an unknown mode).
  virtual TCdNams CdNams(int /*mode*/) { return {}; }
  virtual void ShowCdNam(const QString& /*name*/) {}
  virtual void OpenCdWebPage(const QString& /*code*/) {}
  // Makes Code (or "code：name") the current stock, as a pick in the tree.
  virtual void SelectCd(const QString& /*code*/) {}
  // The hint of group No ("label：title").
  virtual QString GrpHint(int /*no*/) const { return QString(); }
  // The group string of a stock, and a new one stored.
  virtual QString GetCdGrp(const QString& /*code*/) const { return QString(); }
  virtual void SetCdGrp(const QString& /*code*/, const QString& /*group*/) {}
  // The groups switched on in the stock tree's group bar.
  virtual QString TreeGroups() const { return QString(); }
  // The market preset box back to its first entry, the preset applied (the
  // price-read market list changed).
  virtual void ResetSijoPreset() {}
};

// Job status: the running-worker counter and the job's display. Without a
// main window the stand-in still counts workers, so a job run without one
// (tests, a screening child) waits for its workers all the same.
class TJobsLink {
 public:
  virtual ~TJobsLink() = default;
  virtual int RunningWorkers() const { return JobCount_; }
  // The workers count themselves in and out, each exactly once, through
  // synchronised calls (JobThread.h); the counter never goes below 0.
  virtual void IncJobCount() { ++JobCount_; }
  virtual void DecJobCount() { JobCount_ = JobCount_ > 0 ? JobCount_ - 1 : 0; }
  // One code finished: the progress steps and the remaining time is updated.
  virtual void JobStepIt() {}
  // Sets the cancel request of the running job.
  virtual void CancelJob();
  // The kind of the job set up or running (0 none).
  virtual int JobKind() const { return 0; }
  // True while a job is set up (a kind is set), workers run or a start
  // routine holds the job gate; with Show the busy warning of Name is shown
  // then (JobBusyText). Defined beside the gate (JobDispatch.cpp).
  virtual bool JobBusy(const QString& name, bool show);
  // The warning dialog of a refused job start.
  virtual void ShowJobBusyMsg(const QString& /*text*/) {}
  // Sets up a job; refused (false) while workers are still counted.
  virtual bool JobStart(int /*kind*/, int /*max*/, bool /*show*/) { return RunningWorkers() <= 0; }
  virtual void ShowJobStarted(int /*max*/) {}
  virtual void JobEnd() {}
  // Keeps the event loop turning in 10 ms steps while workers run; answers
  // whether the job was not cancelled.
  virtual bool WaitJobs();
  virtual void ShowCancelButton(bool /*visible*/) {}
  virtual void ShowReadLimitWait() {}
  virtual void SetWebFunReading(bool /*on*/) {}
  virtual void ResetReadCounter() {}
  virtual void ResetProgress() {}
  virtual void ClearLastWrittenCode() {}
  // The price read's services of the main window: the day whose prices
  // should be complete at At (the stand-in: At's own day); the job button
  // shown as cancelling; the check of the "show the read dialog" option
  // following the dialog's own check box.
  virtual int LastTradeDate(TDateTime at) const { return static_cast<int>(at); }
  virtual void ShowCancelling() {}
  virtual void CheckGetShowForm(bool /*on*/) {}

 private:
  int JobCount_ = 0;
};

// Results into the stock master: a read worker's summary, new minute bars,
// a stale read's result fields cleared.
class TResultsLink {
 public:
  virtual ~TResultsLink() = default;
  // New minute bars of Code were stored: the thumbnail and minute panes that
  // show it are reloaded.
  virtual void AfterGetFun(const QString& /*code*/) {}
  // A read worker's summary of one code, written into the stock's master
  // row. Summary is valid only during the call (a worker's blocking call).
  virtual void AfterGetKB(const TGetKB& /*summary*/) {}
  // The read-result fields of Code's master row cleared after a stale read.
  virtual void ClearCdResultFields(const QString& /*code*/) {}
};

// Every role of the main window at once.
class TMainWindowLink : public TStatusLink,
                        public TPagesLink,
                        public TStockChoiceLink,
                        public TJobsLink,
                        public TResultsLink {};

// The chart page.
class TChartPageLink {
 public:
  virtual ~TChartPageLink() = default;
  virtual void SaveIniCode() {}
  virtual void ReDsp(bool /*now*/) {}
  // The free minute count of the active chart; 0 without one.
  virtual int ActiveFunVal() const { return 0; }

  // Program start: the last chart code set without loading it, and the
  // automatic update interval (0 off, 1 60 s, 2 180 s, 3 300 s, 4 the user's).
  virtual void SetCd(const QString& /*code*/) {}
  virtual void SetRealInterval(int /*index*/) {}

  // A stock picked in the main window: loads it into the panes; true when
  // they show data or a read of it ran to its end.
  virtual bool LoadCd(const QString& /*code*/) { return false; }
  // The current code of the chart page.
  virtual QString Cd() const { return QString(); }
  // Applies chart layout 0..13 (-1 the sizes only).
  virtual void SetLayout(int /*layout*/) {}
  // Reloads the shown panes of a bar kind (own trades follow a write of
  // Trading.db).
  virtual void ReLoadStyleCharts(TChartStyle /*style*/) {}
  // Every shown pane stores what the user changed and forgets its code (the
  // data folder is about to be replaced or cleared).
  virtual void ClearCharts() {}
};

// An indicator panel (the main chart's, and the thumbnails' with its extra
// binding and code reload).
class TIndicatorPanelLink {
 public:
  virtual ~TIndicatorPanelLink() = default;
  virtual void SaveTreeState() {}
  virtual void BuildIdxTree() {}
  virtual void SetChart() {}
  virtual void ReloadCd() {}

  // The indicator tree: 0 collapse all and fold, 1 expand all, 2 collapse all.
  virtual void ExpandTree(int /*mode*/) {}
  // The indicator-mode copy of the panel, with its stored copy choice.
  virtual void ToggleIniCopy() {}
  // Every indicator mode of the panel's bar kind back to its defaults (the
  // optimiser's "全指標モードの全初期化").
  virtual void ResetAllModes() {}

  // The screening's indicator choice: a temporary indicator settings window,
  // a stay-on-top tool window beside Owner, released when closed. False when
  // no such window is registered.
  virtual bool ShowScrSetIndex(QWidget* /*owner*/) { return false; }
};

// The thumbnail page.
class TThumbnailLink {
 public:
  virtual ~TThumbnailLink() = default;
  virtual void SetCountNx(int /*n*/) {}
  virtual void SetCountNy(int /*n*/) {}
  virtual void SelectCount(int /*count*/) {}

  // The automatic update interval, as the chart page's.
  virtual void SetRealInterval(int /*index*/) {}

  // The view controls of the main window's thumbnail tool bar and page menu:
  // bar style 1..4, candle kind, indicator mode 3..28, the minute length
  // (index into the minute-length list, -1 the user's Minutes), and a
  // redisplay of the grid (Refresh re-reads the charts, ReDsp repaints).
  virtual void SetStyle(int /*style*/) {}
  virtual void SetCandleKind(int /*kind*/) {}
  virtual void SetIniMode(int /*mode*/) {}
  virtual void SetFunMinutes(int /*index*/, int /*minutes*/) {}
  virtual int FunId() const { return 0; }
  virtual int FunVal() const { return 0; }
  virtual void Refresh() {}
  virtual void ReDsp() {}
};

// The trading-record page and the profit/loss page.
class TTradingLink {
 public:
  virtual ~TTradingLink() = default;
  // Saves Trading.db (with its own retries).
  virtual void SaveTrading() {}
  virtual void ReDsp(bool /*now*/) {}
};

class TPLLink {
 public:
  virtual ~TPLLink() = default;
  virtual void LoadKz() {}
  virtual void ReDsp(bool /*now*/) {}
};

// The data-maintenance windows: the recovery wizard and the code-master
// update. Both answer the modal result (mrNone when nothing is registered).
class TMaintenanceLink {
 public:
  virtual ~TMaintenanceLink() = default;
  virtual int ShowErrWizard(const QString& /*msg*/, int /*mode*/) { return 0; }
  // The system asks the program to end before its start has finished: an
  // open recovery wizard closes (as its close button would) and none opens
  // any more.
  virtual void CloseForSystemEnd() {}
  virtual int ShowCdUpdateAuto(int /*mode*/) { return 0; }

  // The code-master update dialog, modal (the caller stops the LAN poll).
  virtual int ShowCdUpdate() { return 0; }
  // The backup component: saves everything and copies all backup items from
  // the data folder Source into the folder Target; false when a copy
  // failed (the component reports it). Until the maintenance windows are
  // registered it copies the masters and the settings files
  // (BackupCopy.cpp).
  virtual bool CopyBackupItems(const QString& source, const QString& target);
};

// The read dialog, its worker threads and the quote-page reader.
class TDownloadLink {
 public:
  virtual ~TDownloadLink() = default;
  // Creates the read dialog, placed over the active form.
  virtual void CreateReadDialog() {}
  // Sets the read mode and starts (modal: runs the dialog and answers its
  // modal result). Its workers read only Settings, the job's copy; without
  // one the read takes its copy when it starts reading.
  virtual int SetReadMode(int /*kind*/, bool /*modal*/, const TJobSettingsPtr& /*settings*/) { return 0; }
  // The read dialog exists and is reading.
  virtual bool ReadDialogReading() const { return false; }
  // Presses the read dialog's cancel button when the dialog exists.
  virtual void CancelReadDialog() {}
  // The main window closes: a due read is dropped, a running one cancelled,
  // and the read dialog closes (a running one as soon as its run has ended).
  virtual void EndReadDialog() {}
  // The last run of the read dialog had codes the sites could not be
  // reached for (it did not read everything).
  virtual bool LastReadFailed() const { return false; }
  // Starts one worker; each counts itself in and out of the main window's
  // running-worker counter and reads only Settings, the job's copy of the
  // settings, never the globals.
  virtual void StartRealThread(int /*jobKind*/, const QString& /*code*/, const TJobSettingsPtr& /*settings*/) {}
  virtual void StartApiFunThread(const QString& /*code*/, const TJobSettingsPtr& /*settings*/) {}
  // Reads the probe page Code of a quote site (site kind 1, 8 or 13); the
  // reader clears the site's flag when the page is its read-limit page.
  virtual void ReadProbePage(int /*siteKind*/, const QString& /*code*/) {}

  // The price installation window, modal (the caller stops the LAN poll).
  virtual void ShowKBDownload() {}
  // The broker's minute feed: usable (enabled and the broker's tool
  // running), inside its automatic start window, start and stop, and the
  // main window's suspend button pressed (true) or released.
  virtual bool RssAvailable() const { return false; }
  virtual bool InRssAutoTime() const { return false; }
  virtual void RssStart() {}
  virtual void RssStop() {}
  virtual void FunSuspendClick(bool /*pressed*/) {}
};

// The screening form.
class TScreeningLink {
 public:
  virtual ~TScreeningLink() = default;
  virtual void CreateScrForm(bool /*visible*/) {}
  virtual void SetScrSrc(int /*kind*/) {}
  // Runs the screening to its end or its cancellation; its workers read only
  // Settings, the job's copy.
  virtual void Screening(const TJobSettingsPtr& /*settings*/) {}
  // Runs the screening form's cancel when the form exists.
  virtual void CancelScreening() {}
  // The last run screened its list to the end and stored the stock master
  // (a screening child's exit code); false when nothing ran.
  virtual bool LastScreeningOk() const { return false; }
};

// The dialogs and sounds of the data module's own routines.
class TLibDmUi {
 public:
  virtual ~TLibDmUi();
  // The server-check warning with Abort (focused) and Retry: answers mrAbort
  // or mrRetry.
  virtual int ServerCheckDialog(const QString& msg);
  // The system-modal stop box.
  virtual void StopBox(const QString& text, const QString& caption);
  // The error dialog with the single Yes button.
  virtual void ErrorDialog(const QString& msg);
  // An information dialog.
  virtual void InfoDialog(const QString& msg);
  // Plays the error sound Kind (1 the program's own sound, 2 the standard
  // beep, 3 the two-tone beep).
  virtual void PlaySound(int kind);
};

// Registers every role of the main window (each role's own call registers
// that role alone).
void SetMainWindowLink(TMainWindowLink* link, QObject* owner = nullptr);
void SetStatusLink(TStatusLink* link, QObject* owner = nullptr);
void SetPagesLink(TPagesLink* link, QObject* owner = nullptr);
void SetStockChoiceLink(TStockChoiceLink* link, QObject* owner = nullptr);
void SetJobsLink(TJobsLink* link, QObject* owner = nullptr);
void SetResultsLink(TResultsLink* link, QObject* owner = nullptr);
void SetChartPageLink(TChartPageLink* link, QObject* owner = nullptr);
void SetIndicatorPanelLinks(TIndicatorPanelLink* mainChart, TIndicatorPanelLink* thumbnails, QObject* owner = nullptr);
void SetThumbnailLink(TThumbnailLink* link, QObject* owner = nullptr);
void SetTradingLink(TTradingLink* link, QObject* owner = nullptr);
void SetPLLink(TPLLink* link, QObject* owner = nullptr);
void SetMaintenanceLink(TMaintenanceLink* link, QObject* owner = nullptr);
void SetDownloadLink(TDownloadLink* link, QObject* owner = nullptr);
void SetScreeningLink(TScreeningLink* link, QObject* owner = nullptr);
void SetLibDmUi(TLibDmUi* ui, QObject* owner = nullptr);

TMainWindowLink& MainWindowLink();
TStatusLink& StatusLink();
TPagesLink& PagesLink();
TStockChoiceLink& StockChoiceLink();
TJobsLink& JobsLink();
TResultsLink& ResultsLink();
TChartPageLink& ChartPageLink();
// Whether a chart page is registered (a test's recorder or the window).
bool ChartPageLinkSet();
// Whether an indicator panel is registered (a test's recorder or the window).
bool IndicatorPanelLinksSet();
TIndicatorPanelLink& IndicatorPanelA();  // the main chart's panel
TIndicatorPanelLink& IndicatorPanelB();  // the thumbnails' panel
TThumbnailLink& ThumbnailLink();
// Whether a thumbnail page is registered (a test's recorder or the page).
bool ThumbnailLinkSet();
TTradingLink& TradingLink();
TPLLink& PLLink();
TMaintenanceLink& MaintenanceLink();
TDownloadLink& DownloadLink();
TScreeningLink& ScreeningLink();
TLibDmUi& LibDmUi();

// The owners (page forms, the web data module) whose client datasets are
// closed without writing when the masters are closed. An owner that is
// destroyed leaves the list by itself.
void RegisterCdsOwner(QObject* owner);
void UnregisterCdsOwner(QObject* owner);
std::vector<QObject*> CdsOwners();
