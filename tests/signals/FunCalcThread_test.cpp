// The minute scan's worker: which signals and variants it tries, the signal
// loop on a loaded minute chart (a step per signal, no line without 48
// sessions), and counting in and out of the job status exactly once, also
// when stopped or when its code has no bars.

#include "signals/FunCalcThread.h"

#include <gtest/gtest.h>

#include "chart/ChartFixture.h"
#include "chart/ChartServices.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "signals/SimCalc.h"
#include "signals/optimiser/SignalScans.h"

namespace {

// Checks the minute scan's worker on two levels: the choice of signals and variants from settings
// alone, then loading, loop and thread on bars written by the fixture. The counter class below
// registers itself as the main window link while it lives. It passes the counts in and out on to
// the base, so that RunningWorkers() stays meaningful, and tallies them for the tests. The fixture
// owns one counter, so the link is in place before SetUp and outlasts TearDown.
class TJobCounter : public TMainWindowLink {
 public:
  TJobCounter() { SetMainWindowLink(this); }
  ~TJobCounter() override { SetMainWindowLink(nullptr); }
  void IncJobCount() override {
    TMainWindowLink::IncJobCount();
    ++Ins;
  }
  void DecJobCount() override {
    TMainWindowLink::DecJobCount();
    ++Outs;
  }
  void JobStepIt() override { ++Steps; }
  int Ins = 0, Outs = 0, Steps = 0;
};

TEST(FunCalcThread, TheSignalsAndVariantsAWorkerTries) {
  struct TCase {
    const char* Name;
    int CalcIdx, JoIndex;
    TSimItem Sim;
    bool Tried;
  };
  // With JoIndex 1 the value 4 accepts a signal from either list, 5 needs the trend list and 6 the
  // contrarian one: smRr1k passes at 4 and fails at 5, smFo1k passes at 5 and fails at 6.
  const TCase cases[] = {
      {"all: any signal", 4, 0, smRc1k, true},
      {"all: the skip list", 4, 0, smAsAk, false},
      {"all: the last one skipped", 6, 0, smSz1k, false},
      {"good, 4: trend list", 4, 1, smAv1k, true},
      {"good, 4: contrarian list", 4, 1, smRr1k, true},
      {"good, 4: neither", 4, 1, smDv1k, false},
      {"good, 5: trend list", 5, 1, smFo1k, true},
      {"good, 5: contrarian only", 5, 1, smRr1k, false},
      {"good, 6: contrarian list", 6, 1, smSh1k, true},
      {"good, 6: trend only", 6, 1, smFo1k, false},
  };
  for (const TCase& c : cases) {
    TOptimiserSettings s;
    s.CalcIdx = c.CalcIdx;
    s.CalcJoIndex = c.JoIndex;
    EXPECT_EQ(FunWorkerTriesSim(c.Sim, s), c.Tried) << c.Name;
  }
  struct TVariant {
    int CalcIdx;
    bool Trend, Contra, Tried;
  };
  for (const TVariant v : {TVariant{4, false, false, true}, TVariant{5, true, false, true},
                           TVariant{5, false, true, false}, TVariant{6, false, true, true},
                           TVariant{6, true, false, false}}) {
    TOptimiserSettings s;
    s.CalcIdx = v.CalcIdx;
    EXPECT_EQ(FunWorkerTriesVariant(v.Trend, v.Contra, s), v.Tried) << v.CalcIdx << v.Trend << v.Contra;
  }
}

class FunCalcThreadTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    SetChartSignals(&SimCalcService());
    JobCancelled = false;
    // Three sessions of one-minute bars with a wave.
    std::vector<TPriceRec> recs;
    for (int d = 0; d < 3; ++d)
      for (int m = 0; m < 150; ++m) {
        TPriceRec r;
        r.Dt = At(d, 9 + m / 60, m % 60);
        // A triangle between 1000 and 1030 with a period of 20 minutes: m = 13 gives (10 - 3) * 3,
        // a close of 1021, with the open at 1020 and the range 1019 to 1023.
        r.Ed = Currency(1000 + ((m / 10) % 2 == 0 ? m % 10 : 10 - m % 10) * 3);
        r.St = r.Ed - Currency(1);
        r.Hi = r.Ed + Currency(2);
        r.Lo = r.Ed - Currency(2);
        r.Dk = Currency(1000);
        recs.push_back(r);
      }
    Write(QStringLiteral("1301"), chtFun, recs);
  }
  void TearDown() override {
    SetChartSignals(nullptr);
    ChartTest::TearDown();
  }

  TFunCalcJob Job(const QString& code) const {
    TFunCalcJob j;
    j.Code = code;
    j.Values[0] = Currency(5);
    j.Sessions = QStringLiteral("1,3,5");
    j.Settings.CalcIdx = 4;
    j.Settings.CalcSetSess = 1;
    j.Copy = TChartSettingsCopy::Take();
    return j;
  }

  TJobCounter Counter;
};

