// The broker live feed over a recording host: the start and stop on the
// simulated broker with the stand-in companion, the start that fails on this
// platform's bridge, the one-second refresh of the minute panes and the marks
// handed to the auto-trading workbook.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTimeZone>

#include "app/jobs/MainTimers.h"
#include "app/jobs/RssFeed.h"
#include "chart/ChartA.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/WidgetLink.h"
#include "components/numbers/Dates.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/Markers.h"
#include "datastore/market/MarketClock.h"
#include "datastore/services/ServiceLinks.h"
#include "download/broker/BrokerCommands.h"
#include "download/broker/SimulatedBroker.h"
#include "download/broker/UnavailableBroker.h"

namespace {

// Takes the place of the program's widget link for as long as the object lives, so dialogs and
// beeps end up in fields a test can read. Building it installs it and destroying it puts the
// earlier link back, so two of these must end in the reverse order of their making.
class TFeedDialogs : public TWidgetLink {
 public:
  // The member initializer reads the current link before the body replaces it. The other way
  // round, Previous would point at this object and the old link would be lost.
  TFeedDialogs() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TFeedDialogs() override { SetWidgetLink(Previous); }
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Messages << msg;
    // With the default mrNo a question is declined, so an offered download is not begun unless a
    // test changes Answer first.
    return Answer;
  }
  void Beep() override { ++Beeps; }
  QStringList Messages;
  int Answer = mrNo;
  int Beeps = 0;

 private:
  TWidgetLink* Previous;
};

// Keeps the last state the feed reported. Both start false, so a true shows that a report really
// came.
class TFeedStatus : public TStatusLink {
 public:
  void SetRssConnected(bool on) override { Connected = on; }
  void SetFunReading(bool on) override { FunReading = on; }
  bool Connected = false;
  bool FunReading = false;
};

// A chart whose display run is only counted.
class TCountingChart : public TChartA {
 public:
  // The base run is not called, so nothing is drawn and the count is the whole effect.
  void ShowKabuka(int, int, bool) override { ++Runs; }
  int Runs = 0;
};

// Plays the main window for the feed. Tests set the fields the feed asks about (Job, FirstShow,
// Active, Visible) and read back the ones it changes (Stopped, Glyph, ButtonEnabled, PaneCalls).
class TFeedHost : public TRssFeedHost {
 public:
  explicit TFeedHost(TMainTimers& timers) : Timers(timers) {}
  bool FeedStopped() const override { return Stopped; }
  void SetFeedStopped(bool stopped) override { Stopped = stopped; }
  void EnableFeedButton(bool on) override { ButtonEnabled = on; }
  // 88 stands for stopped and 87 for running; the initial 0 means the feed has not set a glyph
  // yet.
  void ShowFeedGlyph(bool stopped) override { Glyph = stopped ? 88 : 87; }
  // Passed on to the real timers, so the tests can check which of them are active after a start or
  // a tick.
  void EnableTimers(bool on) override { Timers.EnableTimers(on); }
  int JobKind() const override { return Job; }
  bool WindowAlive() const override { return true; }
  bool FirstShowRunning() const override { return FirstShow; }
  void HideActiveChart() override { PaneCalls << "hide"; }
  void ShowActiveChart() override { PaneCalls << "show"; }
  QString ChartCode() const override { return Code; }
  // Fixed to the minute style whatever Active holds, which is why the workbook test need not give
  // its chart a style.
  TChartStyle ActiveStyle() const override { return chtFun; }
  TChartA* ActiveChart() const override { return Active; }
  std::vector<TChartA*> VisibleCharts() const override { return Visible; }

  TMainTimers& Timers;
  bool Stopped = true;
  bool ButtonEnabled = true;
  int Glyph = 0;
  int Job = 0;
  bool FirstShow = false;
  QStringList PaneCalls;
  QString Code = QStringLiteral("7203");
  TChartA* Active = nullptr;
  std::vector<TChartA*> Visible;
};

