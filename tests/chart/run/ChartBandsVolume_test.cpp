// The band, volume and volatility families inside a display run: a
// calculation-only chart on a worker thread computes them, and the volume
// deltas before the pass, and keeps the extremes of the shown bars.

#include <cmath>
#include <thread>

#include "ChartFixture.h"
#include "indicators/bands/AroonAtr.h"
#include "indicators/volume/VolumeDelta.h"

namespace {

using ChartBandsVolumeTest = ChartTest;

TEST_F(ChartBandsVolumeTest, WorkerChartComputesBandsVolumeAndVolatility) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  Write("1301", chtDay, DailyRecs(600));
  for (TChartParam& p : ChartParams[chtDay]) {
    p.BoriA1 = 20;
    p.BoriAM = 0;
    p.BoriAD = 0;
    p.Arn1 = 14;
    p.Atr1 = 20;
    p.Atr2 = 14;
    p.AtrD2 = 2;
    p.NRng1 = 7;
    p.Cvd1 = 3;
    p.Obv2 = 5;
    p.Obv3 = 10;
  }
  const std::shared_ptr<TChartSettingsCopy> copy = TChartSettingsCopy::Take();

  TData last;
  Currency atrHi, cvdMax;
  int lastIdx = -1;
  std::thread t([&] {
    TChartA chart;
    chart.SetSettingsCopy(copy);
    chart.ShowKabuka(QStringLiteral("1301"), true, true);
    lastIdx = chart.LastIdx;
    last = chart.Datas[size_t(lastIdx)];
    atrHi = chart.GetAtrRanges().AtrHi;
    cvdMax = chart.GetVolumeDeltaRanges().CvdMax;
  });
  t.join();

  ASSERT_EQ(lastIdx, 599);
  // Closes rise by 1 a bar, each bar 5 from low to high: a band of the
  // population deviation of 20 evenly spaced closes, a true range of 5,
  // the highest high on the newest bar and the lowest low on the oldest.
  EXPECT_EQ(last.X().BoAMid, Currency(699 - 9.5));
  EXPECT_EQ(last.X().BoASg, Currency(std::sqrt(33.25)));
  EXPECT_EQ(last.X().Atr, Currency(5));
  EXPECT_EQ(atrHi, Currency(5));
  EXPECT_EQ(last.X().ArnUp, Currency(100));
  EXPECT_EQ(last.X().ArnDn, Currency(-100));
  EXPECT_EQ(last.X().NrRank, 1);
  EXPECT_GT(last.X().Obv2, Currency());
  EXPECT_GT(last.CvdCum, Currency());
  EXPECT_EQ(cvdMax, last.CvdCum);
}

}  // namespace
