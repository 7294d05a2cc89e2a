// The read workers (a QThread each) against quote sites on the loopback
// server, reporting to a recording main window and read dialog: the order of
// their reports, counting in and out exactly once, the cancel of a refused
// quote, the pool limit, and nothing shown off the main thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <mutex>

#include "FakeSites.h"
#include "components/Windows.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/APIFunThread.h"
#include "download/ReadWorkerLink.h"
#include "download/RealThread.h"
#include "download/WebProgress.h"
#include "download/WebThread.h"

namespace {

// qApp lives in the thread that created it, so this needs an existing application object.
bool OnMain() { return QThread::currentThread() == qApp->thread(); }

// What reaches the main window and the read dialog, in the order it
// arrives; every call is checked to run on the main thread.
struct TRecorder {
  // The main window and the dialog both append here, which makes the order between them testable.
  QStringList Calls;
  // Texts are kept apart from Calls, so that their number and timing do not disturb the exact
  // comparisons of the call order.
  QStringList Status;
  // MaxCount is the highest number of workers counted in at the same time; the tests of the thread
  // limit rely on it.
  int Count = 0, MaxCount = 0;
  // Once set it stays set, so a single call from a worker thread is still seen at the end.
  bool OffMain = false;
  void Add(const QString& call) {
    OffMain |= !OnMain();
    Calls << call;
  }
};

struct TRecordingMain : TMainWindowLink {
  TRecorder& R;
  // The codes that a started list read receives, whatever number is passed to CdNams.
  QList<TCdNam> List;
  explicit TRecordingMain(TRecorder& r) : R(r) {}
  int RunningWorkers() const override { return R.Count; }
  void IncJobCount() override {
    R.Add(QStringLiteral("in"));
    R.MaxCount = std::max(R.MaxCount, ++R.Count);
  }
  void DecJobCount() override {
    R.Add(QStringLiteral("out"));
    --R.Count;
  }
  void JobStepIt() override { R.Add(QStringLiteral("step")); }
  void AfterGetKB(const TGetKB& kb) override { R.Add(QStringLiteral("kb:%1:%2").arg(kb.Cd).arg(kb.Ret)); }
  void AfterGetFun(const QString& code) override { R.Add(QStringLiteral("fun:") + code); }
  void CancelJob() override {
    R.Add(QStringLiteral("cancel"));
    // The base class still has to carry out the cancel; the record is only an addition.
    TMainWindowLink::CancelJob();
  }
  void SetStatusText(const QString& text) override {
    R.OffMain |= !OnMain();
    // The prefix separates status bar texts from the dialog's lines in the same list.
    R.Status << QStringLiteral("bar:") + text;
  }
  TCdNams CdNams(int) override { return TCdNams(List.begin(), List.end()); }
};

struct TRecordingDialog : TWebProgress {
  TRecorder& R;
  int Max = 0;
  explicit TRecordingDialog(TRecorder& r) : R(r) { Shown = true; }
  void StepText(const QString& text) override {
    R.OffMain |= !OnMain();
    R.Status << text;
  }
  void ProgressSetup(int max) override {
    R.OffMain |= !OnMain();
    Max = max;
  }
  void StepIt(const TGetKB& kb) override { R.Add(QStringLiteral("row:") + kb.Cd); }
};

// The program's starters, with the end of each worker they start counted.
struct TCountingLink : TReadWorkerLink {
  int& Ended;
  explicit TCountingLink(int& ended) : Ended(ended) {}
  void Launch(TJobThread* worker) override {
    // Set before the worker is passed on, since one that ended quickly would otherwise go
    // uncounted. The worker keeps a pointer to this link, so the link has to outlive it.
    worker->OnTerminate = [this](TThread&) { ++Ended; };
    TReadWorkerLink::Launch(worker);
  }
};

class ReadWorkersTest : public FakeSiteTest {
 protected:
  void SetUp() override {
    FakeSiteTest::SetUp();
    // The workers read their job's copy of the settings, taken from these.
    ::JPSiteUrl = Dm->Options.JPSiteUrl;
    ::USSiteUrl = Dm->Options.USSiteUrl;
    ::HKSiteUrl = Dm->Options.HKSiteUrl;
    ::ChartApiUrl = Dm->Options.ChartApiUrl;
    ::JPFrom = 4;
    ::AllWebYear = 1;
    ::FunStDay = Dm->Options.FunStDay;
    ::FunEdDay = Dm->Options.FunEdDay;
    SetMainWindowLink(&Main);
    SetDownloadLink(&Link);
    // The number of widgets before any worker runs; WaitEnded compares with it to show that no
    // window was opened.
    Widgets = QApplication::allWidgets().size();
  }
  void TearDown() override {
    SetDownloadLink(nullptr);
    SetMainWindowLink(nullptr);
    // The dialog is a local object of the test that sets it, so its pointer must not survive into
    // the next one.
    SetWebProgress(nullptr);
    FakeSiteTest::TearDown();
  }

