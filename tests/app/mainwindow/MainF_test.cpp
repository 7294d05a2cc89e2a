#include "app/mainwindow/MainF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimeZone>
#include <QToolButton>
#include <functional>

#include "app/shell/NewVersionNotice.h"
#include "common/LoopbackServer.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "components/Dialogs.h"
#include "components/ModalCloser.h"
#include "controls/panels/ChildF.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClock.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "download/DownloadRecords.h"
#include "platform/ClientDataSet.h"
#include "platform/MemIniFile.h"

namespace {
}  // namespace

// The start-up road: a fresh program folder is filled from the sample data at
// the first show, and the close saves the settings file.
TEST(MainWindow, FirstShowLoadsTheSampleAndCloseSavesEverything) {
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  {
    TMainF form;
    form.show();
    ASSERT_TRUE(WaitFor([&] { return libDm.cdsCd->Active(); }, 10000));
    EXPECT_TRUE(FirstRun);
    EXPECT_GT(libDm.cdsCd->RecordCount(), 4);
    EXPECT_TRUE(QFileInfo::exists(home.Path() + "Dat/1332.d"));
    form.close();
  }
  EXPECT_TRUE(QFileInfo::exists(home.Path() + "Ruvelo.ini"));
  EXPECT_TRUE(kvChartDm.Loaded());
}

// The window's size and place as the user left them come back after a
// restart, in normal state and maximised (with its normal rectangle kept).
TEST(MainWindow, PlacementSurvivesARestart) {
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  const QRect placed(70, 60, 1130, 810);
  {
    TMainF form;
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
    form.showNormal();
    form.setGeometry(placed);
    QApplication::processEvents();
    ASSERT_EQ(form.geometry(), placed);
    form.close();
  }
  TMemIniFile ini(home.Path() + "Ruvelo.ini");
  EXPECT_EQ(ini.ReadInteger("Form", "Left", 0), placed.left());
  EXPECT_EQ(ini.ReadInteger("Form", "Right", 0), placed.left() + placed.width());
  // No maxim of the day over the restarted window.
  ini.WriteBool("Option", "StKakugen", false);
  ini.UpdateFile();
  {
    TMainF form;
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
    EXPECT_EQ(form.geometry(), placed) << "restored after a restart";
    EXPECT_FALSE(form.isMaximized());
    // Maximised at close: the next start is maximised, and its normal
    // rectangle is still the one the user made.
    form.showMaximized();
    QApplication::processEvents();
    form.close();
  }
  {
    TMainF form;
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.normalGeometry(), placed);
    form.showNormal();
    form.close();
  }
}

// ------------------------------------------------------------------------
// Start, close and the screening child with recording stand-ins.

