// The trend and oscillator families inside a display run: a calculation-only
// chart on a worker thread computes the MACD with the periods in the right
// order without writing them into any parameter set.

#include <thread>

#include "ChartFixture.h"

namespace {

using ChartOscillatorsTest = ChartTest;

TEST_F(ChartOscillatorsTest, WorkerChartExchangesMacdPeriodsWithoutWritingTheSets) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  Write("1301", chtDay, DailyRecs(600));
  for (TChartParam& p : ChartParams[chtDay]) {
    p.Macd1 = 26;
    p.Macd2 = 12;
    p.Macd3 = 9;
    p.MacdD = 0;  // the raw line: no conversion into percent for display
    p.Rsi1 = 14;
  }
  const std::shared_ptr<TChartSettingsCopy> copy = TChartSettingsCopy::Take();

  Currency line, rsi;
  int last = -1;
  std::thread t([&] {
    TChartA chart;
    chart.SetSettingsCopy(copy);
    chart.ShowKabuka(QStringLiteral("1301"), true, true);
    last = chart.LastIdx;
    line = chart.Datas[size_t(last)].MacdLine;
    rsi = chart.Datas[size_t(last)].X().RSI1;
  });
  t.join();

  ASSERT_EQ(last, 599);
  // Closes rise by 1 a bar: the fast average lies above the slow one.
  EXPECT_GT(line, Currency(6));
  EXPECT_EQ(rsi, Currency(100));
  for (int set = 0; set < ChtSetCount; ++set) {
    EXPECT_EQ(ChartParams[chtDay][size_t(set)].Macd1, 26) << set;
    EXPECT_EQ(ChartParams[chtDay][size_t(set)].Macd2, 12) << set;
    EXPECT_EQ(copy->ChartParams[chtDay][size_t(set)].Macd1, 26) << set;
    EXPECT_EQ(copy->ChartParams[chtDay][size_t(set)].Macd2, 12) << set;
  }
}

}  // namespace
