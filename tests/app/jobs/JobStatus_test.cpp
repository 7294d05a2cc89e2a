// The job status without a window: a recording view and a hand-set clock.

#include "app/jobs/JobStatus.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <map>
#include <optional>

#include "common/SettingsGuard.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

// Keeps the last value of each display item and lists the busy messages and chart calls in order,
// so a test can check both the final display and what was called on the way.
struct TRecordingView : TJobStatusView {
  QString Status;
  std::map<int, QString> Panels;
  int Max = -1, Position = -1;
  bool ProgressShown = false;
  // Stays true once the bar was shown, so a bar that appears briefly and is hidden again is still
  // noticed.
  bool EverShownProgress = false;
  TCancelLook Look;
  bool CancelShown = false;
  bool ButtonsEnabled = true;
  QStringList Busy;
  QString Code;
  QStringList Calls;
  void SetStatusText(const QString& text) override { Status = text; }
  void SetPanelText(int panel, const QString& text) override { Panels[panel] = text; }
  void ShowProgress(int max, int position, bool visible) override {
    Max = max;
    Position = position;
    ProgressShown = visible;
    EverShownProgress |= visible;
  }
  void SetCancelButton(const TCancelLook& look, bool visible) override {
    Look = look;
    CancelShown = visible;
  }
  void EnableJobButtons(bool enabled) override { ButtonsEnabled = enabled; }
  void ShowBusyMessage(const QString& text) override { Busy << text; }
  // Answers with what the test put into Code, which stands for the stock on the chart.
  QString ChartCode() const override { return Code; }
  void RedisplayChart() override { Calls << "RedisplayChart"; }
  void CheckNoAutoUpdate() override { Calls << "CheckNoAutoUpdate"; }
  void RedisplayThumbnail(const QString& code) override { Calls << "Thumbnail " + code; }
  void ReloadMinutePanes(const QString& code) override { Calls << "MinutePanes " + code; }
};

struct TRecordingDownload : TDownloadLink {
  int Cancels = 0;
  void CancelReadDialog() override { ++Cancels; }
};

struct TRecordingScreening : TScreeningLink {
  int Cancels = 0;
  void CancelScreening() override { ++Cancels; }
};

// The members are built in this order and destroyed in reverse. Status comes last because it works
// on View and reads NowMs through its clock, so both must outlive it.
class JobStatusTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  TRecordingView View;
  // The clock moves only when a test changes this, which makes the estimates exact.
  qint64 NowMs = 1000000;
  TJobStatus Status{View, [this] { return NowMs; }};

  void SetUp() override {
    JobCancelled = false;
    // At 0 there is no read time to show, so JobEnd leaves panel 6 alone unless a test sets one.
    LastWebDt = 0;
  }
  void TearDown() override { JobCancelled = false; }
};

const QString kEstimate = QStringLiteral("推定 残時間 ");

}  // namespace