// Puts the feed on a simulated broker, a fixed clock and a folder of its own. The links are
// process-wide and point into this object, so TearDown has to take them out before the members go.
class RssFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStatusLink(&Status);
    SetBrokerBridge(&Broker);
    SetBrokerSettingsSource(&BrokerSettingsFromGlobals);
    // Monday 2026-12-14, 10:05 in Japan.
    SetMarketClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 5), QTimeZone(9 * 3600)); });
    RakutenKyoka = true;
    RakutenAuto = true;
    // One row links the stock code to the name the broker knows it by; the mark lines written for
    // the workbook carry the second name.
    RssReals[0] = {QStringLiteral("7203"), QStringLiteral("7203.T"), true};
    QDir().mkpath(GetDatDir());
    QDir().mkpath(GetRakutenDir());
  }
  void TearDown() override {
    // A stopped companion is given the time to end by its message.
    WaitFor([this] {
      // After a stop the process is a child of the feed, so this search finds the companions that
      // are still ending. With none left the wait is over at once. Destroying a QProcess that
      // still runs would kill it, hence the wait before the feed is reset.
      for (const QProcess* p : Feed->findChildren<QProcess*>())
        if (p->state() != QProcess::NotRunning) return false;
      return true;
    }, 20000);
    // The feed goes first, while the status link, bridge and clock are still in place for whatever
    // its destruction calls.
    Feed.reset();
    SetStatusLink(nullptr);
    SetBrokerBridge(nullptr);
    SetBrokerSettingsSource({});
    SetMarketClock({});
    // Plain globals outlive a test, so they are put back for the next one.
    FunPaused = false;
    Ms2Wnd = 0;
  }
  // The stand-in companion as the program folder's reader.
  void InstallCompanion() {
    // Joined without a separator, so this relies on the folder path ending in one.
    const QString exe = Home.Path() + CompanionExeName;
    ASSERT_TRUE(QFile::copy(RUVELO_TEST_COMPANION, exe));
    // Adds the owner's execute bit to the permissions the copy already has; without it the process
    // could not be started.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
  }
  QString MinuteFile() const { return GetKabukaFileName(QStringLiteral("7203"), chtFun); }

  // Members are built in this order and destroyed in reverse. Host refers to Timers, and Feed to
  // both, so they must stay ahead of it.
  TSettingsGuard Saved;
  TScopedProgramFolder Home;
  TFeedDialogs Dialogs;
  TFeedStatus Status;
  TSimulatedBroker Broker;
  TMainTimers Timers;
  TFeedHost Host{Timers};
  std::unique_ptr<TRssFeed> Feed = std::make_unique<TRssFeed>(Host, Timers);
};

TEST_F(RssFeedTest, OnThisPlatformTheStartFailsAndNothingRuns) {
  TUnavailableBroker none;
  SetBrokerBridge(&none);
  // With the companion in place, the failed start can come from nothing but the bridge, and no
  // download offer joins the messages.
  InstallCompanion();
  // Set to running beforehand, so finding it true afterwards proves that the failed start put it
  // back.
  Host.Stopped = false;
  Feed->RssStart();
  EXPECT_TRUE(Host.Stopped) << "the button shows the feed stopped";
  EXPECT_EQ(Host.Glyph, 88);
  EXPECT_TRUE(Host.ButtonEnabled);
  EXPECT_FALSE(Feed->CompanionRunning());
  EXPECT_FALSE(Status.Connected);
  EXPECT_TRUE(Timers.Enabled());
  EXPECT_EQ(Dialogs.Messages, QStringList{BrokerMissingMsg}) << "says what is missing, not that a start failed";
  // The one-second timer came on with the others and goes off at its tick.
  Feed->tmRSSTimer();
  EXPECT_FALSE(Timers.tmRSS.isActive());
}

