#include "app/mainwindow/MainF.h"

#include "app/shell/StartF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>

#include "app/jobs/JobStatusWidgets.h"
#include "app/jobs/PriceDay.h"
#include "app/jobs/StartupRead.h"
#include "app/mainwindow/MainFCommandHost.h"
#include "app/mainwindow/MainFHosts.h"
#include "app/program/AppErrors.h"
#include "app/program/AutoBackup.h"
#include "app/program/DialogCentring.h"
#include "app/stocktree/MainFTreeHost.h"
#include "app/stocktree/MainTree.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/text/CdNamText.h"
#include "controls/buttons/GrpButton.h"
#include "controls/combos/ComboBoxAA.h"
#include "controls/panels/ChildF.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClock.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/masters/SaveFailures.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/IniFile.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"
#include "download/WebDm.h"
#include "maintenanceui/KBToolsLink.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"
#include "widgetbase/Windows.h"

namespace {

// The cursor of the start-up, back to the default however the steps end.
class TStartCursor {
 public:
  explicit TStartCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
  ~TStartCursor() { QApplication::restoreOverrideCursor(); }
  TStartCursor(const TStartCursor&) = delete;
  TStartCursor& operator=(const TStartCursor&) = delete;
};

void WriteIniReported(const QObject* sender, const QString& routine) {
  try {
    CallWriteIni();
  } catch (const std::exception& e) {
    ReportError(sender, ExceptionMessage(e), routine);
  }
}

// The price-file tools open on the current page's stock.
class TMainKBTools : public QObject, public TKBToolsLink {
 public:
  explicit TMainKBTools(TMainF& form) : QObject(&form), Form(form) {}
  QString CurCd() const override { return Form.StockTree().GetCurCd(); }
  void SetSplitList(const TCdNams& list) override { Form.StockTree().ChkList() = list; }

 private:
  TMainF& Form;
};

}  // namespace

// ------------------------------------------------------------------ create

TMainF::TMainF(const TCmdLine& cmdLine, QWidget* parent) : QMainWindow(parent), CmdLine(cmdLine) {
  CmdParam1 = CmdLine.Param1;
  CmdParam2 = CmdLine.Param2;
  SetErrRtn(QStringLiteral("TMainF.FormCreate"), 5000);
  setObjectName(QStringLiteral("MainF"));
  SetMainForm(this);
  DebugMode = false;
  // A child never takes the focus and has no task-bar button.
  if (CmdLine.ScrChild()) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::Tool);
  }
  JobWidgets = std::make_unique<TJobStatusWidgets>(this, [this] { JobStatus_->btnThCancelClick(); });
  JobStatus_ = std::make_unique<TJobStatus>(*JobWidgets);
  CreateComponents();
  CreatePagesAndStatus();
  CreateRssFeed();
  CreateMainActions();
  CreateColumnPanel();
  CreateViewControls();
  CreateChartControls();
  CreatePriceReadActions();
  CreateScreeningHost();
  CreateQaLinks();
  RegisterCdExList(true);
  SetMainWindowLink(this);
  SetKBToolsLink(new TMainKBTools(*this), this);
  if (AppTerminating) return;
  DialogCentring = std::make_unique<TDialogCentring>();
  setWindowTitle(ProgramVersionLabel());
  ChartIniLoaded = false;
  FStarting = true;
  FForceBackup = false;
  JobStatus_->JobEnd();
  cmbSearch->clear();
  try {
    ReadIni();
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TMainF.FormCreate"));
  }
  actScrShowForm->setChecked(ScrShowForm);
  actGetShowForm->setChecked(GetShowForm);
  JobStatus_->ShowReadTimes();
  pnlLeft->resize(std::max(ColumnWidth, 0), pnlLeft->height());
  cmbCd->clear();
  cmbCd->setEditText(QString());
  NamL->clear();
  if (iBrowseURL >= 20) iBrowseURL = 0;
  FFirstShow = true;
}