namespace {

// Every call the start and close make of the windows and jobs around the
// main window, in order.
struct TCalls {
  QStringList List;
  bool Has(const QString& call) const { return List.contains(call); }
};

struct TRecServices : TMainServices {
  TCalls& Calls;
  bool ReadEnds = true;
  bool NoticeRead = false;
  Currency Announced;
  // The built-in notice fetch and read (from the update service) in place of
  // NoticeRead and Announced.
  bool RealNotice = false;
  explicit TRecServices(TCalls& calls) : Calls(calls) {}
  bool StartGetWeb(int kind, bool modal, bool wait) override {
    Calls.List << QString("GetWeb %1 %2 %3").arg(kind).arg(modal).arg(wait);
    return ReadEnds;
  }
  bool StartFunRead(int kind, const QString& code, bool afterScr, bool sessionOnly) override {
    Calls.List << QString("FunRead %1 '%2' %3 %4 RealAfterWM=%5")
                      .arg(kind)
                      .arg(code)
                      .arg(afterScr)
                      .arg(sessionOnly)
                      .arg(RealAfterWM);
    return ReadEnds;
  }
  bool StartScreening(int kind, const QString& code, bool autoRun) override {
    Calls.List << QString("Screening %1 '%2' %3 ScrShowForm=%4").arg(kind).arg(code).arg(autoRun).arg(ScrShowForm);
    return false;
  }
  void OpenQA() override { Calls.List << "QA"; }
  void ShowProverb() override { Calls.List << "Proverb"; }
  bool DownloadNewVersionIni() override {
    Calls.List << "NoticeDownload";
    return RealNotice ? TMainServices::DownloadNewVersionIni() : NoticeRead;
  }
  Currency AnnouncedVersion() const override { return RealNotice ? TMainServices::AnnouncedVersion() : Announced; }
  void UpdateNewVersionExe() override { Calls.List << "UpdateNewVersion"; }
  void ExitProgram(int code) override { Calls.List << QString("Exit %1").arg(code); }
};

struct TRecChart : TChartPageLink {
  TCalls& Calls;
  explicit TRecChart(TCalls& calls) : Calls(calls) {}
  void SetCd(const QString& code) override { Calls.List << "ChartSetCd " + code; }
  void SetRealInterval(int index) override { Calls.List << QString("ChartInterval %1").arg(index); }
};
struct TRecThumb : TThumbnailLink {
  TCalls& Calls;
  explicit TRecThumb(TCalls& calls) : Calls(calls) {}
  void SetRealInterval(int index) override { Calls.List << QString("ThumbInterval %1").arg(index); }
};
struct TRecPanel : TIndicatorPanelLink {
  TCalls& Calls;
  QString Name;
  TRecPanel(TCalls& calls, QString name) : Calls(calls), Name(std::move(name)) {}
  void ExpandTree(int mode) override { Calls.List << QString("%1 ExpandTree %2").arg(Name).arg(mode); }
};
struct TRecMaintenance : TMaintenanceLink {
  TCalls& Calls;
  explicit TRecMaintenance(TCalls& calls) : Calls(calls) {}
  int ShowCdUpdate() override {
    Calls.List << "CdUpdate";
    return 0;
  }
};
struct TRecDownload : TDownloadLink {
  TCalls& Calls;
  bool Rss = false;
  explicit TRecDownload(TCalls& calls) : Calls(calls) {}
  void ShowKBDownload() override { Calls.List << "KBDownload"; }
  bool RssAvailable() const override { return Rss; }
  bool InRssAutoTime() const override { return Rss; }
  void RssStart() override { Calls.List << "RssStart"; }
  void FunSuspendClick(bool pressed) override { Calls.List << QString("Suspend %1").arg(pressed); }
};
struct TRecScreening : TScreeningLink {
  bool Ok = true;
  bool LastScreeningOk() const override { return Ok; }
};

// Japan time of a December 2026 day (Friday the 11th .. Monday the 14th).
QDateTime JapanAt(int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0), QTimeZone(9 * 3600)); }

