#pragma once
// The application's main window, the frame of the program.
//
// Its creation (FormCreate, in the constructor) stores the command line and
// reads the settings file. Its first show (FormShow) does the real start-up:
// the load of the chart settings and every master (filling a fresh program
// folder from the sample data), the restored page, the price installation or
// code-master update, the start-up price read when a new price day has
// passed (waiting inside the show), the proverb and the minute feed. Its
// close is refused while a job runs; otherwise it saves everything (unless a
// LAN client or a second copy on the program folder), closes the masters,
// keeps the automatic backup generations and looks for a new version.
//
// Started as "Scr <n>" the program is a hidden screening child: RunChild
// loads the data, screens the child's own copy of the stock master and ends
// with exit code 0, or 1 when the screening or its save failed.
//
// The system's requests to end (CloseBySystem) close it the same way, after
// a load in progress. Exceptions that escape the start-up steps go to the
// application's exception handler (AppErrors.h).

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <array>
#include <memory>

#include "app/navigation/CodeCombos.h"
#include "app/navigation/CodeLink.h"
#include "app/program/CommandLine.h"
#include "app/jobs/JobStatus.h"
#include "app/jobs/LanPoll.h"
#include "app/mainwindow/MainServices.h"
#include "app/jobs/MainTimers.h"
#include "app/navigation/Navigation.h"
#include "app/mainwindow/PageSwitch.h"
#include "app/mainwindow/PageTabs.h"
#include "app/jobs/StatusPanels.h"
#include "app/mainwindow/EdgeBars.h"
#include "app/mainwindow/ToolBarStages.h"
#include "app/stocktree/TreePanelLayout.h"
#include "app/mainwindow/ViewControls.h"
#include "app/navigation/WebPages.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/DateTime.h"
#include "screening/LiveAlarm.h"
#include "screening/MasterWrites.h"
#include "screening/ScreeningFields.h"
#include "screening/ScreeningHost.h"

class QAction;
class TChartA;
class TKBChartF;
class TChartIndexBF;
class TQaF;
class TQaEngine;
class TQaDevices;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class TChildF;
class QPainter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TDialogCentring;
class TJobStatusWidgets;
class TMainTree;
class TMainActions;
class TColumnPanel;
class TColumnRangePanel;
class TTreeRowDelegate;
class TMainCommands;
class TMainDialogs;
class TOptionF;
class QTimer;
class QSpinBox;
class QSplitter;
class TRadioKv;
class TEdgeBar;
class TPinBlinker;
class TStatusBarPF;
struct TActionState;
struct TEdgeInput;

// The main window serves the data module's main-window link; its job calls
// go to the job status.
class TRssFeed;
class TMainF : public QMainWindow, public TMainWindowLink {
  Q_OBJECT
 public:
  explicit TMainF(const TCmdLine& cmdLine = {}, QWidget* parent = nullptr);
  ~TMainF() override;

  TJobStatus& JobStatus() { return *JobStatus_; }

  // The recorder of a test in place of the built-in services (not owned;
  // nullptr restores them). Set before the first show.
  void SetServices(TMainServices* services) { Services_ = services ? services : &BuiltInServices; }

