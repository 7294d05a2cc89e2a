/*
 * Triggers the main window's menu and tool-bar commands and compares the calls they make, in
 * order, with expected lists of strings. One recorder plays the job starter, the window opener and
 * the main window at once, so calls over all three routes land in a single list and their order
 * can be checked. The handlers read their circumstances from the recorder's fields and from global
 * switches such as JPFrom, AfterWeb and JobCancelled, so a test sets these before it triggers an
 * action. Some tests go further, to a stock data set, price files on disk, a loopback web server
 * and the clipboard.
 */
#include "app/mainwindow/MainCommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QWidget>
#include <functional>

#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainServices.h"
#include "common/LoopbackServer.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "download/broker/UpdateDownload.h"
#include "platform/ClientDataSet.h"

namespace {

// Open uses the TMainDialog value as the index, so the order here must match the enum. A member
// added to the enum needs its name at the same position, or the later names shift.
const char* const DialogNames[] = {
    "SvSynchro", "SetLanCS",  "Backup",   "Restore",   "AutoRestore", "ErrWizard", "Import",   "Export",
    "SnapShot",  "Proverb",   "CdWizard", "CdMaster",  "CdUpdate",    "ErrGetKB",  "KBMaster", "KBCheck",
    "KBConv",    "KBDel",     "FunData",  "CheckSisu", "Master",      "Option",    "ChartOp",  "QA",
    "HelpVer",   "HelpVideo", "WebHelp",  "WebGroup",  "NewVer",      "ScrIndex",  "ScrGrp",   "TreeOut"};

// Every call of the handlers into the window, its jobs and its windows, in
// order.
struct TRec : TMainServices, TMainDialogs, TMainCommandHost {
  // One string per call, the name first and then the arguments; bool values print as 0 or 1.
  // "GetWeb 3 1 1 AfterWeb=1" is kind 3, modal, waiting, with AfterWeb on.
  QStringList Calls;
  // The window's state the handlers read.
  int Page = 0;
  bool Minute = false;
  TChartStyle PaneStyle = chtDay;
  // The current stock and the chart's stock differ, so a recorded code shows which of the two a
  // handler took: 7203 for live reads and screenings, 6758 for the chart's price installation.
  QString Cur = "7203";
  QString Chart = "6758";
  QStringList Thumbs{"1301", "1332"};
  // What both read starters return; false plays a read that was cancelled.
  bool ReadEnds = true;
  bool Answer = true;
  // Returns the bytes installed, with 0 for a failed download. Tests that look at the files put
  // their own function here.
  std::function<qint64(const QString&)> Download = [](const QString&) { return qint64(0); };
  // Not owned. It stays null until a test points it at a data set of its own.
  TClientDataSet* Cds = nullptr;