// The broker commands stay on the feed's menu; here their tool tip names what
// is missing, and the trading link's start and stop say it, trying nothing.
TEST_F(RssFeedTest, OnThisPlatformTheFeedMenuNamesWhatIsMissing) {
  TUnavailableBroker none;
  SetBrokerBridge(&none);
  MsAutoKyoka = true;
  QWidget parent;
  QMenu* menu = Feed->CreatePopMSCmd(&parent);
  // The menu is never opened here, so the signal is sent by hand. Its handlers run before emit
  // returns, which means the loop below reads the tool tips they leave.
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    const int tag = a->data().toInt();
    if (a->isSeparator()) continue;
    const bool broker = tag == 0 || tag == 10 || tag == 11;
    // Two truth values are compared, so the check works both ways: tags 0, 10 and 11 must carry
    // the message, and an item with another tag must not.
    EXPECT_EQ(a->toolTip() == BrokerMissingMsg, broker) << a->text().toStdString();
    if (broker) {
      EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
      // Tag 0 is checked but not triggered. Tags 10 and 11 are, which makes the two messages
      // expected after the loop.
      if (tag != 0) a->trigger();
    }
  }
  EXPECT_EQ(Dialogs.Messages, (QStringList{BrokerMissingMsg, BrokerMissingMsg}));
  // No log file shows that the two commands stopped at the message.
  EXPECT_FALSE(QFile::exists(RssLogFileName(QStringLiteral("Log.txt"))));
}