class MainWindowRun : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  MainWindowRun()
      : Services(Calls),
        Chart(Calls),
        Thumb(Calls),
        PanelA(Calls, "PanelA"),
        PanelB(Calls, "PanelB"),
        Maintenance(Calls),
        Download(Calls) {
    SetChartPageLink(&Chart);
    SetThumbnailLink(&Thumb);
    SetIndicatorPanelLinks(&PanelA, &PanelB);
    SetMaintenanceLink(&Maintenance);
    SetDownloadLink(&Download);
    SetScreeningLink(&Screening);
    libDm.DataModuleCreate();
  }
  ~MainWindowRun() override {
    SetChartPageLink(nullptr);
    SetThumbnailLink(nullptr);
    SetIndicatorPanelLinks(nullptr, nullptr);
    SetMaintenanceLink(nullptr);
    SetDownloadLink(nullptr);
    SetScreeningLink(nullptr);
    SetMarketClock({});
    JobCancelled = false;
  }

  // Creates the main window (which reads the settings), lets Prepare change
  // settings, shows it and waits until its first show has run.
  std::unique_ptr<TMainF> Start(const std::function<void()>& prepare = {}, const TCmdLine& cmd = {}) {
    Calls.List.clear();
    auto form = std::make_unique<TMainF>(cmd);
    form->SetServices(&Services);
    // Quiet defaults; a row turns on what it checks.
    StartWeb = 0;
    SmpVer = IniVersion;
    StKakugen = false;
    LastQAShow = false;
    FunStartFlg = false;
    if (prepare) prepare();
    if (cmd.ScrChild())
      form->RunChild();
    else
      form->show();
    EXPECT_TRUE(WaitFor([&] { return form->FirstShowDone(); }, 20000));
    return form;
  }
  QString Ini() const { return home.Path() + "Ruvelo.ini"; }
  QStringList Backups() const { return QDir(home.Path()).entryList({"BackUp*"}, QDir::Dirs); }

  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  TCalls Calls;
  TRecServices Services;
  TRecChart Chart;
  TRecThumb Thumb;
  TRecPanel PanelA, PanelB;
  TRecMaintenance Maintenance;
  TRecDownload Download;
  TRecScreening Screening;
};

}  // namespace

// The first show's steps by settings, clock and first start. The first row
// installs the sample; the others start on the installed folder.
TEST_F(MainWindowRun, StartUpSteps) {
  struct {
    const char* Name;
    std::function<void()> Prepare;
    QStringList Calls;     // made, in this order
    QStringList NotCalls;  // not made
    int Page;
  } cases[] = {
      {"first start: installation, folded trees, no read",
       [] { StartWeb = 1; },
       {"PanelA ExpandTree 0", "PanelB ExpandTree 0", "ChartSetCd 1332", "KBDownload", "Suspend 1"},
       {"CdUpdate", "GetWeb 1 0 1", "Proverb"},
       1},
      {"old sample version: code-master update", [] { SmpVer = Currency(17); }, {"CdUpdate"}, {"KBDownload"}, 1},
      {"StartWeb 1 reads and screens",
       [] {
         StartWeb = 1;
         JPFrom = 2;
         LastWebDt = 0;
         StartScr = true;
       },
       {"GetWeb 1 0 1", "Screening 2 '' 1 ScrShowForm=1"},
       {"PanelA ExpandTree 0"},
       1},
      {"StartWeb 1 from the first source without screening",
       [] {
         StartWeb = 1;
         JPFrom = 1;
         LastWebDt = 0;
         StartScr = false;
       },
       {"GetWeb 0 0 1"},
       {"Screening 2 '' 1 ScrShowForm=1"},
       1},
      {"StartWeb 2 on a weekday: real-time update, no screening",
       [] {
         SetMarketClock([] { return JapanAt(14, 10); });
         StartWeb = 2;
         LastWebDt = 0;
         StartScr = true;
       },
       {"FunRead 0 '' 0 1 RealAfterWM=1"},
       {"Screening 2 '' 1 ScrShowForm=1"},
       1},
      {"StartWeb 2 at the weekend: price read",
       [] {
         SetMarketClock([] { return JapanAt(12, 10); });
         StartWeb = 2;
         LastWebDt = 0;
       },
       {"GetWeb 0 0 1"},
       {},
       1},
      {"same price day: no read",
       [] {
         SetMarketClock([] { return JapanAt(14, 10); });
         StartWeb = 1;
         LastWebDt = EncodeDateTime(2026, 12, 14, 9, 0, 0);
       },
       {},
       {"GetWeb 1 0 1"},
       1},
      {"LastTabIndex 2 gives the chart page", [] { LastTabIndex = 2; }, {}, {}, 1},
      {"LastTabIndex 3 is restored", [] { LastTabIndex = 3; }, {}, {}, 3},
      {"LastTabs off: thumbnail page, no chart code",
       [] {
         LastTabs = false;
         LastTabIndex = 3;
       },
       {},
       {"ChartSetCd 1332", "ChartInterval 0"},
       0},
      {"proverb, Q&A guide and the minute feed running",
       [] {
         LastTabs = true;
         StKakugen = true;
         LastQAShow = true;
         FunStartFlg = true;
       },
       {"ThumbInterval 0", "ChartSetCd 1332", "ChartInterval 0", "QA", "Proverb", "Suspend 1", "Suspend 0"},
       {"RssStart"},
       1},
  };
  for (const auto& c : cases) {
    auto form = Start(c.Prepare);
    int at = -1;
    for (const QString& call : c.Calls) {
      const int i = Calls.List.indexOf(call, at + 1);
      EXPECT_GT(i, at) << c.Name << ": " << call.toStdString() << " in " << Calls.List.join(", ").toStdString();
      at = std::max(at, i);
    }
    for (const QString& call : c.NotCalls) EXPECT_FALSE(Calls.Has(call)) << c.Name << ": " << call.toStdString();
    EXPECT_EQ(form->PageNo(), c.Page) << c.Name;
    EXPECT_FALSE(form->Starting()) << c.Name;
    EXPECT_FALSE(LibDmF->Dirty) << c.Name;
    SetMarketClock({});
  }
  // The real-time update forced RealAfterWM only for its own call.
  EXPECT_FALSE(RealAfterWM);
}

