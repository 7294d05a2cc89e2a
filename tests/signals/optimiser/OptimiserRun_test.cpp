// The optimiser run on a pool of workers: the lines merge in the order of
// the walk whatever the worker count, a cancel and a failing worker end the
// run cleanly, and workers on charts of their own give what one worker gives
// without touching the shared settings. The pool runs its workers on
// std::thread, so this file also runs under ThreadSanitizer.

#include "signals/optimiser/OptimiserRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "chart/ChartA.h"
#include "chart/ChartFixture.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "signals/optimiser/ParamDescriptors.h"

namespace {

class TRecordTarget : public TSearchTarget {
 public:
  void Apply(int, Currency) override {}
  const TChartParam& Param() const override { return P; }
  TChartParam P;
};

// Keeps every combination whose first parameter is odd; the total is made
// from both parameters so that the sort has ties.
class TOddEvaluator : public TCandidateEvaluator {
 public:
  explicit TOddEvaluator(std::atomic<int>* AFailAt = nullptr) : FailAt_(AFailAt) {}
  std::optional<QString> Evaluate(const TCandidate& C) override {
    if (FailAt_ && C.Index == FailAt_->load()) throw std::runtime_error("壊れた評価");
    const int64_t p1 = C.Para[1].Trunc(), p2 = C.Para[2].Trunc();
    if (p1 % 2 == 0) return std::nullopt;
    return QStringLiteral("%1,%2,%3,").arg((p1 * 7 + p2) % 11).arg(p1).arg(p2);
  }

 private:
  std::atomic<int>* FailAt_;
};

TSearchSpec Grid(int AEnd1, int AEnd2) {
  TSearchSpec s;
  s.Sim = smRs1k;
  s.Kikan = false;
  s.Count = 2;
  s.Start = {Currency(), Currency(1), Currency(1), Currency(), Currency()};
  s.End = {Currency(), Currency(AEnd1), Currency(AEnd2), Currency(), Currency()};
  s.Step = {Currency(), Currency(1), Currency(1), Currency(), Currency()};
  return s;
}

TSearchOutcome RunGrid(const TSearchSpec& S, int AWorkers, bool AGraph, const TRunHooks& AHooks = {}) {
  TRecordTarget t;
  return RunSearch(S, t, AWorkers, [] { return std::make_unique<TOddEvaluator>(); }, AGraph, AHooks);
}

TEST(OptimiserRun, ManyWorkersMergeTheLinesOfOne) {
  const TSearchSpec s = Grid(40, 30);
  int64_t last = 0, steps = 0;
  TRunHooks hooks;
  hooks.Progress = [&](int64_t n) {
    EXPECT_GE(n, last);
    last = n;
    ++steps;
  };
  const TSearchOutcome one = RunGrid(s, 1, false);
  const TSearchOutcome many = RunGrid(s, 8, false, hooks);
  EXPECT_EQ(one.Visited, 1200);
  EXPECT_EQ(one.Lines.size(), 600);
  EXPECT_EQ(many.Lines, one.Lines);
  EXPECT_FALSE(many.Cancelled);
  EXPECT_EQ(last, 1200);
  EXPECT_GT(steps, 0);
}

TEST(OptimiserRun, AGraphRunKeepsItsFirstThousandLines) {
  const TSearchOutcome one = RunGrid(Grid(60, 50), 1, true);
  const TSearchOutcome many = RunGrid(Grid(60, 50), 6, true);
  ASSERT_EQ(one.Lines.size(), GraphLineLimit);
  EXPECT_EQ(many.Lines, one.Lines);
  EXPECT_EQ(one.Lines.front(), QStringLiteral("8,1,1,"));
}

TEST(OptimiserRun, ACancelEndsTheRunEarly) {
  int calls = 0;
  TRunHooks hooks;
  hooks.IsCancelled = [&] { return ++calls > 20; };
  const TSearchOutcome out = RunGrid(Grid(100, 100), 4, false, hooks);
  EXPECT_TRUE(out.Cancelled);
  EXPECT_LT(out.Visited, 10000);
}

TEST(OptimiserRun, AFailingWorkerStopsTheRunAndIsReported) {
  std::atomic<int> failAt{37};
  TRecordTarget t;
  const auto factory = [&] { return std::make_unique<TOddEvaluator>(&failAt); };
  EXPECT_THROW(RunSearch(Grid(100, 100), t, 4, factory, false, {}), std::runtime_error);
}

// Worker charts made from the working chart: one worker and several give the
// same lines, and the shared tables stay as they were.
class OptimiserRunChartTest : public ChartTest {};

TEST_F(OptimiserRunChartTest, ChartWorkersAgreeAndLeaveTheSharedSetsAlone) {
  Write(QStringLiteral("1301"), chtDay, DailyRecs(120));
  TChartA work(true);
  work.SetSettingsCopy(TChartSettingsCopy::Take());
  work.Code = QStringLiteral("1301");
  work.Style = chtDay;
  work.IniMode = 2;
  work.CalcOnly = true;
  work.SetChtIndexs(TChtItems{chiRSI1});
  work.SetSimulations(TSimItems{smRs1k, smRs1u});
  const TChartParam before = ChartParams[chtDay][2];

  auto seed = std::make_shared<TWorkerSeed>();
  seed->Copy = work.SettingsCopy();
  seed->Code = work.Code;
  seed->Style = work.Style;
  seed->IniMode = work.IniMode;
  seed->Param = work.GetParam();
  seed->ItemSets = work.GetItemSets();
  seed->SimThs = work.GetSimThs();
  seed->Sim = smRs1k;
  seed->Kikan = true;
  seed->Graph = true;  // every combination leaves a line

  TSearchSpec s;
  s.Sim = smRs1k;
  s.Kikan = true;
  s.Count = 1;
  s.Start = {Currency(), Currency(5), Currency(), Currency(), Currency()};
  s.End = {Currency(), Currency(20), Currency(), Currency(), Currency()};
  s.Step = {Currency(), Currency(3), Currency(), Currency(), Currency()};

  TRecordTarget t;
  const TSearchOutcome one = RunSearch(s, t, 1, ChartEvaluatorFactory(seed), true, {});
  const TSearchOutcome many = RunSearch(s, t, 4, ChartEvaluatorFactory(seed), true, {});
  ASSERT_EQ(one.Lines.size(), 6);
  EXPECT_EQ(many.Lines, one.Lines);
  EXPECT_EQ(one.Lines[1].section(QLatin1Char(','), 2, 2), QStringLiteral("8.00"));
  EXPECT_TRUE(ChartParams[chtDay][2] == before);
}

}  // namespace