  // TMainServices
  bool StartGetWeb(int kind, bool modal, bool wait) override {
    // AfterWeb is read at the moment of the call, which is how the tests see that a handler
    // switched it off for the read, although it is on again once the handler returns.
    Calls << QString("GetWeb %1 %2 %3 AfterWeb=%4").arg(kind).arg(modal).arg(wait).arg(AfterWeb);
    return ReadEnds;
  }
  bool StartFunRead(int kind, const QString& code, bool afterScr, bool sessionOnly) override {
    Calls << QString("FunRead %1 '%2' %3 %4").arg(kind).arg(code).arg(afterScr).arg(sessionOnly);
    return ReadEnds;
  }
  bool StartScreening(int kind, const QString& code, bool autoRun) override {
    Calls << QString("Screening %1 '%2' %3").arg(kind).arg(code).arg(autoRun);
    return false;
  }
  // TMainDialogs
  void Open(TMainDialog which, const QString&, int arg, bool multi) override {
    // The text argument is not recorded; the rows check only the window, its number argument and
    // the multi flag.
    Calls << QString("Open %1 %2 %3").arg(DialogNames[int(which)]).arg(arg).arg(multi);
  }
  qint64 DownloadKBFile(const QString& code) override {
    // Logged before the download runs, so a failed one shows in the list too.
    Calls << "Download " + code;
    return Download(code);
  }
  void RealIntervalInput(int target) override { Calls << QString("Input %1").arg(target); }
  // TMainCommandHost
  TMainServices& Services() override { return *this; }
  TMainDialogs& Dialogs() override { return *this; }
  int PageNo() const override { return Page; }
  bool ThumbMinute() const override { return Minute; }
  TChartStyle ActivePaneStyle() const override { return PaneStyle; }
  QString CurCd() const override { return Cur; }
  QString ChartCd() const override { return Chart; }
  QStringList ThumbCodes() const override { return Thumbs; }
  void EnableTimers(bool on, bool) override { Calls << QString("Timers %1").arg(on); }
  bool SaveAll() override {
    Calls << "SaveAll";
    return true;
  }
  void LoadAll() override { Calls << "LoadAll"; }
  void SaveCdsCd() override { Calls << "SaveCdsCd"; }
  TClientDataSet* CdsCd() override { return Cds; }
  void ApplyColumns() override { Calls << "ApplyColumns"; }
  void ScreenChartPanes() override { Calls << "ScreenPanes"; }
  void ReDspChartPage() override { Calls << "ReDspChart"; }
  void SetThumbInterval(int index) override { Calls << QString("ThumbInterval %1").arg(index); }
  void SetChartInterval(int index) override { Calls << QString("ChartInterval %1").arg(index); }
  void SetStatus(const QString& text) override { Calls << "Status " + text; }
  void SetBusyCursor(bool on) override { Calls << QString("Cursor %1").arg(on); }
  void ProgressStart(int max) override { Calls << QString("Progress %1").arg(max); }
  void ProgressStep() override { Calls << "Step"; }
  void ProgressHide() override { Calls << "ProgressHide"; }
  bool RebuildWeekMonth(const QString& code) override {
    Calls << "WeekMonth " + code;
    return true;
  }
  bool Ask(const QString&, bool defaultYes) override {
    // Keeps the default button instead of the question's text, so a row shows whether plain Enter
    // would accept or refuse.
    Calls << QString("Ask %1").arg(defaultYes ? "Yes" : "No");
    return Answer;
  }
  void Inform(const QString& text) override { Calls << "Inform " + text; }
  void PrintPage(int mode) override { Calls << QString("Print %1").arg(mode); }
};

// The action list on a bare window with the recorder behind it.
class MainActionsTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the other members and destroyed after them, and
  // spans the whole life of the window and its actions.
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  // The switches are globals and outlive a test, so each test starts from known values.
  // TMainActions is created in the body, when Window, Rec and Commands already exist.
  MainActionsTest() : Commands(Rec) {
    Actions = new TMainActions(&Window, Commands);
    JPFrom = 0;
    AfterWeb = true;
    JobCancelled = false;
  }
  // ReadAndScreen ends with JobCancelled set; left on, it would reach whatever test runs next in
  // the same process.
  ~MainActionsTest() override { JobCancelled = false; }
  // Clears the list first, so the result holds only this trigger's calls. An unknown name fails
  // the test and gives an empty list instead of a crash.
  QStringList Run(const char* name) {
    Rec.Calls.clear();
    QAction* a = Actions->Action(name);
    EXPECT_NE(a, nullptr) << name;
    if (a) a->trigger();
    return Rec.Calls;
  }
  TScopedProgramFolder Home;
  QWidget Window;
  // Must stay above Commands, which is constructed from it; members are built in the order of
  // their declaration.
  TRec Rec;
  TMainCommands Commands;
  TMainActions* Actions = nullptr;
};

}  // namespace