TEST_F(RssFeedTest, TheBrokerLinkOffStartsNothing) {
  RakutenKyoka = false;
  Host.FirstShow = true;
  Feed->RssStart();
  EXPECT_TRUE(Host.Stopped);
  EXPECT_EQ(Host.PaneCalls, (QStringList{"hide", "show"})) << "a start inside the first show hides the pane meanwhile";
  // An empty log means the start gave up before it reached the broker, and the missing companion
  // was not mentioned either.
  EXPECT_TRUE(Broker.Log.isEmpty());
  EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(RssFeedTest, AMissingCompanionIsOfferedAndDeclined) {
  Feed->RssStart();
  // Must be an assertion that ends the test, because the next line reads the second message by
  // index.
  ASSERT_EQ(Dialogs.Messages.size(), 2);
  EXPECT_EQ(Dialogs.Messages[1], "「RuveloMs.exe」がありません\r\n\r\n最新版をダウンロードしますか？");
  EXPECT_FALSE(Feed->CompanionRunning());
  EXPECT_TRUE(Host.Stopped);
}

// Follows one companion from start to stop. A pane is refreshed when the update mark is set, the
// file is not locked and the display is not paused; a tick that refreshes also takes the mark
// away.
TEST_F(RssFeedTest, TheCompanionRunsUntilTheStopAndItsRewritesRefreshTheMinutePanes) {
  InstallCompanion();
  // The companion rewrites the minute file from this one.
  TPriceRec bar;
  // The bar is for 10:04, one minute before the fixture's clock.
  bar.Dt = EncodeDate(2026, 12, 14) + EncodeTime(10, 4, 0);
  bar.St = bar.Hi = bar.Lo = bar.Ed = Currency(1500);
  const QString source = Home.Path() + "source.f";
  WritePriceFile(source, {bar}, true);
  // Holds source and target, parted by a bar. The child process takes over the environment when it
  // is started, so this must be set before RssStart; it is cleared right after so that a later
  // companion does not inherit it.
  qputenv("RUVELO_TEST_COMPANION_WRITE", (source + "|" + MinuteFile()).toUtf8());
  // A leftover lock of an earlier run goes at the start.
  ASSERT_TRUE(CreateLockFile(true, "7203", chtFun));

  Feed->RssStart();
  qunsetenv("RUVELO_TEST_COMPANION_WRITE");
  ASSERT_TRUE(Feed->CompanionRunning());
  EXPECT_FALSE(Host.Stopped);
  EXPECT_TRUE(Status.Connected);
  EXPECT_TRUE(Timers.tmRSS.isActive());
  // The companion works in another process, so the test waits for its mark; 20 seconds is the
  // limit, not the usual time.
  ASSERT_TRUE(WaitFor([] { return IsUpdateMark("7203", chtFun); }, 20000));

  TCountingChart pane;
  pane.Code = "7203";
  pane.Style = chtFun;
  pane.Datas.resize(1);
  TCountingChart daily;
  daily.Code = "7203";
  daily.Style = chtDay;
  // Both panes show the same stock, so the style is what separates the one that follows the minute
  // file from the one that does not.
  Host.Visible = {&pane, &daily};
  // The tick is called directly, so the test need not wait a second for the timer.
  Feed->tmRSSTimer();
  EXPECT_EQ(pane.Runs, 1) << "the rewritten file refreshes the minute pane";
  EXPECT_EQ(daily.Runs, 0);
  EXPECT_FALSE(IsUpdateMark("7203", chtFun));
  Feed->tmRSSTimer();
  EXPECT_EQ(pane.Runs, 1) << "once per rewrite";

  // A locked file waits; a paused display skips.
  ASSERT_TRUE(CreateLockFile(true, "7203", chtFun));
  // The mark is set while the lock is held: the tick must leave the pane alone, and Runs stays at
  // 1.
  SetUpdateMark(true, "7203", chtFun);
  Feed->tmRSSTimer();
  EXPECT_EQ(pane.Runs, 1);
  CreateLockFile(false, "7203", chtFun);
  FunPaused = true;
  Feed->tmRSSTimer();
  EXPECT_EQ(pane.Runs, 1);
  // The mark survives the paused tick. That is what lets the first tick after the pause catch up,
  // taking Runs from 1 to 2 without another rewrite.
  EXPECT_TRUE(IsUpdateMark("7203", chtFun));
  FunPaused = false;
  Feed->tmRSSTimer();
  EXPECT_EQ(pane.Runs, 2);
  EXPECT_TRUE(Timers.tmRSS.isActive());

  Feed->RssStop();
  EXPECT_TRUE(Host.Stopped);
  EXPECT_FALSE(Status.Connected);
  EXPECT_FALSE(Feed->CompanionRunning());
}

TEST_F(RssFeedTest, EndingTheCompanionByItsMessage) {
  InstallCompanion();
  Feed->RssStart();
  ASSERT_TRUE(Feed->CompanionRunning());
  // While it runs, the process has no parent in the feed; the stop hands it over as a child, where
  // it can end in its own time.
  EXPECT_EQ(Feed->findChild<QProcess*>(), nullptr) << "held by the feed until the stop";
  Feed->RssStop();
  EXPECT_FALSE(Feed->CompanionRunning());
  // The stopped companion ends by itself on the exit message.
  QPointer<QProcess> companion = Feed->findChild<QProcess*>();
  // The QPointer turns null if the process object is deleted, so the test would fail here and not
  // use a dead pointer.
  ASSERT_FALSE(companion.isNull());
  int exitCode = -1;
  // No event loop runs between the stop's return and this connection, so a finish reported later
  // is still caught. The -1 means not finished yet.
  QObject::connect(companion, &QProcess::finished, [&](int code) { exitCode = code; });
  ASSERT_TRUE(WaitFor([&] { return exitCode != -1; }, 20000));
  EXPECT_EQ(exitCode, 0) << "ended by the exit message, not by a lost socket";
  // A tick without the companion stops the one-second timer.
  Feed->tmRSSTimer();
  EXPECT_FALSE(Timers.tmRSS.isActive());
}

TEST_F(RssFeedTest, EachMinuteBarsMarkGoesToTheWorkbookOnce) {
  // Agreement and workbook file both have to be there before RssStart, since the start is what
  // opens the book.
  MsAutoKyoka = true;
  InstallCompanion();
  ASSERT_TRUE(WriteFileBytes(GetRakutenDir() + MsAutoXL, "book"));
  Feed->RssStart();
  ASSERT_TRUE(Broker.AutoBookOpen());
  TChartA chart;
  chart.Code = "7203";
  chart.IniMode = 30;
  // Mode 30 is emptied first, so the two signals added here are the only ones that can give a
  // mark.
  chart.ItemSets[30].Simulations.Clear();
  chart.ItemSets[30].Simulations.Include(smAv1k);
  chart.ItemSets[30].Simulations.Include(smAv1u);
  chart.Datas.resize(10);
  const TDateTime t0 = EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0);
  for (int i = 0; i < 10; ++i) {
    // Dates count in days, so 1/1440 is one minute: bar 3 is 10:03 with a close of 1503.
    chart.Datas[size_t(i)].Dt = t0 + i / 1440.0;
    chart.Datas[size_t(i)].Ed = Currency(1500 + i);
  }
  Host.Active = &chart;
  const QString markFile = GetRakutenDir() + "UKMark.csv";
  // Plays one tick with lastIdx as the newest bar. The signal goes on the bar before it, while the
  // price in the mark is the newest bar's close: tick(3, smAv1k) flags bar 2 and gives 1503.00.
  // The old file is removed first, so what is returned was written by this tick.
  const auto tick = [&](int lastIdx, TSimItem flag) {
    QFile::remove(markFile);
    chart.LastIdx = lastIdx;
    if (flag != smNone) chart.Datas[size_t(lastIdx - 1)].S().SimFlags[flag] = true;
    SetUpdateMark(true, "7203", chtFun);
    Feed->tmRSSTimer();
    return ReadFileBytes(markFile);
  };
  EXPECT_EQ(tick(3, smAv1k), "7203.T, 2, 1503.00\r\n") << "a buy";
  // The flag on bar 2 is still set from the tick before, so the empty result comes from the bar
  // having been handled already and not from a missing signal.
  EXPECT_EQ(tick(3, smNone), "") << "the same minute bar again";
  // The second field gives the side: 2 for the buy signal, -2 for the sell signal.
  EXPECT_EQ(tick(5, smAv1u), "7203.T, -2, 1505.00\r\n") << "a sell on a new bar";
  EXPECT_EQ(tick(6, smNone), "") << "a new bar without a mark";
  MsAutoKyoka = false;
  // Bar 7 does carry a buy signal and bar 8 is new, so withdrawing the agreement is the one thing
  // that holds the mark back, even with the book open.
  EXPECT_EQ(tick(8, smAv1k), "") << "no agreement, no mark";
  Feed->RssStop();
  EXPECT_FALSE(Broker.ExcelOpen(TExcelKind::Auto));
}