// The expected times are elapsed * (max - position) / position, raised by a fifth. 50 of 1000
// after 50 seconds leaves 950 seconds, times 1.2 is 1140, or 0:19:00.
TEST(JobStatusTime, RemainingTimeOfAPosition) {
  struct {
    const char* Name;
    // An estimate needs 5 % of the range or a position past 50. 49 of 1000 meets neither and gives
    // dashes; 51 of 2000 is only 2.55 % but is past 50.
    int Position, Max;
    qint64 ElapsedMs;
    // Hours wrap at a day: 60 of 120 after 25 hours gives 30 hours, shown as 6:00:00. The rounding
    // case comes to exactly 4.5 seconds and goes to the even 4.
    const char* Expected;
  } const cases[] = {
      {"right after the start", 2, 101, 0, "-:--:--"},
      {"22 of 101 after a minute", 22, 101, 60000, "0:04:19"},
      {"just below 5 percent", 49, 1000, 49000, "-:--:--"},
      {"at 5 percent", 50, 1000, 50000, "0:19:00"},
      {"past position 50 below 5 percent", 51, 2000, 51000, "0:38:59"},
      {"no range", 1, 0, 5000, "-:--:--"},
      {"a half second rounds to even", 51, 102, 3750, "0:00:04"},
      {"done", 101, 101, 60000, "0:00:00"},
      {"past a day shows the time of day", 60, 120, 90000000, "6:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TJobStatus::RemainingText(c.Position, c.Max, c.ElapsedMs), QString::fromUtf8(c.Expected)) << c.Name;
}

TEST_F(JobStatusTest, AStartedJobShowsItselfAndEstimatesAsItSteps) {
  // Set beforehand to show that a start clears a cancel left over from an earlier job.
  JobCancelled = true;
  ASSERT_TRUE(Status.JobStart(4, 100, true));
  EXPECT_FALSE(JobCancelled);
  EXPECT_EQ(View.Status, "*** 株価読込中です ***");
  EXPECT_TRUE(View.ProgressShown);
  // The range is the count of 100 plus 1.
  EXPECT_EQ(View.Max, 101);
  EXPECT_EQ(View.Position, 2);  // the start shows its first step at once
  EXPECT_EQ(View.Panels[5], kEstimate + "-:--:--");
  NowMs += 60000;
  for (int i = 0; i < 20; ++i) Status.JobStepIt();
  EXPECT_EQ(View.Position, 22);
  // 79 of 101 steps remain after 22 in 60 seconds: 60 * 79 / 22 * 1.2 is 258.5 seconds, shown as
  // 0:04:19.
  EXPECT_EQ(View.Panels[5], kEstimate + "0:04:19");
}

TEST_F(JobStatusTest, AJobOfOneCodeShowsNoBarButTheText) {
  ASSERT_TRUE(Status.JobStart(5, 1, true));
  EXPECT_FALSE(View.EverShownProgress);
  EXPECT_EQ(View.Panels[5], kEstimate + "-:--:--");
  EXPECT_TRUE(View.CancelShown);
}

TEST_F(JobStatusTest, AQuietStartShowsItsDisplayOnceWithTheFirstWorker) {
  // The false starts the job without touching the display, which ShowJobStarted makes up for
  // later.
  ASSERT_TRUE(Status.JobStart(3, 10, false));
  EXPECT_TRUE(View.Status.isEmpty());
  EXPECT_FALSE(View.CancelShown);
  Status.ShowJobStarted(10);
  EXPECT_EQ(View.Status, "*** リアル株価読込中です ***");
  // Emptied so that a second write of the same text would be noticed.
  View.Status.clear();
  Status.ShowJobStarted(10);
  EXPECT_TRUE(View.Status.isEmpty());
}

TEST_F(JobStatusTest, OneJobAtATime) {
  struct {
    const char* Name;
    // Run inside the loop, so each case brings about its state only when its turn comes.
    std::function<void()> Setup;
    bool HoldGate;
    const char* JobName;
    bool Busy;
  } const cases[] = {
      {"idle", [] {}, false, "終了", false},
      {"a kind is set but no worker yet", [this] { Status.JobStart(5, 10, false); }, false, "株価読込", true},
      {"workers run", [this] { Status.IncJobCount(); }, false, "スクリーニング", true},
      {"a start routine holds the gate", [] {}, true, "終了", true},
  };
  for (const auto& c : cases) {
    View.Busy.clear();
    c.Setup();
    // Held in an optional so that only the cases that ask for it take the gate, and it can be
    // released before the cleanup.
    std::optional<TJobGate> gate;
    if (c.HoldGate) gate.emplace();
    // The state is asked twice: with false the answer comes silently, with true a busy answer also
    // brings exactly one message. An idle answer brings none either way.
    EXPECT_EQ(Status.JobBusy(QString::fromUtf8(c.JobName), false), c.Busy) << c.Name;
    EXPECT_TRUE(View.Busy.isEmpty()) << c.Name;
    EXPECT_EQ(Status.JobBusy(QString::fromUtf8(c.JobName), true), c.Busy) << c.Name;
    if (c.Busy) {
      ASSERT_EQ(View.Busy.size(), 1) << c.Name;
      EXPECT_EQ(View.Busy[0],
                QStringLiteral("作業中です「%1」出来ません\r\n\r\n株価読込中・スクリーニング実行中など･･･")
                    .arg(QString::fromUtf8(c.JobName)))
          << c.Name;
    } else {
      EXPECT_TRUE(View.Busy.isEmpty()) << c.Name;
    }
    // Releases the gate, counts out the workers and ends the job, so that nothing here makes the
    // next case busy.
    gate.reset();
    while (Status.JobCount() > 0) Status.DecJobCount();
    Status.JobEnd();
  }
}

TEST_F(JobStatusTest, ASecondStartCannotResetARunningJob) {
  ASSERT_TRUE(Status.JobStart(5, 10, true));
  // With a worker counted in, the next JobStart is refused and must leave the kind, the counter
  // and the cancel flag as they are.
  Status.IncJobCount();
  JobCancelled = true;
  EXPECT_FALSE(Status.JobStart(4, 3, true));
  EXPECT_EQ(Status.JobKind(), 5);
  EXPECT_EQ(Status.JobCount(), 1);
  EXPECT_TRUE(JobCancelled);
  // A surplus count-out leaves the counter at 0.
  Status.DecJobCount();
  Status.DecJobCount();
  EXPECT_EQ(Status.JobCount(), 0);
  // Counting in again gives 1, which shows that the surplus count-out was not kept as a debt of
  // -1.
  Status.IncJobCount();
  EXPECT_EQ(Status.JobCount(), 1);
}

TEST_F(JobStatusTest, WaitJobsRunsTheEventsAndAnswersTheCancel) {
  Status.JobStart(4, 10, true);
  Status.IncJobCount();
  Status.IncJobCount();
  // These timers fire only while events are processed, so the counter can reach 0 only if WaitJobs
  // runs the event loop itself.
  QTimer::singleShot(0, [this] { Status.DecJobCount(); });
  QTimer::singleShot(5, [this] {
    Status.btnThCancelClick();
    Status.DecJobCount();
  });
  // False reports that the job was cancelled, even though its workers have ended.
  EXPECT_FALSE(Status.WaitJobs());
  EXPECT_EQ(Status.JobCount(), 0);
  JobCancelled = false;
  // With no workers left and the flag cleared there is nothing to wait for, and the answer is
  // true.
  EXPECT_TRUE(Status.WaitJobs());
}

TEST_F(JobStatusTest, CancelReachesTheFormOfTheJob) {
  TRecordingDownload download;
  TRecordingScreening screening;
  // The links are global pointers to objects on this test's stack, so they are taken back at the
  // end, before the objects go.
  SetDownloadLink(&download);
  SetScreeningLink(&screening);
  struct {
    const char* Name;
    int Kind;
    int ReadCancels, ScreeningCancels;
  } const cases[] = {
      {"a price read presses the read dialog's cancel", 4, 1, 0},
      {"a screening runs the screening form's cancel", 5, 0, 1},
      {"a real-time read only sets the flag", 3, 0, 0},
      {"the optimiser only sets the flag", 10, 0, 0},
  };
  for (const auto& c : cases) {
    download.Cancels = screening.Cancels = 0;
    View.Calls.clear();
    // The start also clears the cancel flag of the previous case, so the flag checked below comes
    // from this click.
    Status.JobStart(c.Kind, 10, true);
    Status.btnThCancelClick();
    EXPECT_TRUE(JobCancelled) << c.Name;
    EXPECT_EQ(download.Cancels, c.ReadCancels) << c.Name;
    EXPECT_EQ(screening.Cancels, c.ScreeningCancels) << c.Name;
    EXPECT_EQ(View.Look.Caption, "中断処理中") << c.Name;
    EXPECT_EQ(View.Calls, QStringList{"CheckNoAutoUpdate"}) << c.Name;
    Status.JobEnd();
  }
  SetDownloadLink(nullptr);
  SetScreeningLink(nullptr);
}

TEST_F(JobStatusTest, TheThreeLooksOfTheCancelButton) {
  Status.JobStart(10, 10, true);
  const QColor theme = TJobStatus::CancelButtonColor(chtDay);
  // Each channel is lowered by 32, giving 208, 223, 208.
  EXPECT_EQ(theme, QColor(0xF0 - 32, 0xFF - 32, 0xF0 - 32));  // the day style's background, darkened
  EXPECT_EQ(View.Look,
            (TCancelLook{"最適ﾊﾟﾗﾒｰﾀ (中断)", theme, QColor(0, 0, 128), "[キャンセル]クリックで中断します"}));
  EXPECT_TRUE(View.CancelShown);
  EXPECT_FALSE(View.ButtonsEnabled);
  // Replaces the look of the running job's button; the button stays shown until JobEnd hides it.
  Status.ShowReadLimitWait();
  EXPECT_EQ(View.Look, (TCancelLook{"読込制限・解除待ち", QColor(255, 255, 0), QColor(255, 0, 0),
                                    "解除待ちです...[クリック]で中断します"}));
  Status.ShowCancelling();
  EXPECT_EQ(View.Look, (TCancelLook{"中断処理中", QColor(255, 0, 0), QColor(255, 255, 0), "中断処理中です"}));
  EXPECT_TRUE(View.CancelShown);
  Status.JobEnd();
  EXPECT_FALSE(View.CancelShown);
  EXPECT_TRUE(View.ButtonsEnabled);
}

TEST_F(JobStatusTest, JobEndClearsTheDisplayAndShowsTheReadTimes) {
  View.Code = "7203";
  Status.JobStart(5, 10, true);
  // The same code as the chart shows, and JobEnd answers with a single RedisplayChart.
  Status.SetRedspCd("7203");
  Status.SetCdReadTime(EncodeDateTime(2024, 3, 6, 9, 5, 7));
  LastWebDt = EncodeDateTime(2025, 11, 20, 18, 30, 0);
  Status.JobEnd();
  EXPECT_EQ(Status.JobKind(), 0);
  EXPECT_TRUE(View.Status.isEmpty());
  EXPECT_FALSE(View.ProgressShown);
  // Month and day are written without leading zeros and the year with two digits, while the time
  // is padded.
  EXPECT_EQ(View.Panels[5], "銘柄読込 24/3/6 09:05:07");
  EXPECT_EQ(View.Panels[6], "全銘柄読込 25/11/20 18:30:00");
  EXPECT_EQ(View.Calls, QStringList{"RedisplayChart"});

  // Without a kind only the kind is reset and the read times shown; a zero
  // time leaves its panel as it was.
  View.Panels.clear();
  View.Status = "他の表示";
  LastWebDt = 0;
  Status.JobEnd();
  EXPECT_EQ(View.Status, "他の表示");
  EXPECT_EQ(View.Panels[5], "銘柄読込 24/3/6 09:05:07");
  // Counted instead of read with [], which would insert an empty entry and hide whether the panel
  // was written.
  EXPECT_EQ(View.Panels.count(6), 0u);
}

// Each finished code reloads its thumbnail. The minute panes follow only for 998407, the code the
// chart shows, and after the thumbnail.
TEST_F(JobStatusTest, NewMinuteBarsReloadTheirThumbnailAndTheChartShowingThem) {
  View.Code = "998407";
  Status.AfterGetFun("998407");
  Status.AfterGetFun("1301");
  EXPECT_EQ(View.Calls, (QStringList{"Thumbnail 998407", "MinutePanes 998407", "Thumbnail 1301"}));
}