// One named action per row; menus hold their rows; the radio groups, the
// shortcuts and the start states of the list.
TEST_F(MainActionsTest, TheTableBuildsTheList) {
  QSet<QString> names;
  for (const TMainActionDef& d : MainActionTable()) {
    // Rows named "-" stand for no action of their own, so they take no part in the check for
    // unique names.
    if (QString(d.Name) == "-") continue;
    EXPECT_FALSE(names.contains(d.Name)) << d.Name << " twice";
    names.insert(d.Name);
    QAction* a = Window.findChild<QAction*>(d.Name);
    ASSERT_NE(a, nullptr) << d.Name;
    EXPECT_EQ(a, Actions->Action(d.Name));
    EXPECT_TRUE(QStringList({"ファイル", "編集", "表示", "チャート", "Tool", "ヘルプ", "Tree"})
                    .contains(a->property("Category").toString()))
        << d.Name;
    // An empty Menu text marks an action that sits on no menu of the table.
    if (*d.Menu) EXPECT_TRUE(Actions->Menu(d.Menu)->actions().contains(a)) << d.Name;
  }
  const struct {
    const char* Name;
    const char* Shortcut;
  } keys[] = {{"actSaveToLAN", "Ctrl+S"}, {"actLoadFromLAN", "Ctrl+T"}, {"EditCut", "Ctrl+X"},
              {"EditCopy", "Ctrl+C"},     {"EditPaste", "Ctrl+V"},      {"EditUndo", "Alt+Backspace"}};
  for (const auto& k : keys) EXPECT_EQ(Actions->Action(k.Name)->shortcut(), QKeySequence(k.Shortcut)) << k.Name;

  // The lists are complete: a member too many fails as well as one missing. The chart intervals
  // include actChartRealSet, while the thumbnail intervals do not include actThumRealSet.
  const QStringList groups[] = {
      {"actGetRealTh0", "actGetRealTh1", "actGetRealTh2", "actGetRealTh3", "actGetRealTh4"},
      {"actGetRealCh0", "actGetRealCh1", "actGetRealCh2", "actGetRealCh3", "actGetRealCh4", "actChartRealSet"},
      {"actGetWeb", "actGetWebTh", "actGetWebCh"},
      {"actGetReal", "actGetRealTh", "actGetRealCh"},
      {"actScr", "actScrTh", "actScrCh"}};
  for (const QStringList& g : groups) {
    QActionGroup* group = Actions->Action(g.front())->actionGroup();
    ASSERT_NE(group, nullptr) << g.front().toStdString();
    QStringList members;
    for (QAction* a : group->actions()) members << a->objectName();
    // Both sides are sorted because only membership matters here, not the order in which the group
    // was filled.
    members.sort();
    QStringList expected = g;
    expected.sort();
    EXPECT_EQ(members, expected);
    EXPECT_TRUE(group->isExclusive());
  }
  EXPECT_TRUE(Actions->Action("actChartData")->isChecked());
  EXPECT_TRUE(Actions->Action("actVB")->isChecked());
  EXPECT_FALSE(Actions->Action("actNoDataDust")->isVisible());
  EXPECT_FALSE(Actions->Action("actSetPrinter")->isEnabled());
}

// An action another unit of the window made keeps its place and handler; one
// it left to the list gets its menu and handler here.
TEST(MainActions, AdoptsTheActionsOfOtherUnits) {
  TScopedProgramFolder home;
  QWidget window;
  // The menu and the two actions must exist, with their object names set, before TMainActions is
  // built, since it adopts them while it is constructed.
  auto* file = new QMenu(&window);
  file->setObjectName("mnuFile");
  int closes = 0;
  // This one comes with both a place and a handler, while th0 below has neither a menu nor a
  // connection.
  QAction* fx = file->addAction("終了(&X)");
  fx->setObjectName("actFX");
  QObject::connect(fx, &QAction::triggered, [&closes] { ++closes; });
  auto* th0 = new QAction("株価自動更新しない(&A)", &window);
  th0->setObjectName("actGetRealTh0");
  TRec rec;
  TMainCommands commands(rec);
  TMainActions actions(&window, commands);

  // A second actFX would mean the list made its own instead of adopting; the count in the menu
  // below likewise rules out inserting it twice.
  EXPECT_EQ(window.findChildren<QAction*>("actFX").size(), 1);
  EXPECT_EQ(actions.Action("actFX"), fx);
  EXPECT_EQ(file->actions().count(fx), 1);
  EXPECT_EQ(file->actions().first()->objectName(), "actSave") << "the list's items come before the window's own";
  fx->trigger();
  EXPECT_EQ(closes, 1);
  // Nothing recorded: the list has not connected a second handler to an action that brought its
  // own.
  EXPECT_TRUE(rec.Calls.isEmpty());

  EXPECT_EQ(actions.Action("actGetRealTh0"), th0);
  EXPECT_TRUE(actions.Menu("popGetReal")->actions().contains(th0));
  // The adopted action shares its group with one the list made itself, so checking either unchecks
  // the other.
  EXPECT_EQ(th0->actionGroup(), actions.Action("actGetRealTh4")->actionGroup());
  th0->trigger();
  EXPECT_EQ(rec.Calls, QStringList{"ThumbInterval 0"});
}