  // Starts a worker that deletes itself, counting its end.
  template <class T>
  void Launch(T* worker) {
    worker->OnTerminate = [this](TThread&) { ++Ended; };
    worker->Start();
  }
  // Waits until the workers counted out and Expected of them are gone.
  void WaitEnded(int expected) {
    // Counting out happens before a worker is gone, so this wait alone is not enough; the loop
    // after it waits for the ends themselves.
    Main.WaitJobs();
    for (int i = 0; i < 3000 && Ended < expected; ++i) WaitProcessing(10);
    // One more pass over the events lets a late report arrive, so that the checks below and in the
    // tests would notice it.
    QCoreApplication::processEvents();
    EXPECT_EQ(Ended, expected);
    EXPECT_EQ(R.Count, 0);
    EXPECT_FALSE(R.OffMain);
    EXPECT_EQ(QApplication::allWidgets().size(), Widgets) << "no window was made";
  }
  // Matches any part of a record. "in" and "out" work as filters because no other record contains
  // them; a new kind of record should keep it so.
  QStringList CallsWith(const QString& part) const { return R.Calls.filter(part); }

  // The order matters: Main holds a reference to R and Link one to Ended, so each target is
  // declared first and destroyed later.
  TRecorder R;
  TRecordingMain Main{R};
  int Ended = 0;
  TCountingLink Link{Ended};
  qsizetype Widgets = 0;
};

// The whole list is compared, so an extra or repeated report fails as well as a wrong order. The
// result in the middle is the number of bars, here all served weekdays, since the code has no file
// yet.
TEST_F(ReadWorkersTest, WebThreadReportsInOrderAndCountsOutOnce) {
  TRecordingDialog dialog(R);
  SetWebProgress(&dialog);
  ChartBars("7203.T", Weekdays(Day(2024, 1, 4), Wed));
  Launch(new TWebThread(TJobSettings::Take(), QStringLiteral("7203"), 0, false, false, false));
  WaitEnded(1);
  const int bars = static_cast<int>(Weekdays(Day(2024, 1, 4), Wed).size());
  EXPECT_EQ(R.Calls, (QStringList{"in", QStringLiteral("kb:7203:%1").arg(bars), "step", "row:7203", "out"}));
  // The dialog's lines and the status bar came through the main thread.
  EXPECT_TRUE(R.Status.contains(QStringLiteral("週足・月足作成中")));
  EXPECT_TRUE(R.Status.contains(QStringLiteral("bar:・・・「」を読込中・・・")));
  // The last text is empty: the worker clears the status bar when it is done.
  EXPECT_EQ(R.Status.last(), QStringLiteral("bar:"));
  EXPECT_GT(dialog.Max, 6);
  EXPECT_TRUE(QFile::exists(PricePath(QStringLiteral("7203"), QStringLiteral("w"))));
}

// A worker is counted in even if it never runs, so it must also count itself out, and just once.
// This is tried in two ways: deleted without a start, and terminated before its start. The minute
// worker also asks for its first refresh in both.
TEST_F(ReadWorkersTest, WorkersStoppedBeforeTheyRanCountOutOnce) {
  const auto settings = TJobSettings::Take();
  const struct {
    const char* Name;
    std::function<TJobThread*()> Make;
    QStringList Expected;
  } cases[] = {
      {"price read",
       [&] { return new TWebThread(settings, QStringLiteral("7203"), 0, false, true, false); },
       {"in", "out"}},
      {"current quote", [&] { return new TRealThread(settings, 3, QStringLiteral("7203")); }, {"in", "out"}},
      {"minute bars", [&] { return new TAPIFunThread(settings, QStringLiteral("7203")); }, {"in", "fun:7203", "out"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    R.Calls.clear();
    delete c.Make();  // never started
    EXPECT_EQ(R.Calls, c.Expected);
    // Records and ends are reset between the two ways, because each is compared with the same
    // expected list.
    R.Calls.clear();
    Ended = 0;
    TJobThread* w = c.Make();
    w->Terminate();
    Launch(w);
    WaitEnded(1);
    EXPECT_EQ(R.Calls, c.Expected);
  }
  EXPECT_TRUE(Targets().isEmpty()) << "nothing was read";
}

// Two price workers share one copy of the settings and write different codes. A peak of 2 proves
// that both were counted in before either was done.
TEST_F(ReadWorkersTest, TwoPriceWorkersReadSideBySide) {
  ChartBars("7203.T", Weekdays(Day(2024, 1, 4), Wed));
  ChartBars("6758.T", Weekdays(Day(2024, 2, 1), Wed));
  const auto settings = TJobSettings::Take();
  Launch(new TWebThread(settings, QStringLiteral("7203"), 0, false, true, false));
  Launch(new TWebThread(settings, QStringLiteral("6758"), 0, false, true, false));
  WaitEnded(2);
  EXPECT_EQ(R.MaxCount, 2);
  EXPECT_EQ(CallsWith("in").size(), 2);
  EXPECT_EQ(CallsWith("out").size(), 2);
  for (const char* code : {"7203", "6758"}) {
    const QString c = QString::fromLatin1(code);
    EXPECT_TRUE(QFile::exists(PricePath(c, QStringLiteral("m")))) << code;
    const auto kb = CallsWith(QStringLiteral("kb:") + c);
    ASSERT_EQ(kb.size(), 1) << code;
    // The record ends with the result, so this rules out a read that brought no bars.
    EXPECT_FALSE(kb.first().endsWith(":0")) << code;
  }
  // A list of codes writes no progress: the status bar is only cleared.
  EXPECT_EQ(R.Status, QStringList(R.Status.size(), QStringLiteral("bar:")));
}

// The three codes come from Main.List. A peak of 1 means that each worker counted out before the
// next was counted in.
TEST_F(ReadWorkersTest, OneWorkerAtATimeWithThreadCntOne) {
  ::ThreadCnt = 1;
  Main.List = {{QStringLiteral("7203"), {}}, {QStringLiteral("6758"), {}}, {QStringLiteral("9984"), {}}};
  EXPECT_TRUE(StartFunRead(1, {}, false, false));
  // These workers are started through the download link, so TCountingLink counts their ends, not
  // the fixture's Launch.
  WaitEnded(3);
  EXPECT_EQ(R.MaxCount, 1);
  EXPECT_EQ(CallsWith("in").size(), 3);
  EXPECT_EQ(CallsWith("out").size(), 3);
  EXPECT_EQ(CallsWith("kb:").size(), 3);
  EXPECT_EQ(TargetsWith("/jp/quote/").size(), 3);
}

// With two threads and three codes, the first worker is refused, the second is caught in the
// middle of its read, and the third must never start.
TEST_F(ReadWorkersTest, RefusedQuoteCancelsTheJobForEveryWorker) {
  ::ThreadCnt = 2;
  Main.List = {{QStringLiteral("7203"), {}}, {QStringLiteral("6758"), {}}, {QStringLiteral("9984"), {}}};
  Answer("7203", "<html>Too Many Requests</html>");  // the quote is refused
  // The second worker is still reading when the first one's refusal comes.
  OnRequest("/jp/quote/6758", [] {
    // Holds back the answer for 6758 until the cancel is set, at most 500 rounds of 10 ms. Without
    // it the second worker could finish early and make room for 9984.
    for (int i = 0; i < 500 && !JobCancelled; ++i) QThread::msleep(10);
  });
  EXPECT_FALSE(StartFunRead(1, {}, false, false));
  // Also the worker that was reading during the cancel has to end and count out.
  WaitEnded(2);
  EXPECT_TRUE(JobCancelled.load());
  EXPECT_FALSE(CallsWith("cancel").isEmpty());
  EXPECT_TRUE(CallsWith("kb:7203").isEmpty()) << "a refused quote is not written back";
  EXPECT_TRUE(TargetsWith("9984").isEmpty()) << "no worker starts after the cancel";
  EXPECT_EQ(CallsWith("in").size(), 2);
  EXPECT_EQ(CallsWith("out").size(), 2);
  EXPECT_FALSE(R.OffMain);
}

// Each minute worker refreshes once at its start. Only 7203 gets a bar, so it alone refreshes a
// second time; 6758 has no page and stays at one.
TEST_F(ReadWorkersTest, MinuteWorkerRefreshesAtStartAndOnlyWhenBarsArrived) {
  const QByteArray stamp = QByteArray::number(DayUnix(Wed) + 60);  // 09:01 in Japan
  Page("/chart/v7/finance/chart/7203.T",
       "{\"chart\":{\"result\":[{\"meta\":{},\"timestamp\":[" + stamp +
           "],\"indicators\":{\"quote\":[{\"open\":[100],\"high\":[101],\"low\":[99],\"close\":[100],"
           "\"volume\":[1000]}]}}]}}");
  const auto settings = TJobSettings::Take();
  Launch(new TAPIFunThread(settings, QStringLiteral("7203")));
  Launch(new TAPIFunThread(settings, QStringLiteral("6758")));  // no bars
  WaitEnded(2);
  EXPECT_EQ(CallsWith("fun:7203"), (QStringList{"fun:7203", "fun:7203"}));
  EXPECT_EQ(CallsWith("fun:6758"), QStringList{"fun:6758"});
  EXPECT_EQ(CallsWith("out").size(), 2);
}

// The market number picks the site: 8 the US pages, 13 Hong Kong, 1 Japan. A probe of one site
// that is answered normally leaves the flags set.
TEST_F(ReadWorkersTest, ProbePagesOfTheThreeSites) {
  Answer("8301", "<html>Too Many Requests</html>");
  DownloadLink().ReadProbePage(8, QStringLiteral("KO"));
  DownloadLink().ReadProbePage(13, QStringLiteral("0386.HK"));
  EXPECT_TRUE(SiteOkUS.load());
  EXPECT_TRUE(SiteOkJP.load());
  DownloadLink().ReadProbePage(1, QStringLiteral("8301"));
  EXPECT_FALSE(SiteOkJP.load()) << "the limited site's flag is cleared";
  // The US and Hong Kong pages end in a slash, the Japanese one does not.
  EXPECT_EQ(Targets(), (QList<QByteArray>{"/us/quote/KO/", "/hk/quote/0386.HK/", "/jp/quote/8301"}));
}

}  // namespace
