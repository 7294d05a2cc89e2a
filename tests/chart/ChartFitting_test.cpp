// The threshold fitting inside a display run: a calculation-only chart on a
// worker thread and a chart on the main thread over the same bars fit the
// same thresholds into their own records; the process-wide tables stay.

#include <thread>

#include "ChartFixture.h"

namespace {

using ChartFittingTest = ChartTest;

TEST_F(ChartFittingTest, WorkerAndMainChartFitTheSameWithoutTouchingTheTables) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  Write("1301", chtDay, DailyRecs(300));
  for (TChartParam& p : ChartParams[chtDay]) {
    p.Fitting = true;
    p.Rsi1 = 14;
  }
  const TSimThRec before = ChtSimThs[chtDay][0];
  const std::shared_ptr<TChartSettingsCopy> copy = TChartSettingsCopy::Take();

  TSimThRec worker;
  std::thread t([&] {
    TChartA chart;
    chart.SetSettingsCopy(copy);
    chart.ShowKabuka(QStringLiteral("1301"), true, true);
    worker = chart.GetSimThs();
  });
  t.join();
  TChartA chart;
  chart.ShowKabuka(QStringLiteral("1301"), true, true);
  const TSimThRec& shown = chart.GetSimThs();

  // Closes rise every bar: RSI 100 throughout, the Bollinger pair widened.
  EXPECT_EQ(shown.SimRs1k, 100);
  EXPECT_EQ(shown.SimRs1u, 100);
  EXPECT_EQ(worker.SimRs1k, shown.SimRs1k);
  EXPECT_EQ(worker.SimRs1u, shown.SimRs1u);
  EXPECT_EQ(worker.SimBo1k, shown.SimBo1k);
  EXPECT_EQ(worker.SimBo1u, shown.SimBo1u);
  EXPECT_EQ(worker.SimAtrKk, shown.SimAtrKk);
  EXPECT_EQ(ChtSimThs[chtDay][0].SimRs1k, before.SimRs1k);
  EXPECT_EQ(ChtSimThs[chtDay][0].SimBo1k, before.SimBo1k);
  EXPECT_EQ(copy->ChtSimThs[chtDay][0].SimRs1k, before.SimRs1k);
}

}  // namespace