// Which starter each job action calls with which mode, kind and code.
TEST_F(MainActionsTest, JobActionsPassTheirModes) {
  // FunRead prints the kind, the code in quotes so that an empty one shows, then afterScr and
  // sessionOnly. The live reads with a trailing underscore set afterScr and leave the screening to
  // the job, while the web reads with one wait for the read to end and then start the screening
  // themselves with autoRun on. The two actions for a typed interval first set interval 0 and then
  // ask for the value.
  const struct {
    const char* Action;
    QStringList Calls;
  } rows[] = {
      {"actGetWeb", {"GetWeb 0 0 0 AfterWeb=1"}},
      {"actMujinzo", {"GetWeb 1 0 0 AfterWeb=1"}},
      {"actGetWebTh", {"GetWeb 3 0 0 AfterWeb=1"}},
      {"actMujinzoTh", {"GetWeb 4 0 0 AfterWeb=1"}},
      {"actGetWebCh", {"GetWeb 6 0 0 AfterWeb=1"}},
      {"actOvGet", {"GetWeb 7 0 0 AfterWeb=1"}},
      {"actOvGetTh", {"GetWeb 8 0 0 AfterWeb=1"}},
      {"actOvGetCh", {"GetWeb 9 0 0 AfterWeb=1"}},
      {"actReGet", {"GetWeb 10 0 0 AfterWeb=1"}},
      {"actReGetTh", {"GetWeb 11 0 0 AfterWeb=1"}},
      {"actReGetCh", {"GetWeb 15 0 0 AfterWeb=1"}},
      {"actReSinyo", {"GetWeb 12 0 0 AfterWeb=1"}},
      {"actReSinTh", {"GetWeb 13 0 0 AfterWeb=1"}},
      {"actReSinCh", {"GetWeb 14 0 0 AfterWeb=1"}},
      {"actGetFunFlg", {"FunRead 16 '' 0 0"}},
      {"actGetFunTh", {"FunRead 17 '' 0 0"}},
      {"actGetFunOne", {"FunRead 18 '' 0 0"}},
      {"actGetReal", {"FunRead 0 '7203' 0 1"}},
      {"actGetRealTh", {"FunRead 3 '7203' 0 1"}},
      {"actGetRealCh", {"FunRead 6 '7203' 0 1"}},
      {"actGetReal_", {"FunRead 0 '7203' 1 1"}},
      {"actGetRealTh_", {"FunRead 3 '7203' 1 1"}},
      {"actGetRealCh_", {"FunRead 6 '7203' 1 1"}},
      {"actScr", {"ApplyColumns", "Screening 2 '7203' 0"}},
      {"actScrTh", {"ApplyColumns", "Screening 3 '7203' 0"}},
      {"actScrCh", {"ApplyColumns", "ScreenPanes"}},
      {"actGetWeb_", {"GetWeb 0 0 1 AfterWeb=0", "Screening 2 '7203' 1"}},
      {"actGetWebTh_", {"GetWeb 3 0 1 AfterWeb=0", "Screening 3 '7203' 1"}},
      {"actGetWebCh_", {"GetWeb 6 0 1 AfterWeb=0", "Screening 6 '7203' 1"}},
      {"actGetRealTh2", {"ThumbInterval 2"}},
      {"actGetRealCh4", {"ChartInterval 4"}},
      {"actThumRealSet", {"ThumbInterval 0", "Input 50"}},
      {"actChartRealSet", {"ChartInterval 0", "Input 51"}},
      {"actScrSetIndex", {"Open ScrIndex 0 0", "ReDspChart"}},
  };
  for (const auto& r : rows) EXPECT_EQ(Run(r.Action), r.Calls) << r.Action;
  EXPECT_TRUE(AfterWeb) << "put back after the read";
}

