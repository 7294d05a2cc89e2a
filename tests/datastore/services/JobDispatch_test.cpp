// The job gate with fake workers on the job worker base: real threads (a
// QThread each) that count themselves in and out of a fake main window's
// counter through synchronised calls, as the read workers do.

#include "datastore/services/JobDispatch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QTimer>
#include <chrono>
#include <thread>

#include "common/SettingsGuard.h"
#include "components/Windows.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/MarketClock.h"
#include "datastore/services/JobThread.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

struct TFakeMain : TMainWindowLink {
  int Workers = 0;
  int MaxWorkers = 0;
  TCdNams List;
  QStringList Busy;
  QStringList Calls;
  QStringList Status;
  int RunningWorkers() const override { return Workers; }
  // Counts up first and then keeps the peak: going from 3 to 4 lifts MaxWorkers to 4, and later
  // decrements leave it there.
  void IncJobCount() override { MaxWorkers = std::max(MaxWorkers, ++Workers); }
  void DecJobCount() override { --Workers; }
  void ShowJobBusyMsg(const QString& text) override { Busy << text; }
  bool JobStart(int kind, int max, bool) override {
    Calls << QStringLiteral("JobStart %1 %2").arg(kind).arg(max);
    return true;
  }
  void JobEnd() override { Calls << "JobEnd"; }
  void ShowReadLimitWait() override { Calls << "LimitWait"; }
  void ShowCancelButton(bool) override { Calls << "CancelButton"; }
  void SetStatusText(const QString& text) override { Status << text; }
  // Ignores the argument, so every list mode yields the list the test has set.
  TCdNams CdNams(int) override { return List; }
};

// A read worker on the job worker base: it works WorkMs or until the job is
// cancelled, counting itself in and out of the fake main window.
class TFakeWorker : public TJobThread {
 public:
  TFakeWorker(const TJobSettingsPtr& settings, QString code, int workMs, std::function<void(const QString&)> onWork)
      : TJobThread(settings), Code(std::move(code)), WorkMs(workMs), OnWork(std::move(onWork)) {}