TEST_F(MainWindowRun, AReadThatEndsRecordsItsTimeAndACancelledOneDoesNot) {
  SetMarketClock([] { return JapanAt(14, 21); });
  for (bool ends : {true, false}) {
    Services.ReadEnds = ends;
    auto form = Start([] {
      StartWeb = 1;
      LastWebDt = 0;
      StartScr = true;
    });
    if (Calls.Has("KBDownload")) continue;  // the installing start reads nothing
    EXPECT_EQ(LastWebDt != 0, ends);
    EXPECT_EQ(Calls.Has("Screening 2 '' 1 ScrShowForm=1"), ends);
  }
}

// Closes: refused during a job; the sample's start and close save but back
// up nothing; a change backs up (also forced with automatic backup off); a
// LAN client writes nothing.
TEST_F(MainWindowRun, CloseSavesRefusesAndBacksUp) {
  {
    auto form = Start();
    form->JobStatus().IncJobCount();
    QString busy;
    OnNextModal([&](QDialog* dlg) {
      busy = dlg->findChild<QLabel*>("qt_msgbox_label") ? dlg->findChild<QLabel*>("qt_msgbox_label")->text() : "";
      dlg->reject();
    });
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(busy.startsWith("作業中です「終了」出来ません")) << busy.toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(Ini()));
    form->JobStatus().DecJobCount();
    EXPECT_TRUE(form->close());
  }
  EXPECT_TRUE(QFileInfo::exists(Ini()));
  EXPECT_TRUE(QFileInfo::exists(home.Path() + "Dat/Cd.db"));
  EXPECT_TRUE(Backups().isEmpty()) << Backups().join(",").toStdString();

  Start()->close();  // nothing changed
  EXPECT_TRUE(Backups().isEmpty()) << Backups().join(",").toStdString();

  {
    auto form = Start([] { AutoBackKn = 0; });
    LibDmF->cdsCd->First();
    LibDmF->cdsCd->Edit();
    LibDmF->cdsCd->FieldByName("Nam")->SetAsString("変更");
    LibDmF->cdsCd->Post();
    form->actDoAutoBkExecute();
  }
  EXPECT_EQ(Backups(), QStringList{"BackUp1"});
  EXPECT_TRUE(QFileInfo::exists(home.Path() + "BackUp1/Cd.db"));
  EXPECT_TRUE(QFileInfo::exists(home.Path() + "BackUp1/Ruvelo.ini"));
  EXPECT_EQ(TMemIniFile(home.Path() + "BackUp1/Ruvelo.ini").ReadInteger("BackUp", "AutoBackNo", -1), 1);

  const QByteArray before = ReadFileBytes(Ini());
  {
    auto form = Start();
    LanMode = TLanMode::Client;
    StartWebDt = 17;
    LibDmF->Dirty = true;
    form->close();
  }
  EXPECT_EQ(ReadFileBytes(Ini()), before);
  EXPECT_EQ(Backups(), QStringList{"BackUp1"});
}

