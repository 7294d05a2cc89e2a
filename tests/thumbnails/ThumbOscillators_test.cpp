// The oscillators of the thumbnail indicator pass: hand-computed rows for
// the kinds, warm-ups and ratchets, and long series against independent
// textbook computations where the definition is a public one.

#include "thumbnails/ThumbOscillators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "ThumbPassRun.h"

namespace {

TEST(ThumbOscillators, RsiKindsAndTheirFirstRows) {
  const struct {
    const char* Name;
    int Kind;
    double V1[4];  // RsiV1 (n = 3) of rows 0..3
    double V2At3;  // RsiV2 (n = 2) of row 3
  } cases[] = {
      // Changes +1, +2, -1: the ring of three is full on the third row with
      // a previous close.
      {"SumsOfTheLastNChanges", 0, {0, 0, 0, 75}, 66.67},
      // Over 2n - 1 rows: alpha 0.3333 / 0.5; Wilder 1/5 / 1/3.
      {"Exponential", 1, {0, 100, 100, 47.06}, 42.86},
      {"Wilder", 2, {0, 100, 100, 48.98}, 47.06},
      {"UnknownKind", 3, {0, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    TPassRun run(BarsOfCloses({10, 11, 13, 12}));
    run.On(chiRSI1);  // the first item computes both lines
    run.In.Param.Rsi1 = 3;
    run.In.Param.Rsi2 = 2;
    run.In.Param.RsiD0 = c.Kind;
    run.Run();
    for (int r = 0; r < 4; ++r) EXPECT_EQ(run.At(r, &TDataRowB::RsiV1), c.V1[r]) << c.Name << " row " << r;
    EXPECT_EQ(run.At(3, &TDataRowB::RsiV2), c.V2At3) << c.Name;
  }
}

TEST(ThumbOscillators, RsiOfSumsFollowsTheTextbookOnALongSeries) {
  const std::vector<TBar> bars = WalkBars(400, 5);
  TPassRun run(bars);
  run.On(chiRSI2);
  run.In.Param.Rsi1 = 14;
  run.In.Param.RsiD0 = 0;
  run.Run();
  EXPECT_EQ(run.At(13, &TDataRowB::RsiV1), 0);
  EXPECT_NE(run.At(14, &TDataRowB::RsiV1), 0) << "the 14th row with a previous close";
  for (size_t r = 14; r < bars.size(); ++r) {
    double up = 0, dn = 0;
    for (size_t k = r - 13; k <= r; ++k) {
      const double d = bars[k].C - bars[k - 1].C;
      (d >= 0 ? up : dn) += std::abs(d);
    }
    ASSERT_NEAR(run.At(int(r), &TDataRowB::RsiV1), 100 * up / (up + dn), 0.006) << r;
  }
}

TEST(ThumbOscillators, RciRanksAndPeriodOneIsOff) {
  const struct {
    const char* Name;
    std::vector<double> Closes;
    double Want;
  } cases[] = {
      {"Rising", {10, 11, 12, 13, 14, 15}, 100},
      {"Falling", {15, 14, 13, 12, 11, 10}, 0},
      // Every close shares rank 3 against dates 1..5: the chart's formula
      // reads 1 - 6 x 10 / 120 = 0.5 (the chart's 50), here 75.
      {"EqualClosesShareTheirRanksAsOnTheChart", {10, 10, 10, 10, 10, 10}, 75},
  };
  for (const auto& c : cases) {
    TPassRun run(BarsOfCloses(c.Closes));
    run.On(chiRCI1);
    run.In.Param.Rci1 = 1;  // would divide by zero
    run.In.Param.Rci2 = 5;
    run.In.Param.Rci3 = 0;
    run.Run();
    for (int r = 0; r < 6; ++r) {
      EXPECT_EQ(run.At(r, &TDataRowB::RciV1), 0) << c.Name;
      // Five rows with a previous close: rows 1..5.
      EXPECT_EQ(run.At(r, &TDataRowB::RciV2), r == 5 ? c.Want : 0) << c.Name << " row " << r;
    }
  }
}

// The chart's formula on every window, tied closes or not: 1 - 6 S / (n (n^2
// - 1)) over the squared differences S of date and price rank (tied closes
// at their mean rank), on 0 .. 100.
TEST(ThumbOscillators, RciFollowsTheChartsFormulaOnALongSeriesWithTies) {
  // Closes in whole steps, so that ties occur.
  std::vector<TBar> bars = WalkBars(300, 9);
  for (TBar& b : bars) b.C = std::round(b.C / 5) * 5;
  TPassRun run(bars);
  run.On(chiRCI1);
  run.In.Param.Rci1 = 9;
  run.Run();
  int ties = 0;
  for (size_t r = 9; r < bars.size(); ++r) {
    std::vector<double> c;
    for (size_t k = r - 8; k <= r; ++k) c.push_back(bars[k].C);
    double s = 0;
    for (size_t i = 0; i < 9; ++i) {
      int above = 0, same = 0;
      for (double w : c) {
        above += w > c[i];
        same += w == c[i];
      }
      const double priceRank = above + (same + 1) / 2.0;
      const double dateRank = double(9 - i);  // the newest close is date rank 1
      s += (dateRank - priceRank) * (dateRank - priceRank);
    }
    ties += std::set<double>(c.begin(), c.end()).size() < 9;
    const double rho = 1 - 6 * s / (9.0 * (81 - 1));
    // The quotient is rounded to four decimals: half a unit of it, halved.
    ASSERT_NEAR(run.At(int(r), &TDataRowB::RciV1), rho * 50 + 50, 0.0026) << r;
  }
  EXPECT_GT(ties, 20);
}

TEST(ThumbOscillators, StochasticsDIsARatioOfSums) {
  TPassRun run({{10, 11, 9, 10}, {10, 12, 10, 11}, {11, 13, 11, 13}, {13, 13, 12, 12}});
  run.On(chiSto1);
  run.In.Param.Sto1 = 2;
  run.In.Param.Sto2 = 2;
  run.In.Param.Sto3 = 1;
  run.Run();
  const double k[] = {0, 66.67, 100, 50};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(run.At(r, &TDataRowB::StoK), k[r]) << r;
  // (3 + 1) / (3 + 2), not the mean of 100 and 50; the sum of ranges starts
  // only when the other sum is full.
  EXPECT_EQ(run.At(2, &TDataRowB::StoD), 0);
  EXPECT_EQ(run.At(3, &TDataRowB::StoD), 80);
  EXPECT_EQ(run.At(3, &TDataRowB::StoSD), 80);

  TPassRun flat(BarsOfCloses({10, 10, 10, 10}));
  for (TDataRowB& r : flat.Rows) r.Hi = r.Lo = r.Ed;
  flat.On(chiSto2);
  flat.In.Param = run.In.Param;
  flat.Run();
  for (int r = 0; r < 4; ++r) EXPECT_EQ(flat.At(r, &TDataRowB::StoK), 0) << "flat row " << r;
}

TEST(ThumbOscillators, WilliamsRAndUltimateFollowTheTextbook) {
  const std::vector<TBar> bars = WalkBars(400, 13);
  TPassRun run(bars);
  run.On(chiR1).On(chiUo1);
  run.In.Param.Rr1 = 14;
  run.In.Param.UUo1 = 7;
  run.Run();
  std::vector<double> bp(bars.size()), tr(bars.size());
  for (size_t r = 1; r < bars.size(); ++r) {
    const double pc = bars[r - 1].C;
    bp[r] = bars[r].C - std::min(pc, bars[r].L);
    tr[r] = std::max(pc, bars[r].H) - std::min(pc, bars[r].L);
  }
  auto ratio = [&](size_t r, size_t n) {
    double b = 0, t = 0;
    for (size_t k = r - n + 1; k <= r; ++k) {
      b += bp[k];
      t += tr[k];
    }
    return b / t;
  };
  EXPECT_EQ(run.At(27, &TDataRowB::Uo), 0);
  for (size_t r = 28; r < bars.size(); ++r) {
    double hi = -1e18, lo = 1e18;
    for (size_t k = r - 13; k <= r; ++k) {
      hi = std::max(hi, bars[k].H);
      lo = std::min(lo, bars[k].L);
    }
    ASSERT_NEAR(run.At(int(r), &TDataRowB::R), -100 * (hi - bars[r].C) / (hi - lo), 0.006) << r;
    const double uo = 100 * (4 * ratio(r, 7) + 2 * ratio(r, 14) + ratio(r, 28)) / 7;
    ASSERT_NEAR(run.At(int(r), &TDataRowB::Uo), uo, 0.01) << r;
  }

  // Base 60: the 4n ring would need 240 entries and never fills.
  TPassRun long60(bars);
  long60.On(chiUo1);
  long60.In.Param.UUo1 = 60;
  long60.Run();
  for (size_t r = 0; r < bars.size(); ++r) ASSERT_EQ(long60.At(int(r), &TDataRowB::Uo), 0) << r;
}

TEST(ThumbOscillators, QqeLevelRatchets) {
  TPassRun run(BarsOfCloses({10, 11, 12, 11, 12, 13, 12}));
  run.On(chiQQE);
  TChartParam& p = run.In.Param;
  p.QQERs1 = 1;  // the RSI of one move: 100 or 0
  p.QQEMa1 = 3;  // smoothed by half: 100, 100, 100, 50, 75, 87.5, 43.75
  p.QQECst = Currency(2);
  run.Run();
  // Rows 3 to 5: the RSI is below the level, which follows it at RSI + width
  // while that is lower; row 6: the RSI drops and the level, still within
  // the width above it, holds.
  const double level[] = {-100, 100, 100, 150, 125, 112.5, 112.5};
  const double rsi[] = {100, 100, 100, 50, 75, 87.5, 43.75};
  for (int r = 0; r < 7; ++r) {
    EXPECT_EQ(run.At(r, &TDataRowB::QQERsi), rsi[r]) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::QQELv), level[r]) << r;
  }
}

TEST(ThumbOscillators, SmallFixtures) {
  const struct {
    const char* Name;
    std::vector<double> Closes;
    std::function<void(TPassRun&)> Set;
    Currency TDataRowB::*Slot;
    std::vector<double> Want;
  } cases[] = {
      {"PsychologicalLineCountsEqualAsHalf",
       {10, 11, 11, 10, 12},
       [](TPassRun& r) {
         r.On(chiPsyc);
         r.In.Param.Psy1 = 3;
       },
       &TDataRowB::Psy,
       {0, 0, 0, 50, 50}},
      // (open + close) / 2 doubles over two rows: +50 % of the current value.
      {"CoppockRateAgainstTheCurrentValue",
       {10, 15, 20},
       [](TPassRun& r) {
         r.On(chiCo1);
         r.In.Param.Cop1 = 2;
         r.In.Param.Cop2 = 1;
       },
       &TDataRowB::CopRoc,
       {0, 0, 50}},
      // Rates 0, 0, 50, 40 weighted 1, 2 and divided by 2.
      {"CoppockLineIsTheWeightedRing",
       {10, 15, 20, 25},
       [](TPassRun& r) {
         r.On(chiCo1);
         r.In.Param.Cop1 = 2;
         r.In.Param.Cop2 = 2;
       },
       &TDataRowB::Cop,
       {0, 0, 50, 65}},
      // Deviation 1 around 11 throughout: ratio 1, period 3.
      {"DynamicRsiAtItsBasePeriod",
       {10, 12, 10, 12, 10},
       [](TPassRun& r) {
         r.On(chiVd1);
         r.In.Param.VDmiA1 = 2;
         r.In.Param.VDmiA2 = 2;
         r.In.Param.VDmiA3 = 3;
       },
       &TDataRowB::VDmi,
       {0, 0, 0, 66.67, 33.33}},
      // No volume: the volume form stays 0.
      {"CandlePowerWithoutVolume",
       {10, 11, 12},
       [](TPassRun& r) {
         r.On(chiC1);
         r.In.Param.Cc1 = 1;
         r.In.Param.Cc2 = 1;
       },
       &TDataRowB::CcV,
       {0, 0, 0}},
      // Gap 1 and body 0 on each bar (open = close): 1 / 11 and 1 / 12.
      {"CandlePowerAccumulates",
       {10, 11, 12},
       [](TPassRun& r) {
         r.On(chiC1);
         r.In.Param.Cc1 = 1;
       },
       &TDataRowB::Cc,
       {0, 9.0909, 17.4242}},
  };
  for (const auto& c : cases) {
    TPassRun run(BarsOfCloses(c.Closes));
    c.Set(run);
    run.Run();
    for (size_t r = 0; r < c.Want.size(); ++r) EXPECT_EQ(run.At(int(r), c.Slot), c.Want[r]) << c.Name << " row " << r;
  }
}

}  // namespace