 protected:
  // Looks for a stop about once a millisecond, so a cancel ends even a long job quickly. OnWork is
  // called after a cancelled wait too.
  void Work() override {
    for (int i = 0; i < WorkMs && !StopRequested(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (OnWork) OnWork(Code);
  }

 private:
  QString Code;
  int WorkMs;
  std::function<void(const QString&)> OnWork;
};

struct TFakeDownload : TDownloadLink {
  TFakeMain& Main;
  // Finished workers stay here until JoinAll, so their objects outlive their threads.
  std::vector<std::unique_ptr<TFakeWorker>> Workers;
  QStringList Started;
  QStringList Probes;
  int WorkMs = 20;
  std::function<void(const QString&)> OnWork;  // runs on the worker thread
  int ModalResult = 0;
  bool ShowFormDuringMode = false;

  explicit TFakeDownload(TFakeMain& main) : Main(main) {}
  // Joins here as well, because the workers use OnWork and the main window, which must outlive
  // them.
  ~TFakeDownload() override { JoinAll(); }

  // Waits for every thread before destroying the workers, then handles the events still queued for
  // the main thread.
  void JoinAll() {
    for (auto& w : Workers) w->WaitFor();
    Workers.clear();
    QCoreApplication::processEvents();
  }
  void StartRealThread(int, const QString& code, const TJobSettingsPtr& s) override { Start("Real:" + code, code, s); }
  void StartApiFunThread(const QString& code, const TJobSettingsPtr& s) override { Start("Api:" + code, code, s); }
  void ReadProbePage(int kind, const QString& code) override { Probes << QStringLiteral("%1:%2").arg(kind).arg(code); }
  // Notes GetShowForm at the moment of the call, as the caller puts it back before the test can
  // look.
  int SetReadMode(int, bool modal, const TJobSettingsPtr&) override {
    ShowFormDuringMode = GetShowForm;
    return modal ? ModalResult : 0;
  }
  // The record is made before the worker runs, so Started keeps the order of the starts, not of
  // the finishes.
  void Start(const QString& what, const QString& code, const TJobSettingsPtr& settings) {
    Started << what;
    Workers.push_back(std::make_unique<TFakeWorker>(settings, code, WorkMs, OnWork));
    Workers.back()->Start();
  }
};

struct TFakeScreening : TScreeningLink {
  QStringList Calls;
  // Starts as true, so a false afterwards proves that Screening ran with AfterWeb switched off.
  bool AfterWebDuringRun = true;
  void CreateScrForm(bool visible) override { Calls << QStringLiteral("Create %1").arg(visible); }
  void SetScrSrc(int kind) override { Calls << QStringLiteral("Src %1").arg(kind); }
  void Screening(const TJobSettingsPtr&) override {
    AfterWebDuringRun = AfterWeb;
    Calls << "Run";
  }
};

TCdNams Codes(const QStringList& codes) {
  TCdNams list;
  for (const QString& c : codes) AddCdNam(list, c, c, 0);
  return list;
}

class JobDispatchTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  TFakeMain Main;
  // Holds a reference to Main, so it is declared after it; its destructor then joins the workers
  // while Main still exists.
  TFakeDownload Download{Main};
  TFakeScreening Scr;

  void SetUp() override {
    JobCancelled = false;
    SetSitesOk(true);
    SetMainWindowLink(&Main);
    SetDownloadLink(&Download);
    SetScreeningLink(&Scr);
  }
  void TearDown() override {
    // Must come before the links are cleared, since a running worker still counts itself out
    // through the main window.
    Download.JoinAll();
    SetMainWindowLink(nullptr);
    SetDownloadLink(nullptr);
    SetScreeningLink(nullptr);
    SetDispatchWait({});
    SetMarketClock({});
    JobCancelled = false;
    SetSitesOk(true);
  }
};

TEST_F(JobDispatchTest, NeverMoreWorkersThanTheThreadLimit) {
  ThreadCnt = 4;
  Main.List = Codes({"1301", "1332", "1333", "1375", "1377", "1379", "1414", "1417", "1419", "1429"});
  EXPECT_TRUE(StartFunRead(0, QString(), false, false));
  EXPECT_EQ(Download.Started.size(), 10);
  // Equality proves both sides: with ten codes the limit of four is never passed, yet it is fully
  // used.
  EXPECT_EQ(Main.MaxWorkers, 4);
  EXPECT_EQ(Main.Calls, (QStringList{"JobStart 3 10", "JobEnd"}));
  EXPECT_FALSE(JobGateHeld());
}

TEST_F(JobDispatchTest, ASecondJobIsRefusedWhileOneRuns) {
  Main.List = Codes({"1301", "1332"});
  // Long enough for the workers to be still busy when the timer fires at 50 ms. The timer can only
  // fire because StartFunRead keeps handling events while it waits.
  Download.WorkMs = 200;
  // Starts as true, so the test also fails if the timer never fires. Each start must return false
  // for the next one to be tried, so all three are refused.
  bool fromTimer = true;
  QTimer::singleShot(50, [&] {
    fromTimer =
        StartScreening(2, QString(), false) || StartGetWeb(0, false, false) || StartFunRead(0, QString(), false, false);
  });
  EXPECT_TRUE(StartFunRead(0, QString(), false, false));
  EXPECT_FALSE(fromTimer);
  ASSERT_EQ(Main.Busy.size(), 2);  // the quiet refusal of StartFunRead shows nothing
  EXPECT_EQ(Main.Busy[0], "作業中です「スクリーニング」出来ません\r\n\r\n株価読込中・スクリーニング実行中など･･･");
  EXPECT_TRUE(Main.Busy[1].startsWith("作業中です「株価読込」出来ません"));
  EXPECT_TRUE(Scr.Calls.isEmpty());
  EXPECT_EQ(Download.Started.size(), 2);

  // No worker runs, but a start routine waits out a read limit: still shut.
  SetDispatchWait([](int) { WaitProcessing(1); });
  bool inWait = true;
  // Fires inside the wait below, whose replaced wait step handles events.
  QTimer::singleShot(0, [&] { inWait = StartScreening(2, QString(), false); });
  SiteOkJP = false;
  WaitReadLimit(true, false, false);
  EXPECT_FALSE(inWait);
  EXPECT_TRUE(Scr.Calls.isEmpty());
}

TEST_F(JobDispatchTest, ARealTimeReadWaitsForTheLimitedSiteAndReadsTheListAgain) {
  SetDispatchWait([](int) { WaitProcessing(1); });
  Main.List = Codes({"1301", "0005.HK"});
  bool limited = false;
  // Runs on the worker thread. The flag lets only the first read of 0005.HK meet the limit, so the
  // repeated pass can finish.
  Download.OnWork = [&limited](const QString& code) {
    if (code == "0005.HK" && !limited) {
      limited = true;
      SiteOkHK = false;  // the page reader met the site's limit page
    }
  };
  EXPECT_TRUE(StartFunRead(0, QString(), false, false));
  // After the wait the whole list is read again, not just the limited code, so 1301 appears twice.
  EXPECT_EQ(Download.Started, (QStringList{"Real:1301", "Real:0005.HK", "Real:1301", "Real:0005.HK"}));
  // The probe asks for a code of the limited site that is not in the list being read.
  EXPECT_EQ(Download.Probes, QStringList{"13:0386.HK"});
  ASSERT_FALSE(Main.Status.isEmpty());
  EXPECT_TRUE(Main.Status.first().startsWith("読込制限 「解除待ち(香港ヤフー：約５分)」  "))
      << Main.Status.first().toStdString();
  EXPECT_EQ(Main.Status.last(), "");
  // Both passes belong to one job: it starts once, with the two codes as its maximum, and ends
  // once.
  EXPECT_EQ(Main.Calls, (QStringList{"JobStart 3 2", "LimitWait", "CancelButton", "JobEnd"}));
}

TEST_F(JobDispatchTest, CancelStopsTheWaitAndTheJobWithinASecond) {
  QTimer::singleShot(100, [] { JobCancelled = true; });
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(WaitReadLimit(true, false, false));
  // The cancel comes after 100 ms, the wait may take up to a second to notice it, and 100 ms are
  // slack.
  EXPECT_LT(t.elapsed(), 1100 + 100);
  EXPECT_EQ(Main.Status.last(), "");

  JobCancelled = false;
  Main.List = Codes({"1301", "1332", "1333", "1375", "1377", "1379"});
  Download.WorkMs = 60000;  // workers that run until cancelled
  QTimer::singleShot(100, [] { JobCancelled = true; });
  t.restart();
  // The third argument asks for a screening after the read, which the cancel must also drop.
  EXPECT_FALSE(StartFunRead(0, QString(), true, false));
  // Far below the workers' minute: the cancel ended the job, not the work
  // (a loose bound, so a slow or loaded machine does not fail it).
  EXPECT_LT(t.elapsed(), 10000);
  EXPECT_EQ(Main.Calls.last(), "JobEnd");
  EXPECT_TRUE(Scr.Calls.isEmpty());  // no screening after a cancelled read
}

TEST_F(JobDispatchTest, NightMinuteReadTakesOnlyOpenMarkets) {
  // Wednesday 02:00 in Japan.
  SetMarketClock([] { return QDateTime(QDate(2024, 6, 12), QTime(2, 0), QTimeZone(9 * 3600)); });
  // At that moment it is 13:00 on Tuesday in New York, so AAPL trades, as do currencies; in Hong
  // Kong it is 01:00 and in Tokyo the day session is closed.
  Main.List = Codes({"1301", "USDJPY=X", "AAPL", "0005.HK", "998407"});
  EXPECT_TRUE(StartFunRead(17, QString(), false, true));
  // The Nikkei average follows the night session of its futures.
  EXPECT_EQ(Download.Started, (QStringList{"Real:USDJPY=X", "Real:AAPL", "Api:998407"}));
  Download.JoinAll();
  Download.Started.clear();
  EXPECT_TRUE(StartFunRead(17, QString(), false, false));
  // With the last argument false, all five codes are taken whatever the hour. Kind 17 reads 1301
  // through the Api thread, where kind 0 used the Real one.
  EXPECT_EQ(Download.Started, (QStringList{"Api:1301", "Real:USDJPY=X", "Real:AAPL", "Real:0005.HK", "Api:998407"}));
}

TEST_F(JobDispatchTest, StartsWithoutCodeOrListRefuseQuietly) {
  EXPECT_FALSE(StartFunRead(6, QString(), false, false));
  EXPECT_FALSE(StartFunRead(0, QString(), false, false));  // empty list
  EXPECT_FALSE(StartGetWeb(0, true, false));
  // The refusal comes before JobStart, so no job was opened that would need an end.
  EXPECT_TRUE(Main.Calls.isEmpty());
  EXPECT_TRUE(Main.Busy.isEmpty());
}

TEST_F(JobDispatchTest, ModalPriceReadShowsItsDialogAndScreeningAnswersFalse) {
  Main.List = Codes({"1301"});
  GetShowForm = false;
  // A leftover from an earlier read, which the new start has to clear.
  ErrGetKBList << "9999";
  Download.ModalResult = 1;
  EXPECT_TRUE(StartGetWeb(0, true, false));
  // The form switch is on only while the read mode runs and is then put back to false.
  EXPECT_TRUE(Download.ShowFormDuringMode);
  EXPECT_FALSE(GetShowForm);
  EXPECT_TRUE(ErrGetKBList.isEmpty());

  ScrShowForm = false;
  // The answer is false even though the screening ran, so the recorded calls are what tells a run
  // from a refusal.
  EXPECT_FALSE(StartScreening(2, QString(), false));
  EXPECT_EQ(Scr.Calls, (QStringList{"Create 0", "Src 2", "Run"}));
  Scr.Calls.clear();
  ScrShowForm = true;
  // AfterWeb must be off during the run and true again afterwards.
  AfterWeb = true;
  EXPECT_FALSE(StartScreening(3, QString(), true));
  EXPECT_EQ(Scr.Calls, (QStringList{"Create 1", "Src 3", "Run"}));
  EXPECT_FALSE(Scr.AfterWebDuringRun);
  EXPECT_TRUE(AfterWeb);
  Scr.Calls.clear();
  // Kind 6 starts nothing, not even the form; the return value alone would not show it.
  EXPECT_FALSE(StartScreening(6, QString(), true));
  EXPECT_TRUE(Scr.Calls.isEmpty());
}

TEST(JobDispatchLists, ListModeOfAReadKind) {
  // The high bit does not change the mode: 0x81 is 0x80 plus 1 and gives 0 like kind 1, and 0x89
  // is 0x80 plus 9 and gives 6 like kind 9. Kinds 5 and 20 are their own modes.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0},  {7, 0}, {12, 0},  {4, 3},    {8, 3},   {13, 3},
                                       {9, 6}, {14, 6}, {5, 5}, {20, 20}, {0x81, 0}, {0x89, 6}};
  for (const auto& [kind, mode] : cases) EXPECT_EQ(GetKBListMode(kind), mode) << kind;
}

}  // namespace