TEST_F(MainWindowRun, TheNewVersionStepOnlyRunsWhenAsked) {
  Start()->close();  // installed
  struct {
    const char* Name;
    bool Request;
    int CheckNewVer;
    bool NoticeRead;
    double Announced;
    bool Update;
    double NewVerCheckAfter;
  } cases[] = {
      {"exit action asks", true, 0, false, 0, true, 18},        {"check off", false, 0, true, 18.01, false, 18},
      {"notice unreadable", false, 1, false, 18.01, false, 18}, {"same version", false, 1, true, 18.00, false, 18},
      {"newer version", false, 1, true, 18.01, true, 18.01},
  };
  for (const auto& c : cases) {
    auto form = Start([&] {
      CheckNewVer = c.CheckNewVer;
      NewVerCheck = Currency(18);
    });
    Services.NoticeRead = c.NoticeRead;
    Services.Announced = Currency(c.Announced);
    if (c.Request)
      form->actCheckEndExecute();
    else
      form->close();
    EXPECT_EQ(Calls.Has("UpdateNewVersion"), c.Update) << c.Name;
    EXPECT_EQ(NewVerCheck, Currency(c.NewVerCheckAfter)) << c.Name;
  }
}

// The notice of the update service at close, and a request read after the
// menu's check. Nothing is ever started: the update step only tells.
TEST_F(MainWindowRun, TheNoticeOfTheUpdateServiceAtClose) {
  Start()->close();  // installed
  TLoopbackServer server;
  QByteArray notice;
  int status = 200;
  server.On("/svc/NewVersion.ini", [&](TLoopbackServer::TExchange& x) { x.SendAnswer(status, notice); });
  SetUpdateServiceUrl(server.Url("/svc/"));
  Services.RealNotice = true;
  struct {
    const char* Name;
    int CheckNewVer;
    double NewVerCheckBefore;
    const char* Notice;
    int Status;
    bool Fetched;
    bool Update;
    double NewVerCheckAfter;
  } cases[] = {
      {"same version, older seen", 1, 17.5, "[NewVer]\r\nNewVer=18.00\r\n", 200, true, false, 17.5},
      {"newer version", 1, 18, "[NewVer]\r\nNewVer=18.01\r\n", 200, true, true, 18.01},
      {"newer version already told", 1, 18.01, "[NewVer]\r\nNewVer=18.01\r\n", 200, true, false, 18.01},
      {"check off", 0, 18, "[NewVer]\r\nNewVer=18.01\r\n", 200, false, false, 18},
      {"failed fetch", 1, 18, "[NewVer]\r\nNewVer=18.01\r\n", 500, true, false, 18},
      {"garbled version", 1, 18, "[NewVer]\r\nNewVer=99.9.9\r\n", 200, true, false, 18},
      {"request in the fetched notice", 1, 18, "[NewVer]\r\nNewVer=18.00\r\nNewVerCmd=1\r\n", 200, true, false, 18},
  };
  for (const auto& c : cases) {
    notice = c.Notice;
    status = c.Status;
    const int before = static_cast<int>(server.Requests().size());
    auto form = Start([&] {
      CheckNewVer = c.CheckNewVer;
      NewVerCheck = Currency(c.NewVerCheckBefore);
      SetUpdateServiceUrl(server.Url("/svc/"));  // a setting: the start reads it from the ini
    });
    form->close();
    EXPECT_EQ(static_cast<int>(server.Requests().size()) > before, c.Fetched) << c.Name;
    EXPECT_EQ(Calls.Has("UpdateNewVersion"), c.Update) << c.Name;
    EXPECT_EQ(NewVerCheck, Currency(c.NewVerCheckAfter)) << c.Name;
    if (c.Update) EXPECT_TRUE(ReadFileBytes(Ini()).contains("NewVerCheck=18.01")) << c.Name;
  }

  // A request read after the menu's check tells at the next close without a fetch.
  ASSERT_TRUE(WriteFileBytes(NewVersionIniName(), "[NewVer]\r\nNewVer=18.00\r\nNewVerCmd=1\r\n"));
  auto form = Start([] { CheckNewVer = 1; });
  EXPECT_TRUE(form->ReadNewVersionIni());
  const int before = static_cast<int>(server.Requests().size());
  form->close();
  EXPECT_EQ(static_cast<int>(server.Requests().size()), before);
  EXPECT_TRUE(Calls.Has("UpdateNewVersion"));
  SetUpdateServiceUrl(QString());
}