TMainF::~TMainF() {
  SetErrRtn(QStringLiteral("TMainF.FormDestroy"), 4900);
  DialogCentring.reset();
  // Nothing polls a window being destroyed.
  if (Timers_) Timers_->Close();
  SetCurrentPageProvider({});
  RemoveQaLinks();
  RegisterCdExList(false);
  // Before the members go: nothing may reach the job status from here on.
  SetMainWindowLink(nullptr);
  if (MainForm() == this) SetMainForm(nullptr);
}

void TMainF::ShowJobBusyMsg(const QString& text) { JobWidgets->ShowBusyMessage(text); }

void TMainF::SetStatusText(const QString& text) {
  JobWidgets->SetStatusText(text);
  JobWidgets->RepaintStatusBar();
}

void TMainF::SetMainCaption() {
  QString caption = ProgramVersionLabel();
  switch (LanMode) {
    case TLanMode::Standalone:
      break;
    case TLanMode::Server:
      caption += QStringLiteral("  [ＬＡＮサーバー]");
      break;
    case TLanMode::Client:
      caption += QStringLiteral("  [ＬＡＮクライアント]");
      break;
    case TLanMode::PriceClient:
      caption += QStringLiteral("  [ＬＡＮ株価クライアント]");
      break;
  }
  switch (ErrState) {
    case 1:
      caption += QStringLiteral("　　＜＜＜ データベース・エラー後の続行中。リストア処理等をして下さい ＞＞＞");
      break;
    case 2:
      caption += QStringLiteral("　　＜＜＜ その他エラー後の続行中。タイミングを見て再起動して下さい ＞＞＞");
      break;
    case 10:
      caption += QStringLiteral("　　＜＜＜ 起動時エラー後の続行中。リストア処理等をして下さい ＞＞＞");
      break;
  }
  setWindowTitle(caption);
}

int TMainF::LastTradeDate(TDateTime at) const { return ::LastTradeDate(at, StartWebDt); }

bool TMainF::PriceDayPassed() const { return ::PriceDayPassed(LastWebDt, JapanNow(), StartWebDt); }

// -------------------------------------------------------------- first show

void TMainF::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!FFirstShow || AppTerminating || CmdLine.ScrChild()) return;
  // The real start-up runs once the window is on the screen.
  QTimer::singleShot(0, this, &TMainF::FormShow);
}

void TMainF::FormShow() {
  SetErrRtn(QStringLiteral("TMainF.FormShow"), 5100);
  if (AppTerminating || !FFirstShow) return;
  {
    TStartCursor cursor(LanMode != TLanMode::Standalone ? Qt::BusyCursor : Qt::WaitCursor);
    try {
      FormShowSteps();
    } catch (const std::exception& e) {
      AppEventException(this, e);
    }
    // Also after a failed step: a later show must not load a second time.
    FFirstShow = false;
    LoadDone = true;
  }
  if (CloseWhenLoaded)
    CloseBySystem();
  else if (FCloseAfterStartup)
    close();
}