// Read and screen through the daily archive, and after a cancelled read.
TEST_F(MainActionsTest, ReadAndScreen) {
  // With JPFrom at 2 the list and thumbnail reads change from kinds 0 and 3 to 1 and 4, the kinds
  // of actMujinzo and actMujinzoTh. The chart's read stays at 6.
  JPFrom = 2;
  EXPECT_EQ(Run("actGetWeb_"), (QStringList{"GetWeb 1 0 1 AfterWeb=0", "Screening 2 '7203' 1"}));
  EXPECT_EQ(Run("actGetWebTh_"), (QStringList{"GetWeb 4 0 1 AfterWeb=0", "Screening 3 '7203' 1"}));
  EXPECT_EQ(Run("actGetWebCh_"), (QStringList{"GetWeb 6 0 1 AfterWeb=0", "Screening 6 '7203' 1"}));
  JPFrom = 0;
  Rec.ReadEnds = false;
  EXPECT_EQ(Run("actGetWeb_"), QStringList{"GetWeb 0 0 1 AfterWeb=0"}) << "cancelled: no screening";
  Rec.ReadEnds = true;
  // The read itself now reports success, so this checks the second condition by itself: a set
  // JobCancelled also stops the screening.
  JobCancelled = true;
  EXPECT_EQ(Run("actGetWebTh_"), QStringList{"GetWeb 3 0 1 AfterWeb=0"});
  // The cancelled paths, too, must put AfterWeb back.
  EXPECT_TRUE(AfterWeb);
}

// The tool-bar buttons by page and bar style.
TEST_F(MainActionsTest, ButtonsFollowThePage) {
  // The style that should not matter is often set to the opposite: daily thumbnails beside a
  // minute pane must still give kind 3, and a daily pane beside minute thumbnails kind 6. On page
  // 2 the pane's style is ignored, and a minute pane still gives the daily read.
  const struct {
    const char* Name;
    int Page;
    bool ThumbMinute;
    TChartStyle Pane;
    int JPFrom;
    void (TMainCommands::*Button)(int);
    QStringList Calls;
  } rows[] = {
      {"read: daily thumbnails", 0, false, chtFun, 0, &TMainCommands::GetWebButton, {"GetWeb 3 0 0 AfterWeb=1"}},
      {"read: thumbnails, daily archive",
       0,
       false,
       chtDay,
       2,
       &TMainCommands::GetWebButton,
       {"GetWeb 4 0 0 AfterWeb=1"}},
      {"read: minute thumbnails", 0, true, chtDay, 2, &TMainCommands::GetWebButton, {"FunRead 17 '' 0 0"}},
      {"read: daily chart pane", 1, true, chtDay, 0, &TMainCommands::GetWebButton, {"GetWeb 6 0 0 AfterWeb=1"}},
      {"read: minute chart pane", 1, false, chtFun, 0, &TMainCommands::GetWebButton, {"FunRead 18 '' 0 0"}},
      {"read: browser page, minute pane",
       2,
       false,
       chtFun,
       0,
       &TMainCommands::GetWebButton,
       {"GetWeb 6 0 0 AfterWeb=1"}},
      {"live: thumbnails", 0, false, chtDay, 0, &TMainCommands::GetRealButton, {"FunRead 3 '7203' 0 1"}},
      {"live: chart", 1, false, chtDay, 0, &TMainCommands::GetRealButton, {"FunRead 6 '7203' 0 1"}},
      {"screen: thumbnails", 0, false, chtDay, 0, &TMainCommands::ScrButton, {"ApplyColumns", "Screening 3 '7203' 0"}},
      {"screen: browser", 2, false, chtDay, 0, &TMainCommands::ScrButton, {"ApplyColumns", "ScreenPanes"}},
  };
  for (const auto& r : rows) {
    // The buttons are called directly and not through Run, so the list has to be cleared here.
    Rec.Calls.clear();
    Rec.Page = r.Page;
    Rec.Minute = r.ThumbMinute;
    Rec.PaneStyle = r.Pane;
    JPFrom = r.JPFrom;
    (Commands.*r.Button)(0);
    EXPECT_EQ(Rec.Calls, r.Calls) << r.Name;
  }
}