// "Scr 3": hidden, loads its own copy of the master, screens all codes and
// ends with the screening's exit code; a child's close saves nothing.
TEST_F(MainWindowRun, AScreeningChildScreensHiddenAndEnds) {
  Start()->close();  // installed
  ASSERT_TRUE(QFile::copy(home.Path() + "Dat/Cd.db", home.Path() + "Dat/Cd.db3"));
  for (bool ok : {true, false}) {
    Screening.Ok = ok;
    const QByteArray ini = ReadFileBytes(Ini());
    auto form = Start([] { ScrExe = false; }, ParseCmdLine({"Scr", "3"}));
    EXPECT_EQ(CmdParam2, "3");
    EXPECT_TRUE(Calls.Has("Screening 0 '' 1 ScrShowForm=0")) << Calls.List.join(", ").toStdString();
    EXPECT_TRUE(Calls.Has(ok ? "Exit 0" : "Exit 1")) << Calls.List.join(", ").toStdString();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Calls.Has("Suspend 1"));
    form->close();
    EXPECT_EQ(ReadFileBytes(Ini()), ini);
  }
  CmdParam1.clear();
  CmdParam2.clear();
}

// The window's pages, timers and LAN poll together: the timers run after the
// start and stop for good at the close; a redisplay request waits for its
// page; on a LAN the stock master another PC saved is reloaded.
TEST_F(MainWindowRun, PagesTimersAndLanPollOnTheWindow) {
  auto form = Start([] { LastTabs = false; });
  EXPECT_EQ(form->PageNo(), 0);
  EXPECT_TRUE(form->Timers().Enabled());
  EXPECT_TRUE(form->Timers().timCS.isActive());

  // The trading-record and profit/loss pages wait for their first use.
  EXPECT_EQ(form->findChild<TChildF*>("TradingF"), nullptr);
  EXPECT_EQ(form->findChild<TChildF*>("PLF"), nullptr);
  TChildF* trading = form->PageForm(3);
  ASSERT_NE(trading, nullptr);
  EXPECT_EQ(trading->objectName(), "TradingF");
  EXPECT_EQ(form->findChild<TChildF*>("TradingF"), trading);
  trading->ReDsp();
  EXPECT_TRUE(trading->ReDspPending());
  form->ChangePage(3);
  EXPECT_FALSE(trading->ReDspPending()) << "redisplayed on activation";

  LanMode = TLanMode::Server;                  // the server polls its own data folder too
  form->Timers().timCSTimer();  // remembers
  const QString cd = GetDatDir() + "Cd.db";
  const QDateTime later = QFileInfo(cd).lastModified().addSecs(60);
  {
    QFile f(cd);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(later, QFileDevice::FileModificationTime));
  }
  const TDateTime before = form->LanPoll().CdFileDate();
  form->Timers().timCSTimer();
  EXPECT_NE(form->LanPoll().CdFileDate(), before) << "the change was seen and remembered";
  form->Timers().timCSTimer();
  EXPECT_TRUE(form->Timers().timCS.isActive());
  // On the chart page the poll watches the chart window's stock.
  form->ChangePage(1);
  ASSERT_NE(form->ChartWindow(), nullptr);
  form->ChartWindow()->Code = QStringLiteral("7203");
  form->Timers().timCSTimer();
  EXPECT_EQ(form->LanPoll().WatchedCode(), QStringLiteral("7203"));
  LanMode = TLanMode::Standalone;

  // The look re-applied on a chart page and on the record pages.
  for (int page : {1, 3, 4}) {
    form->ChangePage(page);
    form->RefreshLook(true);
    EXPECT_EQ(form->PageNo(), page);
  }

  form->close();
  EXPECT_FALSE(form->Timers().Enabled());
  form->StartLanPoll();
  EXPECT_FALSE(form->Timers().timCS.isActive()) << "off for good after the close";
}