void TMainF::FormShowSteps() {
  ApplyViewSettings();
  if (!LastTabs) MainWindowSettings().SetSijoIndex(0);
  LoadAll();
  // The sites' addresses and read settings as the settings file has them.
  if (WebDmF) WebDmF->TakeCurrentSettings();
  Loaded = true;
  LoadDone = true;
  FStarting = false;
  if (AppTerminating || CloseWhenLoaded) return;
  if (FirstRun) {
    IndicatorPanelA().ExpandTree(0);
    IndicatorPanelB().ExpandTree(0);
  }
  CloseSplash();
  if (CmdLine.ScrChild()) return;  // a child only loads
  ShowListColumns();

  ShowStartNotices();
  const TWindowPlacement place = MainWindowSettings().Placement();
  if (place.Right > place.Left && place.Bottom > place.Top)
    setGeometry(place.Left, place.Top, place.Right - place.Left, place.Bottom - place.Top);
  if (place.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  FPlacementShown = true;
  KeepPlacement();

  if (LastTabs) {
    ThumbnailLink().SetRealInterval(0);
    cmbCd->setEditText(ChartCd);
    ChartPageLink().SetCd(ChartCd);
    ChartPageLink().SetRealInterval(0);
    if (LastQAShow) Services_->OpenQA();
  } else {
    LastTabIndex = 0;
  }
  // The browser page is never restored.
  if (LastTabIndex > 4 || LastTabIndex == 2) LastTabIndex = 1;
  ChangePage(LastTabIndex);
  ApplyPageLook();

  if (FirstRun) {
    StopLanPoll();
    DownloadLink().ShowKBDownload();
    StartLanPoll();
  } else if (SmpVer < IniVersion) {
    StopLanPoll();
    MaintenanceLink().ShowCdUpdate();
    StartLanPoll();
  }
  StartupRead();
  if (AppTerminating) return;
  if (FCloseAfterStartup) {  // the user closed the window during the read
    if (LibDmF) LibDmF->Dirty = false;
    return;
  }
  if (StKakugen && !FirstRun) Services_->ShowProverb();
  StartMinuteFeed();
  TreeOpenAllIfAsked();
  // The stock tree is built: the background work may begin.
  EnableTimers(true);
  // What the start-up itself changed is no reason for a backup.
  if (LibDmF) LibDmF->Dirty = false;
}

void TMainF::ShowStartNotices() {
  const QString iniNotice = TakeIniNotice();
  if (!iniNotice.isEmpty()) ShowMsg(iniNotice, mtWarning, {mbOK});
  if (IsSecondCopy()) {
    const QString text = QStringLiteral(
        "このプログラムフォルダは、先に起動した Ruvelo が使用しています。\r\n\r\n"
        "こちらで行った設定やデータの変更は保存されません（終了時にも保存しません）。");
    // Also for a start from a terminal, and for whoever waits for this copy.
    std::fputs(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).append('\n').toUtf8().constData(),
               stderr);
    std::fflush(stderr);
    ShowMsg(text, mtInformation, {mbOK});
  }
}

void TMainF::StartupRead() {
  TStartupReadArgs args;
  args.FirstRun = FirstRun;
  args.StartWeb = StartWeb;
  args.LanMode = LanMode;
  args.JPFrom = JPFrom;
  args.StartWebDt = StartWebDt;
  args.LastWebDt = LastWebDt;
  args.Now = JapanNow();
  const TStartupRead plan = PlanStartupRead(args);
  if (plan.Kind == TStartupReadKind::None) return;
  repaint();
  bool ended = false;
  QScopedValueRollback<bool> reading(FStartupReading, true);
  if (plan.Kind == TStartupReadKind::PriceRead) {
    ended = Services_->StartGetWeb(plan.ReadMode, false, true);
  } else {
    QScopedValueRollback<bool> realAfterWM(RealAfterWM, true);
    ended = Services_->StartFunRead(0, QString(), false, true);
  }
  if (ended && !FCloseAfterStartup) {
    LastWebDt = JapanNow();
    WriteIniReported(this, QStringLiteral("TMainF.FormShow"));
  }
  if (ended && !JobCancelled && StartScr && StartWeb == 1) Services_->StartScreening(2, QString(), true);
}

void TMainF::StartMinuteFeed() {
  TDownloadLink& feed = DownloadLink();
  btnFunSuspend->setChecked(true);
  feed.FunSuspendClick(true);
  if (feed.RssAvailable() && feed.InRssAutoTime()) {
    feed.RssStart();
  } else if (FunStartFlg) {
    btnFunSuspend->setChecked(false);
    feed.FunSuspendClick(false);
  }
}

// ------------------------------------------------------------------ pages

void TMainF::ChangePage(int page) { Pages->ChangePage(page); }

void TMainF::SelectCd(const QString& code) {
  const QString cd = code.section(QChar(0xFF1A), 0, 0).trimmed();
  if (cd.isEmpty()) return;
  // The stock tree's pick: the page's code, the chart's load, the code link
  // and the tree's selection in one place.
  if (Tree_) {
    Tree_->SelectCd(cd, false);
    return;
  }
  cmbCd->setEditText(cd);
  ChartCd = cd;
  NamL->setText(GetCdNam(cd));
  const int page = PageNo();
  if ((page == 1 || page == 2) && cd != ChartPageLink().Cd()) ChartPageLink().LoadCd(cd);
}

void TMainF::ShowCdNam(const QString& name) { NamL->setText(name); }