// Saving, the LAN transfer and the windows, with the timers off around the
// modal ones.
TEST_F(MainActionsTest, WindowsAndTransfers) {
  // For import, export and the price master the first number follows the bar style: 1 for minute,
  // 2 for day, 3 for week, and 2 again when there is no pane style. On the thumbnails the style
  // comes from Minute, on the chart page from the active pane, so an import on page 1 with a day
  // pane gives 2 although Minute is set. The second number, multi, is 1 for import and export on
  // the thumbnails.
  const struct {
    const char* Action;
    int Page;
    bool Minute;
    TChartStyle Pane;
    QStringList Calls;
  } rows[] = {
      {"actSave", 0, false, chtDay, {"SaveAll"}},
      {"actSaveToLAN", 0, false, chtDay, {"Timers 0", "SaveAll", "Timers 1"}},
      {"actLoadFromLAN", 0, false, chtDay, {"Timers 0", "LoadAll", "Timers 1"}},
      {"actImport", 0, true, chtDay, {"Timers 0", "Open Import 1 1", "Timers 1"}},
      {"actImport", 1, true, chtDay, {"Timers 0", "Open Import 2 0", "Timers 1"}},
      {"actExport", 0, false, chtDay, {"Timers 0", "Open Export 2 1", "Timers 1"}},
      {"actExport", 1, false, chtFun, {"Timers 0", "Open Export 1 0", "Timers 1"}},
      {"actKBMaster", 1, false, chtWeek, {"Timers 0", "Open KBMaster 3 0", "Timers 1"}},
      {"actKBMaster", 3, false, chtNone, {"Timers 0", "Open KBMaster 2 0", "Timers 1"}},
      {"actBackup", 0, false, chtDay, {"Open Backup 0 0"}},
      {"actRestore", 0, false, chtDay, {"Open Restore 0 0"}},
      {"actSvSynchro", 0, false, chtDay, {"Open SvSynchro 0 0"}},
      {"actError", 0, false, chtDay, {"Open ErrWizard 0 0"}},
      {"actCdUpdate", 0, false, chtDay, {"Open CdUpdate 0 0"}},
      {"mnuCheckSisu", 0, false, chtDay, {"Open CheckSisu 0 0"}},
      {"actQA", 0, false, chtDay, {"Open QA 0 0"}},
      {"HelpV", 0, false, chtDay, {"Open HelpVideo 0 0"}},
      {"actWebGroup", 0, false, chtDay, {"Open WebGroup 0 0"}},
      {"actNewVer", 0, false, chtDay, {"Open NewVer 0 0"}},
      {"actPreview", 0, false, chtDay, {"Print 2"}},
      {"actPrinter", 0, false, chtDay, {"Print 3"}},
  };
  for (const auto& r : rows) {
    Rec.Page = r.Page;
    Rec.Minute = r.Minute;
    Rec.PaneStyle = r.Pane;
    EXPECT_EQ(Run(r.Action), r.Calls) << r.Action << " on page " << r.Page;
  }
  // The screening after each automatic update follows the check.
  ThumRealScr = false;
  // Two triggers cover both directions and leave the global switch off, as it was set above.
  Run("actThumRealScr");
  EXPECT_TRUE(ThumRealScr);
  Run("actThumRealScr");
  EXPECT_FALSE(ThumRealScr);
}

// Stocks without prices go to the dust bin: the control row never, a stock
// already there only counts.
TEST_F(MainActionsTest, NoDataDust) {
  TClientDataSet cds;
  cds.FieldDefs().Add("Cd", TFieldType::ftString, 10);
  cds.FieldDefs().Add("Up", TFieldType::ftDateTime);
  cds.FieldDefs().Add("Ed", TFieldType::ftCurrency);
  cds.FieldDefs().Add("Dust", TFieldType::ftString, 1);
  cds.CreateDataSet();
  // A stock moves only when both Up and Ed are empty: 1333 has a date and 1334 an amount, so they
  // stay. 0000 is the control row. 1332 is already in the bin, and 1335 shows that a Dust of "0"
  // counts as not there. That makes two moved, 1301 and 1335, and three in the bin with 1332.
  const struct {
    const char* Cd;
    double Up;
    int Ed;
    const char* Dust;
  } rows[] = {{"0000", 0, 0, ""},     {"1301", 0, 0, ""},   {"1332", 0, 0, "1"},
              {"1333", 46000, 0, ""}, {"1334", 0, 500, ""}, {"1335", 0, 0, "0"}};
  for (const auto& r : rows) {
    cds.Append();
    cds.FieldByName("Cd")->SetAsString(r.Cd);
    cds.FieldByName("Up")->SetAsDateTime(r.Up);
    cds.FieldByName("Ed")->SetAsCurrency(Currency(r.Ed));
    cds.FieldByName("Dust")->SetAsString(r.Dust);
    cds.Post();
  }
  Rec.Cds = &cds;
  // After a No the question is the only call: no timers are stopped and nothing is saved.
  Rec.Answer = false;
  EXPECT_EQ(Run("actNoDataDust"), QStringList{"Ask No"});
  Rec.Answer = true;
  // The save falls between the two timer calls, and the timers come back only after the message is
  // closed.
  EXPECT_EQ(Run("actNoDataDust"),
            (QStringList{"Ask No", "Timers 0", "SaveCdsCd",
                         "Inform 今回[ 2 ]銘柄、ごみ箱へ移動しました\r\nごみ箱は[ 3 ]銘柄になりました", "Timers 1"}));
  QStringList dust;
  for (cds.First(); !cds.Eof(); cds.Next())
    if (cds.FieldByName("Dust")->AsString() == "1") dust << cds.FieldByName("Cd")->AsString();
  EXPECT_EQ(dust, (QStringList{"1301", "1332", "1335"}));
}