// The price read from the running window: the job button's menu starts the
// reads of the price-read markets, whose list the stock tree's rebuild
// gathers; the dialog's show option is a checked menu item.
TEST_F(MainWindowRun, PriceReadMenuListAndShowOption) {
  auto form = Start();
  auto* btnGetWeb = form->findChild<QToolButton*>("btnGetWeb");
  ASSERT_NE(btnGetWeb, nullptr);
  ASSERT_NE(btnGetWeb->menu(), nullptr);
  const struct {
    const char* Action;
    const char* Call;
  } reads[] = {{"actGetWeb", "GetWeb 0 0 0"},
               {"actOvGet", "GetWeb 7 0 0"},
               {"actReGet", "GetWeb 10 0 0"},
               {"actReSinyo", "GetWeb 12 0 0"}};
  for (const auto& r : reads) {
    auto* act = btnGetWeb->menu()->findChild<QAction*>(r.Action);
    ASSERT_NE(act, nullptr) << r.Action;
    Calls.List.clear();
    act->trigger();
    EXPECT_EQ(Calls.List, QStringList{r.Call}) << r.Action;
  }

  const TCdNams list = form->CdNams(0);
  QStringList codes;
  for (const TCdNam& cn : list) codes << cn.Code;
  EXPECT_TRUE(codes.contains("1332")) << "a Nikkei 225 stock of the sample is in the price-read markets";
  EXPECT_FALSE(codes.contains("0000"));
  EXPECT_EQ(form->CdNams(10).size(), list.size());
  ASSERT_TRUE(LocateCd("1332"));
  libDm.cdsCd->Edit();
  libDm.cdsCd->FieldByName("Dust")->SetAsString("1");
  libDm.cdsCd->Post();
  form->CdsCdToVTree();
  EXPECT_EQ(form->CdNams(0).size(), list.size() - 1) << "a stock in the dust bin is not read";

  auto* option = form->findChild<QAction*>("actGetShowForm");
  ASSERT_NE(option, nullptr);
  form->CheckGetShowForm(false);
  EXPECT_FALSE(option->isChecked());
  EXPECT_FALSE(GetShowForm);
  option->trigger();
  EXPECT_TRUE(GetShowForm);
  form->close();
}