QString TMainF::GrpHint(int no) const { return Tree_ ? Tree_->GrpHint(no) : QString(); }
QString TMainF::GetCdGrp(const QString& code) const { return Tree_ ? Tree_->GetCdGrp(code) : QString(); }
void TMainF::SetCdGrp(const QString& code, const QString& group) {
  if (Tree_) Tree_->SetCdGrp(code, group);
}

QString TMainF::TreeGroups() const { return Tree_ ? Tree_->grbTree->GetChecked() : QString(); }

void TMainF::ResetSijoPreset() {
  if (!Tree_) return;
  Tree_->cmbSijo->setCurrentIndex(0);
  Tree_->cmbSijoSelect_(true);
}

void TMainF::ShowCdReadTime(TDateTime up) {
  JobStatus_->SetCdReadTime(up);
  JobStatus_->ShowReadTimes();
}

// ---------------------------------------------------------- screening child

void TMainF::RunChild() {
  if (AppTerminating || !CmdLine.ScrChild() || !ChildScrPending) return;
  ChildScrPending = false;
  hide();
  FormShow();
  int code = 1;
  if (!AppTerminating && Loaded) {
    // The child screens whatever the settings say: it was started to do so,
    // and its parent waits for its copy of the master.
    ScrShowForm = false;
    try {
      Services_->StartScreening(0, QString(), true);
      if (ScreeningLink().LastScreeningOk() && !JobCancelled) code = 0;
    } catch (const std::exception& e) {
      ReportError(this, ExceptionMessage(e), QStringLiteral("TMainF.AppEventIdle"));
    }
  }
  if (AppTerminating) return;  // the stop ends the program (with code 1)
  CloseSplash();
  Services_->ExitProgram(code);
}

// ------------------------------------------------------------------ close

void TMainF::actFXExecute() { close(); }

void TMainF::actDoAutoBkExecute() {
  FForceBackup = true;
  close();
}

void TMainF::actCheckEndExecute() {
  FNewVerCmd = true;
  close();
}

bool TMainF::MaySave() const {
  // A LAN client never writes the server's data, a second copy never the
  // first copy's.
  return Loaded && LanMode != TLanMode::Client && !AppTerminating && !IsSecondCopy();
}

bool TMainF::FormCloseQuery() {
  SetErrRtn(QStringLiteral("TMainF.FormCloseQuery"), 4700);
  if (AppTerminating || ClosingBySystem) return true;
  if (FStartupReading) {
    // The start-up's own read: the user did not start it and need not wait
    // for it. It is cancelled, and the close follows when the first show
    // has unwound from it.
    FCloseAfterStartup = true;
    JobCancelled = true;
    DownloadLink().EndReadDialog();
    return false;
  }
  if (JobBusy(QStringLiteral("終了"), true)) return false;
  // A read dialog waiting for its run, or showing a finished one, goes with
  // the main window.
  DownloadLink().EndReadDialog();
  return true;
}