TEST_F(FunCalcThreadTest, TheLoopStepsEverySignalAndNeedsFortyEightSessions) {
  TChartA chart(true);
  const TFunCalcJob job = Job(QStringLiteral("1301"));
  ASSERT_TRUE(LoadFunChart(chart, job));
  EXPECT_EQ(chart.GetFunMinutes(), 5);
  EXPECT_FALSE(chart.Sessions.empty());
  QStringList lines;
  int steps = 0, asked = 0;
  RunFunSignals(
      chart, job, lines, [&] { return ++asked > 1000; }, [&] { ++steps; });
  // Both ends of the range count, and a signal steps whether or not it is tried.
  EXPECT_EQ(steps, ScanLastSim - ScanFirstSim + 1);
  EXPECT_TRUE(lines.isEmpty()) << "three sessions are too few to judge";
  // A stop ends the loop at the next signal.
  steps = 0;
  // The stop lambda counts on from this value, so a count left over from the first run would end
  // the loop too early. Asks 1 to 10 answer no and the 11th yes; exactly 10 steps therefore means
  // one ask ahead of each signal's step.
  asked = 0;
  RunFunSignals(
      chart, job, lines, [&] { return ++asked > 10; }, [&] { ++steps; });
  EXPECT_EQ(steps, 10);
}

TEST_F(FunCalcThreadTest, EachWorkerCountsInAndOutOnceAndHandsItsLinesBackOnce) {
  struct TCase {
    const char* Name;
    const char* Code;
    bool Stop;
  };
  for (const TCase c : {TCase{"a whole run", "1301", false}, TCase{"stopped at once", "1301", true},
                        TCase{"no bars", "9999", false}}) {
    // The three cases share the fixture's counter, so each starts from zero.
    Counter.Ins = Counter.Outs = Counter.Steps = 0;
    int handed = 0, stepped = 0;
    {
      TFunCalcThread w(
          Job(QString::fromLatin1(c.Code)), TJobSettings::Take(), [&] { ++stepped; },
          [&](const QStringList& l) {
            ++handed;
            EXPECT_TRUE(l.isEmpty());
          });
      // The worker has not started yet: construction alone must count it in.
      EXPECT_EQ(Counter.RunningWorkers(), 1) << c.Name;
      // Stopping before Start makes the case repeatable, with no signal stepped, yet the worker
      // must still count out and hand back its lines.
      if (c.Stop) w.Terminate();
      w.Start();
      // The callbacks write to locals by reference, so the run must be over before the block ends
      // and the totals are read.
      w.WaitFor();
    }
    EXPECT_EQ(Counter.Ins, 1) << c.Name;
    EXPECT_EQ(Counter.Outs, 1) << c.Name;
    EXPECT_EQ(Counter.RunningWorkers(), 0) << c.Name;
    EXPECT_EQ(handed, 1) << c.Name;
    // The step callback and the main window's step must advance together.
    EXPECT_EQ(stepped, Counter.Steps) << c.Name;
    // The condition groups as (stopped or code 9999) ? 0 : the whole range.
    EXPECT_EQ(stepped, c.Stop || QString::fromLatin1(c.Code) == "9999" ? 0 : ScanLastSim - ScanFirstSim + 1)
        << c.Name;
  }
}

}  // namespace