// Price installation over a stand-in archive: an installed stock counts its
// bytes, a failed download leaves the day file as it was, and no aside copy
// stays behind.
TEST_F(MainActionsTest, PriceInstallationOfTheThumbnails) {
  SetUpdateServiceUrl("https://updates.example/svc/");  // the downloads are stand-ins
  const QString dir = GetKabukaFileName(QString(), chtDay, {}, true);
  ASSERT_TRUE(QDir().mkpath(dir));
  // Only 1301 and 1332 have a day file beforehand; 1333 starts without one.
  const QByteArray old1301 = "old prices of 1301";
  const QByteArray old1332 = "old prices of 1332";
  ASSERT_TRUE(WriteFileBytes(GetKabukaFileName("1301", chtDay), old1301));
  ASSERT_TRUE(WriteFileBytes(GetKabukaFileName("1332", chtDay), old1332));
  Rec.Thumbs = {"1301", "1332", "1333"};
  // Plays the window's part: it writes the day file itself and returns the bytes, 0 for failure.
  // For 1332 it overwrites the old prices before it fails, so the command has to bring them back.
  Rec.Download = [](const QString& code) -> qint64 {
    const QString day = GetKabukaFileName(code, chtDay);
    if (code == "1301") {  // the archive holds it
      WriteFileBytes(day, QByteArray(1234567, 'x'));
      return 1234567;
    }
    WriteFileBytes(day, "half a download");  // then the line broke
    return 0;
  };
  const QStringList calls = Run("actGetKBDownTh");
  // Three stocks give a progress maximum of 2, and Step follows failed downloads as well. The read
  // at the end is modal and waited for, so the status and the cursor are reset only after it. The
  // message counts 1301 alone, the one stock that returned bytes.
  EXPECT_EQ(calls,
            (QStringList{"Ask Yes", "Cursor 1", "Status *** 株価インストール中です ***", "Progress 2", "Download 1301",
                         "Step", "Download 1332", "Step", "Download 1333", "Step", "ProgressHide",
                         "GetWeb 3 1 1 AfterWeb=1", "Status ", "Cursor 0",
                         "Inform 株価インストールを終了しました\r\n\r\n読込銘柄数：1　　サイズ：1,234,567 byte"}));
  EXPECT_EQ(ReadFileBytes(GetKabukaFileName("1332", chtDay)), old1332) << "byte for byte";
  EXPECT_EQ(QFileInfo(GetKabukaFileName("1301", chtDay)).size(), 1234567);
  EXPECT_TRUE(QDir(dir).entryList({"*.d_bak"}, QDir::Files).isEmpty());

  // The chart stock: week and month rebuilt, then the chart's read.
  Rec.Chart = "1301";
  // A single stock gets no progress bar. The weeks and months are rebuilt from the new day file
  // before the chart's read, which is kind 6 here instead of 3.
  EXPECT_EQ(Run("actGetKBDownCh"),
            (QStringList{"Ask Yes", "Cursor 1", "Status *** 株価インストール中です ***", "Download 1301",
                         "WeekMonth 1301", "GetWeb 6 1 1 AfterWeb=1", "Status ", "Cursor 0",
                         "Inform 株価インストールを終了しました\r\n\r\n読込銘柄数：1　　サイズ：1,234,567 byte"}));
  Rec.Answer = false;
  EXPECT_EQ(Run("actGetKBDown"), QStringList{"Ask Yes"}) << "No stops";
}