void TMainF::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  if (!FormClose()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

bool TMainF::SaveAtClose() {
  for (;;) {
    if (SaveAll()) return true;
    const QString failures = SaveAllFailures().join(QStringLiteral("\r\n"));
    // A close by the system (logout, SIGTERM) must not wait for anybody:
    // the log holds it, and the exit code says it.
    if (ClosingBySystem) {
      ClosedUnsaved_ = true;
      ReportError(nullptr, QStringLiteral("終了時のデータ保存に失敗しました（保存せずに終了）\r\n") + failures,
                  QStringLiteral("TMainF.FormClose"));
      return true;
    }
    const int answer =
        ShowMsg(QStringLiteral("終了時のデータ保存に失敗しました。\r\n\r\n") + failures +
                    QStringLiteral("\r\n\r\n保存できなかったファイルは前回の内容のまま残っています。"
                                   "ディスクの空き容量などを確認して下さい（詳細はエラーログ %1Error?.log）。\r\n\r\n"
                                   "[再試行] もう一度保存する\r\n"
                                   "[無視] 保存しないで終了する（今回の変更は失われます）\r\n"
                                   "[キャンセル] 終了しないで続ける")
                        .arg(ProgramFolder()),
                mtError, {mbRetry, mbIgnore, mbCancel});
    if (answer == mrRetry) continue;
    if (answer == mrIgnore) {
      ClosedUnsaved_ = true;
      ReportError(nullptr, QStringLiteral("終了時のデータ保存に失敗し、保存せずに終了しました\r\n") + failures,
                  QStringLiteral("TMainF.FormClose"));
      return true;
    }
    return false;
  }
}

bool TMainF::FormClose() {
  SetErrRtn(QStringLiteral("TMainF.FormClose"), 4800);
  if (AppTerminating) return true;
  if (CmdLine.ScrChild()) {  // a child saves nothing here
    hide();
    return true;
  }
  // What the user changed during the run decides the backup, not the
  // close's own save (which writes the settings and chart files anew).
  const bool dataChanged = LibDmF && LibDmF->Dirty;
  if (MaySave()) {
    // Nothing polls or feeds while the close saves; a close called off
    // goes on where it was.
    ::TTimersOff timersOff(*Timers_);
    if (!SaveAtClose()) return false;
  }
  // Off for good.
  Timers_->Close();
  if (LibDmF) LibDmF->CdsOpen(false, false);
  DownloadLink().RssStop();
  if (PageNo() == 2 && BrowseTab == 0) ShowWebPage(QStringLiteral("Close"));
  AutoBackup(dataChanged);
  if (!ClosingBySystem) NewVersionCheck();
  return true;
}

void TMainF::AutoBackup(bool dataChanged) {
  // A copy that saves nothing backs up nothing either, and nothing was
  // loaded after a failed start.
  if (!Loaded || IsSecondCopy()) return;
  TAutoBackupArgs args;
  args.ProgramFolder = ProgramFolder();
  args.AutoBackNo = AutoBackNo;
  args.Today = QDate::currentDate();
  args.DataChanged = dataChanged;
  args.AutoBackKn = AutoBackKn;
  args.Forced = FForceBackup;
  args.LanMode = LanMode;
  AutoBackNo = AutoBackupAtClose(args, [](int no, const QString& folder) {
    AutoBackNo = no;
    ShowStatusMsg(true, QStringLiteral("*** 自動バックアップ中です ***"));
    MaintenanceLink().CopyBackupItems(GetDatDir(), folder);
  });
}

void TMainF::CloseSplash() {
  if (StartF) StartF->BlinkAndClose();
}

bool TMainF::ReadNewVersionIni() {
  const bool read = Services_->ReadNewVersionIni();
  if (read && Services_->NoticeRequestsUpdate()) FNewVerCmd = true;
  return read;
}

// The close's look for a newer version: a newer announced version leads to
// the update notice once. A NewVerCmd in the notice fetched now starts
// nothing; only one read after the menu's check does (ReadNewVersionIni).
void TMainF::NewVersionCheck() {
  bool update = FNewVerCmd;
  if (!update && CheckNewVer == 1 && Services_->DownloadNewVersionIni()) {
    const Currency announced = Services_->AnnouncedVersion();
    if (announced > IniVersion && announced > NewVerCheck) {
      NewVerCheck = announced;
      if (!IsSecondCopy()) WriteIniReported(this, QStringLiteral("TMainF.FormClose"));
      update = true;
    }
  }
  if (update) Services_->UpdateNewVersionExe();
}

void TMainF::CloseBySystem() {
  if (AppTerminating) {  // a failed start: nothing to save
    QCoreApplication::exit(1);
    return;
  }
  if (CmdLine.ScrChild()) {  // a child asked to end has not finished its work
    JobCancelled = true;
    ChildScrPending = false;
    Services_->ExitProgram(1);
    return;
  }
  if (!LoadDone) {
    CloseWhenLoaded = true;
    // A recovery wizard of a failed start must not hold the shutdown.
    MaintenanceLink().CloseForSystemEnd();
    return;
  }
  ClosingBySystem = true;
  close();
  QCoreApplication::exit(ClosedUnsaved_ ? 2 : 0);  // also ends the loop of a dialog still open
}

void TMainF::SaveForSession() {
  if (MaySave()) SaveAll();
}