  // TMainWindowLink: the job status.
  int RunningWorkers() const override { return JobStatus_->JobCount(); }
  void IncJobCount() override { JobStatus_->IncJobCount(); }
  void DecJobCount() override { JobStatus_->DecJobCount(); }
  void JobStepIt() override { JobStatus_->JobStepIt(); }
  void CancelJob() override { JobStatus_->CancelJob(); }
  void AfterGetFun(const QString& code) override { JobStatus_->AfterGetFun(code); }
  int JobKind() const override { return JobStatus_->JobKind(); }
  bool JobBusy(const QString& name, bool show) override { return JobStatus_->JobBusy(name, show); }
  void ShowJobBusyMsg(const QString& text) override;
  bool JobStart(int kind, int max, bool show) override { return JobStatus_->JobStart(kind, max, show); }
  void ShowJobStarted(int max) override { JobStatus_->ShowJobStarted(max); }
  void JobEnd() override { JobStatus_->JobEnd(); }
  bool WaitJobs() override { return JobStatus_->WaitJobs(); }
  void ShowCancelButton(bool visible) override { JobStatus_->ShowCancelButton(visible); }
  void ShowReadLimitWait() override { JobStatus_->ShowReadLimitWait(); }
  void SetWebFunReading(bool on) override { JobStatus_->SetWebFunReading(on); }
  void ClearLastWrittenCode() override { JobStatus_->SetRedspCd(QString()); }
  void SetStatusText(const QString& text) override;
  // TMainWindowLink: the price read (MainFPriceRead.cpp): the job button as
  // cancelling and the read-dialog option's check.
  void ShowCancelling() override { JobStatus_->ShowCancelling(); }
  void CheckGetShowForm(bool on) override;
  // TMainWindowLink: the status bar's marks and the LAN poll (MainFStatus.cpp).
  void SetLanMark(bool on) override;
  bool ServerSendMark() const override { return Marks.ServerSend; }
  bool ClientRecvMark() const override { return Marks.ClientRecv; }
  void SetServerSendMark(bool on) override;
  void SetClientRecvMark(bool on) override;
  void SetCdFileDate(TDateTime date) override;
  void SetKzFileDate(TDateTime date) override;
  void StopLanPoll() override;
  void StartLanPoll() override;
  // The broker feed's and the minute readers' marks: repainted when changed.
  void SetRssConnected(bool on) override;
  void SetTickReading(bool on) override;
  void SetFunReading(bool on) override;
  // The trading page's and the chart window's own saves.
  void SetTradingFileDate(TDateTime date) override;
  void SetLinFileDate(TDateTime date) override;
  // Switches the four main timers; Repaint repaints the status bar.
  void EnableTimers(bool on, bool repaint = true);
  TMainTimers& Timers() { return *Timers_; }
  TRssFeed* RssFeed() const { return Feed_; }
  TLanPoll& LanPoll() { return *LanPoll_; }
  const TStatusMarks& StatusMarks() const { return Marks; }
  // The menu bar's rectangle by item Tag (the Q&A guide points at menus).
  QRect MenuItemRect(int tag) const { return MenuRects.MenuItemRect(tag); }
  // TMainWindowLink: the caption with the LAN mode and the damaged state.
  void SetMainCaption() override;
  // TMainWindowLink: the stock tree's rebuild and the jobs' code lists
  // (MainFTree.cpp).
  void CdsCdToVTree() override;
  void ReloadSijoChecks() override;
  TCdNams CdNams(int mode) override;
  TMainTree& StockTree() { return *Tree_; }
  // The chart window's code while the chart page is a stand-in.
  QString ChartWindowCd() const { return FChartWindowCd; }

  // The stock pick: Code (or "code：name") becomes the current stock; on the
  // chart and browser pages the chart page loads it when it shows another.
  void SelectCd(const QString& code) override;
  // TMainWindowLink: the name label of the stock the chart page registered,
  // and the stock's read time in the status bar.
  void ShowCdNam(const QString& name) override;
  // TMainWindowLink: the stock tree's group hints, its group bar and its
  // market preset, for the maintenance windows.
  QString GrpHint(int no) const override;
  QString GetCdGrp(const QString& code) const override;
  void SetCdGrp(const QString& code, const QString& group) override;
  QString TreeGroups() const override;
  void ResetSijoPreset() override;
  void ShowCdReadTime(TDateTime up) override;
  // The splash blinks and closes once the start-up has loaded.
  void CloseSplash() override;
  // The notice read again after the menu's version check: its update request
  // becomes the next close's.
  bool ReadNewVersionIni() override;

  // The price day rule on the market clock (PriceDay.h) with StartWebDt and
  // LastWebDt.
  int LastTradeDate(TDateTime at) const override;
  bool PriceDayPassed() const;

