// The job worker base: many workers (a QThread each) on one job, some
// throwing, some stopped before they start, cancelled midway. Each counts in
// and out exactly once and the counter never goes below 0.

#include "datastore/services/JobThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/Exception.h"

namespace {

// The main window's side: only ever touched on the main thread.
struct TCountingMain : TMainWindowLink {
  int Count = 0;
  int Lowest = 0;
  int Ins = 0;
  int Outs = 0;
  int Steps = 0;
  int CancelAtStep = 0;
  bool OffMainThread = false;
  void Check() { OffMainThread |= QThread::currentThread() != qApp->thread(); }
  int RunningWorkers() const override { return Count; }
  void IncJobCount() override {
    Check();
    ++Count;
    ++Ins;
  }
  void DecJobCount() override {
    Check();
    Lowest = std::min(Lowest, --Count);
    ++Outs;
  }
  void JobStepIt() override {
    Check();
    if (++Steps == CancelAtStep) CancelJob();
  }
};

enum class TEnd { Runs, Throws, DeletedUnstarted, TerminatedBeforeStart };

class TCodeWorker : public TJobThread {
 public:
  TCodeWorker(const TJobSettingsPtr& settings, TEnd end) : TJobThread(settings), End(end) {}
  int Done = 0;  // read after WaitFor

 protected:
  void Work() override {
    for (int code = 0; code < 40 && !StopRequested(); ++code) {
      ++Done;
      StepIt();
      if (End == TEnd::Throws && code == 3) throw Exception(QStringLiteral("読込失敗"));
    }
  }

 private:
  TEnd End;
};

class JobThreadTest : public ::testing::Test {
 protected:
  TCountingMain Main;
  void SetUp() override {
    JobCancelled = false;
    SetMainWindowLink(&Main);
  }
  void TearDown() override {
    SetMainWindowLink(nullptr);
    JobCancelled = false;
  }
};

}  // namespace

TEST_F(JobThreadTest, EveryWorkerCountsInAndOutOnceWhateverEndsIt) {
  const TJobSettingsPtr settings = TJobSettings::Take();
  Main.CancelAtStep = 60;
  std::vector<std::unique_ptr<TCodeWorker>> workers;
  for (int i = 0; i < 24; ++i) {
    const TEnd end = static_cast<TEnd>(i % 4);
    auto w = std::make_unique<TCodeWorker>(settings, end);
    EXPECT_EQ(Main.Count, static_cast<int>(workers.size()) + 1) << "counted in at creation";
    if (end == TEnd::DeletedUnstarted) continue;  // counted out by its deletion
    if (end == TEnd::TerminatedBeforeStart) w->Terminate();
    w->Start();
    workers.push_back(std::move(w));
  }
  EXPECT_FALSE(Main.WaitJobs());  // cancelled midway
  EXPECT_EQ(Main.Count, 0);
  EXPECT_EQ(Main.Lowest, 0);
  EXPECT_EQ(Main.Ins, 24);
  EXPECT_EQ(Main.Outs, 24);
  EXPECT_FALSE(Main.OffMainThread);
  int done = 0;
  for (auto& w : workers) {
    w->WaitFor();
    EXPECT_TRUE(w->CountedOut());
    done += w->Done;
  }
  // The cancel stopped the work: far fewer codes than 12 running workers x 40.
  EXPECT_LT(done, 12 * 40);
  workers.clear();
  QCoreApplication::processEvents();
  EXPECT_EQ(Main.Outs, 24);
}

TEST_F(JobThreadTest, WithoutAMainWindowTheStandInStillCounts) {
  SetMainWindowLink(nullptr);
  {
    TCodeWorker w(TJobSettings::Take(), TEnd::Throws);
    EXPECT_EQ(MainWindowLink().RunningWorkers(), 1);
    w.Start();
    EXPECT_TRUE(MainWindowLink().WaitJobs());
    w.WaitFor();
    EXPECT_EQ(w.Done, 4);  // the exception ended it after its fourth code
  }
  EXPECT_EQ(MainWindowLink().RunningWorkers(), 0);
  MainWindowLink().DecJobCount();
  EXPECT_EQ(MainWindowLink().RunningWorkers(), 0);
}