TEST_F(RssFeedTest, TheAutomaticTimerStopsItselfOnSundayAndDuringJobs) {
  // The timers are switched on before each call, so an inactive one afterwards was stopped by the
  // tick itself.
  Timers.EnableTimers(true);
  Host.Job = 4;
  Feed->tmRssAutoTimer();
  EXPECT_FALSE(Timers.tmRssAuto.isActive());
  Host.Job = 0;
  // 2026-12-20 is the Sunday after the fixture's Monday, at the same time of day, so the weekday
  // alone makes the difference.
  SetMarketClock([] { return QDateTime(QDate(2026, 12, 20), QTime(10, 5), QTimeZone(9 * 3600)); });
  Timers.EnableTimers(true);
  Feed->tmRssAutoTimer();
  EXPECT_FALSE(Timers.tmRssAuto.isActive());
  EXPECT_TRUE(Broker.Log.isEmpty());
  // A weekday inside the start window: the feed starts.
  SetMarketClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 5), QTimeZone(9 * 3600)); });
  Timers.EnableTimers(true);
  Feed->tmRssAutoTimer();
  EXPECT_TRUE(Timers.tmRssAuto.isActive());
  // No companion is installed in this test, so the broker's log is where the attempt shows.
  EXPECT_TRUE(Broker.Log.join(',').contains("start"));
  EXPECT_EQ(TRssFeed::RssSessionKind(), 1);
  // The stock row stays in place, so one futures row beside it is enough to change the kind from 1
  // to 4.
  RssReals[1] = {QStringLiteral("5040469"), QStringLiteral("N225.FUT01.OS"), true};
  EXPECT_EQ(TRssFeed::RssSessionKind(), 4) << "a futures row gives the futures sessions";
  // The switch outranks the rows: both are still there, yet the kind is 0.
  RakutenKyoka = false;
  EXPECT_EQ(TRssFeed::RssSessionKind(), 0);
}

}  // namespace