  // ---- results into the stock master (MainFResults.cpp): a read worker's
  // download summary and a screened chart written into the stock's row,
  // the row's results cleared, and the trend-line mark of a stock under the
  // stock tree's up/down-break mode.
  void AfterGetKB(const TGetKB& summary) override;
  bool AfterGetKBResult(const TGetKB& summary);
  // A screened chart goes to the screening write-back (which announces the
  // row); the window listens and refreshes what shows the stock.
  void ChartAfterScr(const TChartA& chart);
  void ScreenedRowWritten(const QString& code);
  void ClearScrFields(const QString& code);
  void ClearCdResultFields(const QString& code) override;
  bool TrendLineMark(const QString& code, int& mark, Currency close);
  int UpDnMode = 0;  // 0 after every tree rebuild
  // The chart window (the chart page's form) and whether it shows Code.
  TKBChartF* ChartWindow() const;
  bool ChartWindowShowsCd(const QString& code) const;
  // The form of a page (0 thumbnails, 1 and 2 the chart, 3 trading record,
  // 4 profit/loss). The trading-record and profit/loss pages are made the
  // first time they are shown or asked for: until then the settings and
  // data links keep what those pages would start from. Null for a page
  // whose form was closed.
  TChildF* PageForm(int page);
  // Makes the pages not made yet (a search by name reaches their controls).
  void MakeAllPages();

  // The Q&A guide strip (qa/MainFQa.cpp): made at its first opening, then
  // shown and hidden; null until then.
  void ToggleQA();
  void SetQaVisible(bool visible);
  bool QaShowing() const;
  TQaF* QaForm() const { return QaF_; }
  // The guide's demonstration engine (null until the strip was made), and
  // the devices a test gives it in place of the program's own (set before
  // the strip is made; not owned).
  TQaEngine* QaEngine() const;
  void SetQaDevices(TQaDevices* devices) { QaDevices_ = devices; }

  // The screening child's run (the idle step of a child): loads the data,
  // screens hidden and ends the event loop with the child's exit code.
  void RunChild();
  bool IsScrChild() const { return CmdLine.ScrChild(); }

  // The exit actions: close; back up at close even with automatic backup
  // off; look for a new version at close.
  void actFXExecute();
  void actDoAutoBkExecute();
  void actCheckEndExecute();

  // Switches the page (0 thumbnails, 1 chart, 2 browser, 3 trading record,
  // 4 profit/loss); the page forms come later and only the hosts switch.
  void ChangePage(int page) override;
  int PageNo() const { return Pages->PageNo(); }
  // True from creation until the masters are loaded in the first show; the
  // first show's steps have all run (or stopped at an error).
  bool Starting() const { return FStarting; }
  bool FirstShowDone() const { return !FFirstShow; }
  int PrevPageNo() const { return Pages->PrevPageNo(); }
  // Re-applies the look after the options stored new settings: the chart
  // layout, the tree (repainted when asked), the view settings and the
  // current page's colours.
  void RefreshLook(bool repaintTree);
  // The colour theme of the trading-record (3) or profit/loss (4) page.
  void ApplyPageTheme(int page);

  // ---- navigation, typing a code anywhere, the code link between running
  // copies and the stock's web pages (MainFNavigation.cpp)
  // The navigation actions 1..7 (first, page back, back, refresh, next,
  // page forward, last), as actions and as the section's buttons.
  void Navigate(int action);
  void NavActionExecute(int action);
  void NavButtonMouseDown(int action, TNavClick click);
  TNavigator& Navigator() { return *Nav_; }
  // The navigation buttons' images: the page turn's direction and the
  // refresh button's lock.
  void btnNavPaint();
  // The scroll buttons of the stock tree and of the column settings grid
  // (tag 0 top, 1 page up, 2 page down, 3 bottom).
  void VTreeNavClick(int tag);
  void ColNavClick(int tag);
  // Opens or closes the chart window's memo search.
  void actSrcTxtExecute();
  // Opens Url (or "Close"), or with UseTemplate the stock Code's page of
  // the chosen link; only http and https addresses are opened.
  void ShowWebPage(const QString& url, const QString& code = {}, bool useTemplate = false);
  void OpenCdWebPage(const QString& code) override { ShowWebPage({}, code, true); }
  TWebPageOpener& WebPages() { return Web_; }
  // The external browser's window is not ours to close: nothing to do.
  void CloseBrowser() {}
  void BringMainToFront();
  // The browser tab's menu: made anew on opening; a link item chooses the
  // link and opens the chart stock's page with it, the others set BrowseKn
  // and BrowseTab.
  void popBrowserPopup();
  void popBrowserClick(int tag);
  // The chart's minute data locked in the active bar style (chart page).
  void UpdateLockButton() override;
  bool ChartLocked() const { return FChartLocked; }
  // Typing anywhere lands in the code combo (see MainFNavigation.cpp).
  bool CodeTypingTarget() const;
  // The code link to the other running copies; null in a screening child
  // or when its socket could not be made.
  TCodeLink* CodeLink() const { return CodeLink_.get(); }
  void SendCodeToOthers(const QString& code);
  // The tree's search field: the stock is selected in the tree, or else the
  // code wizard opens at the field.
  void SearchCd(const QString& code);
  // The indices' and currencies' drop-down (cmbCdEx): filled by sections on
  // each opening; a header opens or closes its section, an entry becomes
  // the page's stock.
  void CdExDropDown();
  void CdExSelect(const QString& caption);
  // The same sections into another combo (the charts' comparison-code
  // picker, through the role it registers: SetCdExListLink).
  void FillCdExCombo(QComboBox& combo);
  void RegisterCdExList(bool on);
  TCdExSections& CdExSections() { return CdExSections_; }
  void ReceiveLinkedCode(const QString& code);

