// RCI and the stochastics: RCI as Spearman's rank correlation and the fast
// %K on the sample bars against the public definitions, the rank sum of
// rising, falling and tied closes, and where the stochastics start.

#include "indicators/oscillators/RciStochastics.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>

#include "OscillatorFixture.h"
#include "indicators/WindowSums.h"

namespace {

using RciSampleTest = SampleOscillatorTest;

// Spearman's rho x 100 between the date order (newest first) and the price
// order (highest first) of the N closes ending at I, tied closes at the mean
// of their ranks.
double RefRci(const std::vector<double>& close, int I, int N) {
  std::vector<int> order(static_cast<size_t>(N));
  std::iota(order.begin(), order.end(), 0);  // 0 the newest bar
  std::sort(order.begin(), order.end(), [&](int a, int b) { return close[size_t(I - a)] > close[size_t(I - b)]; });
  std::vector<double> rank(static_cast<size_t>(N));
  for (int k = 0; k < N;) {
    int e = k;
    while (e + 1 < N && close[size_t(I - order[size_t(e + 1)])] == close[size_t(I - order[size_t(k)])]) ++e;
    for (int j = k; j <= e; ++j) rank[size_t(order[size_t(j)])] = (k + e) / 2.0 + 1;
    k = e + 1;
  }
  double d = 0;
  for (int a = 0; a < N; ++a) d += (a + 1 - rank[size_t(a)]) * (a + 1 - rank[size_t(a)]);
  return 100 * (1 - 6 * d / (double(N) * (N * N - 1)));
}

TEST_F(RciSampleTest, RciIsSpearmansRankCorrelation) {
  Param.Rci1 = 9;
  Param.Rci2 = 26;
  Param.Rci3 = 52;
  Run();
  const std::vector<double> close = Closes();
  for (int i = First(); i <= Last(); ++i) {
    // The rank sum is exact; the quotient rounds to 0.00005 before x 100.
    EXPECT_NEAR(D(i, &TDataIdx::RCI1), RefRci(close, i, 9), 0.0051) << i;
    EXPECT_NEAR(D(i, &TDataIdx::RciLine2), RefRci(close, i, 26), 0.0051) << i;
    EXPECT_NEAR(D(i, &TDataIdx::RciLine3), RefRci(close, i, 52), 0.0051) << i;
  }
}

TEST_F(RciSampleTest, FastKIsTheCloseInTheRangeOfTheWindow) {
  Param.Sto1 = 14;
  Param.Sto2 = 3;
  Param.Sto3 = 3;
  Run();
  const std::vector<double> hi = Highs(), lo = Lows(), close = Closes();
  for (int i = First(); i <= Last(); ++i) {
    double hh = hi[size_t(i)], ll = lo[size_t(i)], sumCl = 0, sumHl = 0;
    for (int k = i - 13; k <= i; ++k) hh = std::max(hh, hi[size_t(k)]), ll = std::min(ll, lo[size_t(k)]);
    EXPECT_NEAR(D(i, &TDataIdx::StoK), 100 * (close[size_t(i)] - ll) / (hh - ll), HalfUnit) << i;
    // Slow %K is the ratio of the sums of the last three bars, not a mean of %K.
    for (int j = i - 2; j <= i; ++j) {
      double h = hi[size_t(j)], l = lo[size_t(j)];
      for (int k = j - 13; k <= j; ++k) h = std::max(h, hi[size_t(k)]), l = std::min(l, lo[size_t(k)]);
      sumCl += close[size_t(j)] - l;
      sumHl += h - l;
    }
    EXPECT_NEAR(D(i, &TDataIdx::Sto1), 100 * sumCl / sumHl, HalfUnit) << i;
  }
}

TEST_F(OscillatorTest, RciOfRisingFallingAndTiedCloses) {
  struct TCase {
    const char* Name;
    std::vector<double> Closes;
    double RankSum, Rci;
  };
  const TCase cases[] = {
      {"rising towards the current bar", {10, 11, 12, 13, 14}, 0, 100},
      {"falling towards the current bar", {14, 13, 12, 11, 10}, 40, -100},
      {"all equal: every rank is 3", {12, 12, 12, 12, 12}, 10, 50},
      {"two tied closes share rank 1.5", {10, 11, 12, 14, 14}, 0.5, 97.5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<double> closes{50};  // the bar before the window
    closes.insert(closes.end(), c.Closes.begin(), c.Closes.end());
    Use(BarsFromCloses(closes));
    Param.Rci1 = 5;
    Run();
    EXPECT_EQ(RciRankSum(C, 5, 5).ToDouble(), c.RankSum);
    EXPECT_EQ(D(5, &TDataIdx::RCI1), c.Rci);
    EXPECT_EQ(D(4, &TDataIdx::RCI1), 0);  // four bars had a close before them
  }
}

// In the pass (its columns taken) a line's window moves on bar by bar, and
// starts anew after a bar without a close; its lines are the ones of the
// count over the bars, ties and all, short windows and long.
TEST_F(OscillatorTest, RciInThePassIsTheCountOverTheBars) {
  std::vector<double> closes;
  for (int i = 0; i < 240; ++i) closes.push_back(i == 120 ? 0 : 100 + (i * 7) % 5 + (i % 11 == 0 ? 3 : 0));
  Param.Rci1 = 5;
  Param.Rci2 = 12;
  Param.Rci3 = 40;
  const auto lines = [&](bool inPass) {
    Use(BarsFromCloses(closes));
    C.Pass.Reset();
    std::optional<TWindowSumsScope> sums;
    if (inPass) sums.emplace(C);
    std::vector<int64_t> out;
    for (int i = 0; i < int(Bars.size()); ++i) {
      const TData prev = i == 0 ? TData{} : Bars[size_t(i - 1)];
      if (Bars[size_t(i)].Ed <= Currency()) continue;
      RciBar(C, i, prev, prev.Ed > Currency());
      for (Currency TDataIdx::*f : {&TDataIdx::RCI1, &TDataIdx::RciLine2, &TDataIdx::RciLine3})
        out.push_back((Bars[size_t(i)].X().*f).Raw());
    }
    return out;
  };
  const std::vector<int64_t> counted = lines(false);
  EXPECT_EQ(lines(true), counted);
  EXPECT_NE(std::count(counted.begin(), counted.end(), 0), int64_t(counted.size()));
}

TEST_F(OscillatorTest, RciBeyondTheRingLengthIsNeverProduced) {
  Use(BarsFromCloses(std::vector<double>(410, 100)));
  Param.Rci1 = 401;
  Param.Rci3 = 402;
  Run();
  EXPECT_EQ(D(401, &TDataIdx::RCI1), 50);
  EXPECT_EQ(D(409, &TDataIdx::RciLine3), 0);
}

TEST_F(OscillatorTest, FastKStartsOnTheSeventeenthBarOfAPeriodOfSeventeen) {
  std::vector<double> closes;
  for (int i = 0; i < 30; ++i) closes.push_back(100 + (i % 7) * 3 - i % 3);
  Use(BarsFromCloses(closes));
  for (TData& b : Bars) b.Hi = b.Ed + Currency(2), b.Lo = b.Ed - Currency(2);
  Param.Sto1 = 17;
  Param.Sto2 = 1;
  Param.Sto3 = 1;
  Run();
  EXPECT_EQ(D(15, &TDataIdx::StoK), 0);
  EXPECT_GT(D(16, &TDataIdx::StoK), 0);
  EXPECT_EQ(Bars[16].X().Sto1, Bars[16].X().StoK);  // one-bar sums: slow %K is %K
}

}  // namespace