// The results of a read and of a screening reach the stock master through
// the window, and the price read's clearing of a stale row takes both ranges.
TEST_F(MainWindowRun, ResultsReachTheStockMaster) {
  auto form = Start();
  TClientDataSet& cd = *libDm.cdsCd;
  TGetKB R;
  InitGetKB(R, 4, "1332");
  R.Ret = 3;
  R.StD = Currency(500), R.HiD = Currency(520), R.LoD = Currency(490), R.EdD = Currency(510), R.EdD0 = Currency(500);
  R.PER = Currency(11);
  R.Up = 46000.25;
  EXPECT_TRUE(form->AfterGetKBResult(R));
  ASSERT_TRUE(LocateCd("1332"));
  EXPECT_EQ(cd.FieldByName("Ed")->AsCurrency(), Currency(510));
  EXPECT_EQ(cd.FieldByName("ZenD")->AsCurrency(), Currency(2));
  EXPECT_EQ(cd.FieldByName("PER")->AsCurrency(), Currency(11));

  cd.Edit();
  cd.FieldByName("KPosD")->SetAsCurrency(Currency(40));
  cd.Post();
  form->ClearScrFields("1332");
  EXPECT_TRUE(cd.FieldByName("KPosD")->IsNull());
  EXPECT_EQ(cd.FieldByName("Ed")->AsCurrency(), Currency(510));
  MainWindowLink().ClearCdResultFields("1332");
  EXPECT_TRUE(cd.FieldByName("Ed")->IsNull());
  EXPECT_EQ(cd.FieldByName("PER")->AsCurrency(), Currency(11));
  MainWindowLink().ClearCdResultFields("no such code");  // skipped silently

  // A minute read without prices only switches the reading mark off.
  form->SetFunReading(true);
  R.Ret = 0;
  R.Kind = 1;
  R.PER = Currency(99);
  EXPECT_FALSE(form->AfterGetKBResult(R));
  EXPECT_FALSE(form->StatusMarks().FunReading);
  EXPECT_EQ(cd.FieldByName("PER")->AsCurrency(), Currency(11));

  // A screened daily chart: closes 500 and 510 between the low 490 and the high 530.
  TChartA chart(true);
  chart.Code = "1332";
  chart.Datas.assign(2, TData{});
  for (int i = 0; i < 2; ++i) {
    chart.Datas[size_t(i)].Dt = 46000 + i;
    chart.Datas[size_t(i)].Ed = Currency(500 + 10 * i);
  }
  chart.Datas[0].Hi = Currency(530);
  chart.Datas[0].Lo = Currency(490);
  chart.FCdsHigh = chart.EIndex = chart.LastIdx = 1;
  chart.SIndex = chart.HiIdx = chart.LoIdx = 0;
  form->ChartAfterScr(chart);
  ASSERT_TRUE(LocateCd("1332"));
  EXPECT_EQ(cd.FieldByName("KPosD")->AsCurrency(), Currency(50));
  chart.Code = "no such code";
  form->ChartAfterScr(chart);  // skipped silently

  // On the chart page showing the stock, with WebDetail the master is saved
  // and the company panel shows the new figures.
  form->ChangePage(1);
  ASSERT_NE(form->ChartWindow(), nullptr);
  form->ChartWindow()->Code = "1332";
  EXPECT_TRUE(form->ChartWindowShowsCd("1332"));
  WebDetail = true;
  R.Ret = 3;
  R.Kind = 4;
  R.PER = Currency(23.45);
  EXPECT_TRUE(form->AfterGetKBResult(R));
  WebDetail = false;
  auto* perL = form->ChartWindow()->findChild<QLabel*>("PERL");
  ASSERT_NE(perL, nullptr);
  EXPECT_TRUE(perL->text().contains("23.4")) << perL->text().toStdString();

  int mark = -1;
  EXPECT_FALSE(form->TrendLineMark("1332", mark, Currency(500)));  // no drawing file
  EXPECT_EQ(mark, 0);

  // A read of the thumbnails' comparison code drops the comparison closes
  // they were drawn with; a read of another code keeps them.
  const QString exCdTh = ExCdTh;
  for (const char* comparison : {"9999", "1332"}) {
    ExCdTh = comparison;
    DataExCdsCode = "1332";
    EXPECT_TRUE(form->AfterGetKBResult(R));
    EXPECT_EQ(DataExCdsCode, ExCdTh == "1332" ? "****" : "1332") << comparison;
  }
  ExCdTh = exCdTh;
  form->close();
}