  // SIGTERM, logout: closes like the user's close (saving everything) once
  // the start-up load is over, then ends the event loops. After a failed
  // start (the stop box waiting) the program ends at once, with code 1.
  void CloseBySystem();
  // The desktop session asks to save before it ends.
  void SaveForSession();
  // The program ended with data it could not save (the user chose to quit
  // without it, or the system closed it): the exit code is not 0.
  bool ClosedUnsaved() const { return ClosedUnsaved_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The window's components (MainFComponents.cpp).
  void CreateComponents();
  void FormShow();
  void FormShowSteps();
  // Refused (false) while a job runs.
  bool FormCloseQuery();
  // False when the close is called off (a save failed and the user keeps
  // the program open).
  bool FormClose();
  // The close's save; a failure names the files and why and lets the user
  // try again, quit without saving or keep the program open (false).
  bool SaveAtClose();
  void StartupRead();
  // The price-read actions on the job button's menu (MainFPriceRead.cpp).
  void CreatePriceReadActions();
  void StartMinuteFeed();
  void AutoBackup(bool dataChanged);
  void NewVersionCheck();
  void ShowStartNotices();
  // The stored view settings and the bar-style colours (MainFView.cpp).
  void ApplyViewSettings();
  void ApplyPageLook();
  // The start-up's click on the tree's expand button when the settings ask
  // for it (MainFTree.cpp).
  void TreeOpenAllIfAsked();
  bool MaySave() const;
  // F1, the services' way to the guide and the chart's question whether it shows.
  void CreateQaLinks();
  void CreateQaEngine();
  void RemoveQaLinks();

  TCmdLine CmdLine;
  TQaF* QaF_ = nullptr;
  QPointer<TQaEngine> QaEngine_;
  TQaDevices* QaDevices_ = nullptr;
  TMainServices BuiltInServices;
  TMainServices* Services_ = &BuiltInServices;
  std::unique_ptr<TDialogCentring> DialogCentring;

  // Components (object names as the window's design names them).
  QWidget* pnlLeft = nullptr;
  QWidget* pnlColumnInit = nullptr;
  QWidget* expColumn = nullptr;
  QComboBox* cmbSearch = nullptr;
  QWidget* cstClient = nullptr;
  QStackedWidget* ntbMain = nullptr;
  QStackedWidget* ntbSub = nullptr;
  TStatusBarPF* sttPF = nullptr;
  QToolBar* tlbThumb = nullptr;
  QToolBar* tlbKBChart = nullptr;
  QWidget* cstThumbInput = nullptr;
  QComboBox* cmbCd = nullptr;
  QLabel* NamL = nullptr;
  QComboBox* cmbThumbCnt = nullptr;
  QToolButton* btnTop = nullptr;
  QToolButton* btnUpDnSort = nullptr;
  QToolButton* btnFunSuspend = nullptr;
  QMenu* popTop = nullptr;
  QMenu* popUpDn = nullptr;
  QAction* actFX = nullptr;
  QAction* actDoAutoBk = nullptr;
  QAction* actCheckEnd = nullptr;
  QAction* actScrShowForm = nullptr;
  QAction* actGetShowForm = nullptr;

  std::unique_ptr<TJobStatusWidgets> JobWidgets;
  std::unique_ptr<TJobStatus> JobStatus_;

  // The page switch and the LAN poll over the window (MainFPages.cpp,
  // MainFStatus.cpp).
  class TPageHost;
  class TLanHost;
  std::unique_ptr<TPageHost> PageHost;
  std::unique_ptr<TPageSwitch> Pages;
  std::unique_ptr<TLanHost> LanHost;
  std::unique_ptr<TLanPoll> LanPoll_;
  std::unique_ptr<TMainTimers> Timers_;
  // The broker live feed (MainFFeed.cpp).
  class TFeedHost;
  std::shared_ptr<TFeedHost> FeedHost_;
  TRssFeed* Feed_ = nullptr;
  void CreateRssFeed();
  TStatusMarks Marks;
  void CreatePagesAndStatus();
  void CreateTabs();
  void RedrawMenuBar();
  void TabClick(QAction* tab);
  void PaintTabs(QMenuBar& bar);
  std::array<QPointer<TChildF>, 5> PageForms{};
  // The hosts of the pages still to be made, by page.
  std::array<QPointer<QWidget>, 5> LazyPageHosts{};
  TChildF* MakePage(int page, QWidget* host);
  std::array<QAction*, 5> TabActions{};
  std::array<QMenu*, 5> TabMenus{};
  std::array<QRect, 5> TabRects{};
  TMenuItemRects MenuRects;
  QAction* actBack = nullptr;
  QAction* actNext = nullptr;
  void DrawStatusPanel(QPainter& p, int panel, const QRect& rect);
  // Navigation, the code link and the web pages (MainFNavigation.cpp).
  class TNavWindowHost;
  class TKeyPreview;
  struct TWebPageRegistration {
    ~TWebPageRegistration();
  };
  // Shared: its type is complete only in MainFNavigation.cpp.
  std::shared_ptr<TNavWindowHost> NavHost_;
  std::unique_ptr<TNavigator> Nav_;
  TWebPageOpener Web_;
  std::unique_ptr<TCodeLink> CodeLink_;
  TWebPageRegistration WebRegistration_;
  QWidget* pnlNavInt = nullptr;
  QComboBox* cmbCdEx = nullptr;
  TCdExSections CdExSections_;
  QLineEdit* NavIntE = nullptr;
  bool FChartLocked = false;
  void CreateNavigation();
  void CreateNavButtons();
  void CreateColumnNavButtons();
  bool FormKeyPress(QKeyEvent* event);
  bool FormKeyDown(QKeyEvent* event);
  bool cmbCdKeyDown(QKeyEvent* event);
  // The stock tree panel over the window (MainFTree.cpp).
  class TTreeHost;
  std::unique_ptr<TTreeHost> TreeHost;
  std::unique_ptr<TMainTree> Tree_;
  QString FChartWindowCd;
  void CreateStockTree();
  bool FFirstShow = false;
  // The stored placement was applied at the first show: from then on every
  // move, resize and state change is kept as the placement to save.
  bool FPlacementShown = false;
  void KeepPlacement();
  bool FStarting = true;
  bool FForceBackup = false;
  bool FNewVerCmd = false;  // the update request of the exit action
  bool ChildScrPending = true;
  bool Loaded = false;
  bool LoadDone = false;  // the start-up load ended, well or not
  bool CloseWhenLoaded = false;
  bool ClosingBySystem = false;
  bool ClosedUnsaved_ = false;
  // The start-up read runs inside the first show; a close asked meanwhile
  // cancels it and follows once the first show has ended.
  bool FStartupReading = false;
  bool FCloseAfterStartup = false;

  // Results into the stock master (MainFResults.cpp).
  class TResultHost;
  TMasterFields CdFields_;
  TLiveAlarms LiveAlarms_;
  void RunPaneAlarms(const TChartA& chart, Currency dailyClose);

  // Screening (MainFScreening.cpp): this window as the screening workers'
  // write-back host.
  void CreateScreeningHost();
  std::shared_ptr<TScreeningHost> ScrHost_;
  // ---- the main actions (MainFActions.cpp): the action list built from
  // its table, its update from a snapshot of the window's state, the
  // handlers' host, and the windows not built yet behind TMainDialogs.
 public:
  // The recorder of a test in place of the built-in windows (not owned;
  // nullptr restores them).
  void SetDialogs(TMainDialogs* dialogs);
  TMainActions& Actions() { return *Actions_; }
  TMainCommands& Commands() { return *Commands_; }
  // The state the action update reads, and the update itself (Force: also
  // when nothing changed, before a menu opens).
  TActionState ActionState() const;
  void UpdateActions(bool force = false);
  // The current page's picture printed (2 preview, 3 print).
  void PrintPage(int mode);
  bool IsMinuteView() const;

 private:
  class TCommandHost;
  void CreateMainActions();
  std::unique_ptr<TMainDialogs> BuiltInDialogs;
  TMainDialogs* Dialogs_ = nullptr;
  std::unique_ptr<TCommandHost> CommandHost;
  std::unique_ptr<TMainCommands> Commands_;
  TMainActions* Actions_ = nullptr;
  QTimer* ActionTimer = nullptr;
  std::unique_ptr<TActionState> LastActionState;
  // Whether the clipboard holds text, kept from its change signal (asking
  // the clipboard on every update would cost a round trip each time).
  bool ClipboardText = false;

  // ---- the list columns (MainFColumns.cpp): the header bar over the tree,
  // the page tabs, the settings grid and the init buttons; the tree ordered
  // by the sorted columns.
 public:
  TColumnPanel& ColumnPanel() { return *ColumnPanel_; }
  // TMainWindowLink: the layout shown again; the tree re-sorted by the
  // sorted columns, or rebuilt when none is sorted.
  void ApplyColumns() override;
  void FillColumnGrid(bool keepTop) override;
  void RefreshTreeColumns() override;
  // The chart window changed its marks: re-filtered under the up/down-break
  // mode, else repainted.
  void RefreshTree() override;
  // A field of the master's current row (0 for an empty or missing name).
  Currency CdsCdByNameAsC(const QString& fieldName) const;
  // The row painter of the tree and the range-selection panel pnlIDHani.
  TTreeRowDelegate& RowPainter() { return *RowDelegate_; }
  TColumnRangePanel& RangePanel() { return *RangePanel_; }
  // The up/down-break mode chosen in popUpDn (menu item Tag = mode).
  void popUdClick(int mode);
  // The cells' place beside the names.
  static constexpr int TreeNameWidth = 170;
  static constexpr int TreeCellWidth = 72;

 private:
  class TColumnHost;
  class TRangeHost;
  void CreateColumnPanel();
  void ShowListColumns();
  // The painter's master cursor (after a rebuild) and columns (always).
  void UpdateRowPainter(bool master);
  // The preset's saved order (TreeSjJun%d.txt) applied while chkTreeSjJun
  // is checked; the check box's click.
  void ApplyTreeSjJun();
  void chkTreeSjJunClick(bool on);

  // ---- the stock list's export and saved orders (MainFTreeOut.cpp)
 public:
  // The export: asks for the file (TreeOutFile), then TreeOutToFile.
  void actTreeOutExecute();
  // Writes the exported stocks to File; false (reported) when it failed.
  bool TreeOutToFile(const QString& file);
  // "並び保存": the preset's order file from the tree as it is shown.
  void btnTreeSjJunClick();
  // Opens the preset's order file in the text editor, then, once the user
  // has edited it, asks whether to sort by the edited order.
  void btnTreeSjJunFileClick();
  // The options dialog, modal; Prepare (tests) runs before it shows.
  void ShowOptions(const std::function<void(TOptionF&)>& prepare = {});
  // Where the export and the editor go; tests replace them.
  std::function<QString(const QString& start)> PickTreeOutFile;
  // How the text editor's run went: it could not start, it ran and ended,
  // or the desktop's opener handed the file on and returned at once (the
  // editor still runs on its own).
  enum class TEditorRun { NotStarted, Ended, Returned };
  std::function<TEditorRun(const QString& file)> OpenTextEditor;

 private:
  void CreateTreeOut();
  // Stores a clicked export check box; without one shows all four settings.
  void chkTxtClick(QCheckBox* sender);
  std::shared_ptr<TColumnHost> ColumnHost;  // shared: its deleter comes with it
  TColumnPanel* ColumnPanel_ = nullptr;
  // ---- view controls and the tree panel's layout (MainFView.cpp): pins
  // and edge bars, the tree at the left or the bottom, the tool bar's
  // stages, the bar-style colours, the interval input, the window sizes
  // and the column sort menu.
 public:
  // TMainWindowLink: the layout again at the stored position and count.
  void SetColumnCount() override { SetColumnCountBy(TColumnCountSender::None, 0); }
  void SetColumnCountBy(TColumnCountSender sender, int tag);
  // The size the last layout gave the tree panel: its width at the left,
  // its height at the bottom.
  int TreePanelExtent() const { return FTreeExtent; }
  void ArrangeTreePanel();
  void ShowSubNotebook();
  void HideInputPanels();
  // A drag of the bottom splitter to NewHeight: refused (false) outside
  // 10..90 % of the client height; an accepted percentage is TreeDnH.
  bool pnlLeftCanResize(int newHeight);
  // A drag of the left splitter to Width; the release snaps it.
  void pnlLeftResize(int width);
  void splClientLMouseUp();
  // The tree's columns: the name column and the twelve list columns.
  std::array<int, 13> TreeColumnWidths() const;
  void cstClientResize();
  void pnlToolResize();
  TToolBarLayout ToolBarLayout() const { return FToolBar; }
  // The edge bars (0 left, 1 bottom, 2 right) and their click.
  TEdgeBar* EdgeBar(int tag) const { return EdgeBars_[size_t(tag)]; }
  void cstLBRClick(int tag);
  TPinBlinker& PinBlinker() { return *PinBlink_; }
  // The edge-panel step of the idle time: the pointer from the controls'
  // pointer source; nothing happens while it has not moved.
  void EdgeIdleStep();
  TEdgeInput EdgeState(QPoint mouse) const;
  // The pins: with Sender they toggle, without they apply the setting.
  void actTreePinExecute(bool sender);
  void actIndexPinExecute(bool sender);
  // TMainWindowLink: the chart window changed IndexPin.
  void ApplyIndexPin() override { actIndexPinExecute(false); }
  void ToggleIndexPin() override { actIndexPinExecute(true); }
  // The thumbnail page's indicator panel: shown; its width; shown or hidden.
  bool ThumbIndexShown() const;
  int ThumbIndexWidth() const;
  void SetThumbIndexShown(bool on);
  // The panel, made if it is not yet; the panel if made, else null.
  TChartIndexBF* ThumbIndexPanel() const;
  TChartIndexBF* MadeThumbIndexPanel() const;
  // The chart page's indicator panel: shown; its width; shown or hidden
  // (shown for the active pane).
  bool ChartIndexShown() const;
  int ChartIndexWidth() const;
  void SetChartIndexShown(bool on);
  void SetStyleColors() override;
  void ApplyWindowPreset(TWindowPreset preset);
  // The interval input: Target 0 thumbnail minutes, 1 chart minutes, 50
  // ThumbReal, 51 ChartReal; Mode 1 loads the current user minutes.
  void ShowIntervalInput(int target, int mode);
  void IntEValidate(int value);
  int IntervalTarget() const { return FIntTarget; }
  void CandleMoveClick(int tag);
  // The Edit menu opening: the column sort items; a sort item of Column
  // (0..4) with State 1 ascending, 2 descending, 0 none; Column -1 clears all.
  void mnuEditClick();
  void mnuEColumnClick(int column, int state);
  // The chart and thumbnail view controls of the tool bars
  // (MainFChartControls.cpp): layouts, indicator modes, bar styles, candle
  // kinds and the minute-length menu.
  void FillLayoutRadio() override;
  void RepaintStyleBars() override;
  void SetChartLayout(int layout);
  void FillIniModeCombos() override;
  void SetIniMode(int mode) override;
  void cmbIniModeSelect(int index);
  void cmbIniModeThSelect(int index);
  void ShowIniMode(int mode) override;
  void ChartOptionChanged() override;
  // The required items of each pane's bar kind (ChtItemSets) taken out of,
  // or put into, the item sets the four chart panes hold themselves (the
  // bar-style options change the required items between the two calls).
  void ChartsSubStyleItems();
  void ChartsAddStyleItems();
  void SetThumbStyle(int style) override;
  void FillCandleKinds(const QStringList& names) override;
  void BuildFunCountMenu(const std::vector<TFunCountItem>& items) override;
  void popFunCountPopup();
  void popFunCountClick(int tag);
  // The pane linkage menu: the stored mode checked; an item stores its tag.
  void PopCandleAriaPopup();
  void CandleAriaClick(int tag);
  // The thumbnail-count panel: opened from the count combo's last item
  // (FromCombo) or elsewhere; a typed column or row count outside 1..10 is
  // put back; Esc restores the count choice of before.
  void ShowThumbCountInput(bool fromCombo);
  void ThumbNClick();
  void ThumbNCancel();
  // The page menus' view items: on the thumbnail page's menu the bar styles,
  // candle kinds and thumbnail counts (Tag 11 opens the count panel), on the
  // chart page's menu the layouts (Tag 20 the layout editor) and indicator
  // modes; opening a menu checks the current choices.
  void popThumbPopup();
  void mnuThumbClick(int tag);
  void mnuCandleClick(int kind);
  void popChartPopup();
  void mnuKBLayoutClick(int tag);
  void mnuIniModeClick(int mode);
  void btnLayoutClick();
  // The function keys on or off: with Sender the item's check is stored,
  // without it shows the stored setting.
  void mnuUsePFKeyClick(bool sender);
  // The confirmation before a column init or clear, as mnuUsePFKeyClick.
  void chkColumnICheckClick(bool sender);
  // The market-settings and column-settings fold-outs above the tree:
  // ByClick toggles, without it the panel is laid out as it stands.
  void btnExpSijoClick(bool byClick);
  void btnExpColumnClick(bool byClick);
  bool SijoPanelOpen() const { return FExpSijo; }
  bool ColumnPanelOpen() const { return FExpColumn; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateViewControls();
  void CreateChartControls();
  void CreateViewMenus();
  void CreateFoldOuts();
  void ShowCandleKind(int kind);
  int FCandleKind = 0;
  bool FExpSijo = false;
  bool FExpColumn = false;
  int FExpColumnHeight = 0;  // the column panel's height when last laid out
  TRadioKv* rdoChartLayout = nullptr;
  TRadioKv* rdoThumbStyle = nullptr;
  QComboBox* cmbIniMode = nullptr;
  QComboBox* cmbIniModeTh = nullptr;
  QComboBox* cmbCandle = nullptr;
  QMenu* popFunCount = nullptr;
  QMenu* PopCandleAria = nullptr;
  QWidget* pnlThumbN = nullptr;
  QLineEdit* CountNxE = nullptr;
  QLineEdit* CountNyE = nullptr;
  int FThumbCntPrev = 0;
  TEdgeBarColors EdgeColors() const;
  QSplitter* splClientL = nullptr;
  QToolButton* btnColumnPos = nullptr;
  QLabel* ColumnCountL = nullptr;
  QWidget* pnlInputInt = nullptr;
  QSpinBox* IntE = nullptr;
  std::array<TEdgeBar*, 3> EdgeBars_{};
  std::unique_ptr<TPinBlinker> PinBlink_;
  QTimer* EdgeTimer = nullptr;
  QPoint FLastMouse{-100000, -100000};
  int FTreeExtent = 0;
  int FIntTarget = 0;
  int FIntMode = 0;
  bool FUpdating = false;
  TToolBarLayout FToolBar;
  std::shared_ptr<TRangeHost> RangeHost;  // shared: its deleter comes with it
  TColumnRangePanel* RangePanel_ = nullptr;
  TTreeRowDelegate* RowDelegate_ = nullptr;
};
