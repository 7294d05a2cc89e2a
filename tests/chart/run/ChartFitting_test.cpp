// The threshold fitting inside a display run: a calculation-only chart on a
// worker thread and a chart on the main thread over the same bars fit the
// same thresholds into their own records; the process-wide tables stay.

#include <cmath>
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

// A whole display run over swinging closes: with Fitting on the RSI pair
// is the lowest and highest RSI of the displayed bars past the warm-up
// (rounded inwards), and the Bollinger bands at the thresholds are drawn
// with the fitted widths; with Fitting off the record keeps its values.
TEST_F(ChartFittingTest, DisplayRunFitsTheShownBarsAndBandsUseTheFit) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  std::vector<TPriceRec> recs = DailyRecs(300);
  for (size_t i = 0; i < recs.size(); ++i) {
    TPriceRec& r = recs[i];
    r.Ed = Currency::FromFloat(std::round(1000 + 60 * std::sin(double(i) / 7.0) + double(i)));
    r.St = r.Ed - Currency(2);
    r.Hi = r.Ed + Currency(5);
    r.Lo = r.Ed - Currency(6);
    r.Ch = r.Ed;
  }
  Write("1301", chtDay, recs);
  for (TChartParam& p : ChartParams[chtDay]) {
    p.Fitting = true;
    p.Rsi1 = 14;
  }
  TChartA chart;
  chart.ShowKabuka(QStringLiteral("1301"), true, true);
  ASSERT_GT(chart.EIndex, chart.SIndex);
  const TSimThRec& t = chart.GetSimThs();

  // The pair worked out from the bars as the run left them.
  double lo = 1e9, hi = -1e9;
  for (int i = chart.SIndex; i <= std::min(chart.EIndex, chart.FCdsHigh); ++i) {
    const TData& b = chart.Datas[size_t(i)];
    if (b.Ed <= Currency() || i <= 14) continue;
    lo = std::min(lo, b.X().RSI1.ToDouble());
    hi = std::max(hi, b.X().RSI1.ToDouble());
  }
  ASSERT_LT(lo, hi);
  EXPECT_EQ(t.SimRs1k, int(std::ceil(lo)));
  EXPECT_EQ(t.SimRs1u, int(std::floor(hi)));
  EXPECT_LT(t.SimBo1k, Currency()) << "the closes swing below the middle band";
  EXPECT_GT(t.SimBo1u, Currency());
  const TData& last = chart.Datas[size_t(chart.LastIdx)];
  ASSERT_GT(last.X().BoASg, Currency());
  EXPECT_EQ(last.X().BoAUpSim, last.X().BoAMid + t.SimBo1u * last.X().BoASg);
  EXPECT_EQ(last.X().BoALoSim, last.X().BoAMid + t.SimBo1k * last.X().BoASg);

  // Fitting off: the set's record is the one used, and nothing rewrites it.
  for (TChartParam& p : ChartParams[chtDay]) p.Fitting = false;
  TSimThRec& own = chart.GetSimThs();
  own.SimRs1k = 33;
  own.SimRs1u = 66;
  chart.ShowKabuka(QStringLiteral("1301"), false, true);
  EXPECT_EQ(chart.GetSimThs().SimRs1k, 33);
  EXPECT_EQ(chart.GetSimThs().SimRs1u, 66);
}

}  // namespace
