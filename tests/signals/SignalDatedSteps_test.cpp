// The dated signals put back on their bars and the trend points' signals.

#include "signals/SignalDatedSteps.h"

#include "signals/SignalTestBars.h"

namespace {

// Drives two steps that turn outside input into per-bar flags: a list of dated signals through a
// full SimCalc with an empty row table, and trend points through a direct call to
// TrendPointSignals.
class SignalDatedStepsTest : public SignalBarsTest {};

TEST_F(SignalDatedStepsTest, DatedSignalsUpToTheLastPricedBar) {
  TChartA chart;
  // Closes of 0 on bars 6 and 7 make bar 5 the last priced one, so the entry dated on bar 7 leaves
  // no flag.
  Fill(chart, {100, 100, 100, 100, 100, 100, 0, 0});
  auto dt = [&](int i) { return chart.Datas[size_t(i)].Dt; };
  chart.ShiftSims = {
      {dt(2), true, false}, {dt(3), false, false}, {dt(4), false, true}, {dt(5), true, true}, {dt(7), true, false}};
  ASSERT_TRUE(TSimCalc(std::span<const TSignalRow>()).SimCalc(chart));
  EXPECT_EQ(Flagged(chart, smShtk), (std::vector<int>{2, 5}));
  EXPECT_EQ(Flagged(chart, smShtu), (std::vector<int>{4, 5}));
}

TEST_F(SignalDatedStepsTest, TrendPointsFromTheSecondOn) {
  struct TPoint {
    int Idx;
    bool IsPeak;
  };
  // The first point gives no signal, and index 20 lies past the eight bars.
  const std::vector<TPoint> points = {{1, true}, {3, false}, {5, true}, {20, false}};
  TDatas bars(8);
  TrendPointSignals(bars, points);
  std::vector<int> buys, sells;
  for (int i = 0; i < 8; ++i) {
    if (bars[size_t(i)].S().SimFlags[smTo1k]) buys.push_back(i);
    if (bars[size_t(i)].S().SimFlags[smTo1u]) sells.push_back(i);
  }
  EXPECT_EQ(buys, std::vector<int>{3});
  EXPECT_EQ(sells, std::vector<int>{5});
}

}  // namespace