// Without the update service's address the price installs and the version
// check stay on their menus, name what is missing as their tool tip and, used,
// say it before anything is asked or fetched; with the loopback service the
// chart stock's install asks the service for the stock's file.
TEST_F(MainActionsTest, PriceInstallationNeedsTheUpdateService) {
  // The tool tips checked below were set when the fixture built the actions, so the address must
  // have been empty by then.
  ASSERT_TRUE(UpdateServiceUrl().isEmpty()) << "the window was built without a service";
  const QString missing = UpdateServiceMissingMsg("株価インストール");
  for (const char* name : {"actGetKBDown", "actGetKBDownTh", "actGetKBDownCh"})
    EXPECT_EQ(Actions->Action(name)->toolTip(), missing) << name;
  EXPECT_EQ(Actions->Action("actNewVer")->toolTip(), UpdateServiceMissingMsg("現バージョンと新バージョンの確認"));
  EXPECT_TRUE(Actions->Action("actNewVer")->isEnabled());
  // An action without an address still belongs to at least one menu or widget.
  EXPECT_TRUE(Actions->Action("actGetKBDownCh")->associatedObjects().size() > 0);

  TLoopbackServer server;
  server.OnPrefix("/svc/", TLoopbackServer::Fixed(404, "<html>404</html>"));
  // The qualified call runs the base class's own download. A plain call would come back to TRec's
  // override, which calls this function again without end.
  Rec.Download = [this](const QString& code) { return Rec.TMainDialogs::DownloadKBFile(code); };
  for (const char* name : {"actGetKBDownCh", "actGetKBDownTh"})
    EXPECT_EQ(Run(name), QStringList{"Inform " + missing}) << name;
  // The server is already listening, so an empty request list proves that nothing was fetched
  // before the address was set.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(missing.contains("UpdateUrl"));

  // The same actions now get past the check without being rebuilt: the address is looked up when
  // the command runs.
  SetUpdateServiceUrl(server.Url("/svc/"));
  const QStringList calls = Run("actGetKBDownCh");
  // Guards the index below. The rest of the list is left open, as the server answers with 404;
  // what counts is the question, the chart's stock 6758 and the request for it.
  ASSERT_GE(calls.size(), 4);
  EXPECT_EQ(calls[0], "Ask Yes");
  EXPECT_TRUE(calls.contains("Download 6758"));
  ASSERT_FALSE(server.Requests().empty());
  EXPECT_TRUE(server.Requests().front().Path.contains("6758")) << server.Requests().front().Path.toStdString();
}

// The edit actions work on the focused combo's text.
TEST(MainActions, EditActionsOnTheFocusedCombo) {
  QWidget window;
  auto* combo = new QComboBox(&window);
  combo->setEditable(true);
  window.show();
  window.activateWindow();
  combo->setFocus();
  // Activation and focus arrive through the event loop, so events are processed for up to three
  // seconds. Where the platform grants no focus the test is skipped, because the edit commands
  // take no widget and act on the focused one.
  QElapsedTimer t;
  t.start();
  while (QApplication::focusWidget() != combo && t.elapsed() < 3000) QApplication::processEvents();
  if (QApplication::focusWidget() != combo) GTEST_SKIP() << "no focus on this platform";
  combo->setEditText("7203 トヨタ");
  // Selects the four digits of the code; Copy leaves the selection in place, so Cut works on the
  // same text.
  combo->lineEdit()->setSelection(0, 4);
  EXPECT_TRUE(RunEditCommand(TEditCommand::Copy));
  EXPECT_EQ(QApplication::clipboard()->text(), "7203");
  EXPECT_TRUE(RunEditCommand(TEditCommand::Cut));
  EXPECT_EQ(combo->currentText(), " トヨタ");
  // Pasting at the front puts the code back before the space that the cut left.
  combo->lineEdit()->setCursorPosition(0);
  EXPECT_TRUE(RunEditCommand(TEditCommand::Paste));
  EXPECT_EQ(combo->currentText(), "7203 トヨタ");
  // One undo takes back the paste only; the earlier cut stays, so the code is missing again.
  EXPECT_TRUE(RunEditCommand(TEditCommand::Undo));
  EXPECT_EQ(combo->currentText(), " トヨタ");
}
