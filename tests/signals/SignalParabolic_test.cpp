// The Parabolic SAR pass on a hand-worked series of ten priced bars after an
// unpriced one (long step 0.25 up to 0.5, short step 0.5 up to 0.75): the
// start, both acceleration caps, reversals, the ParaD stay-long bar, the
// distances kept only on the right side and the displayed future bar.

#include "signals/SignalParabolic.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "datastore/chartsettings/ChartParam.h"

namespace {

struct TBarIn {
  double Hi, Lo, Ed;
};
// Bar 0 has no price; bar 11 is the displayed bar after the last price and
// bar 12 lies beyond the displayed range.
const TBarIn Bars[] = {{0, 0, 0},     {102, 98, 100}, {104, 100, 103}, {106, 102, 105}, {105, 100, 101},
                       {102, 96, 97}, {99, 95, 98},   {100, 96, 99.5}, {101, 97, 100},  {103, 95, 102},
                       {99, 94, 95},  {0, 0, 0},      {0, 0, 0}};

struct TWant {
  int Dir;
  double Long, Short, Dist1, Dist2;
  char Flag;  // 'k', 'u' or ' '
};

TDatas MakeBars() {
  TDatas d(std::size(Bars));
  for (size_t i = 0; i < d.size(); ++i) d[i].Hi = Bars[i].Hi, d[i].Lo = Bars[i].Lo, d[i].Ed = Bars[i].Ed;
  return d;
}

TChartParam SarParam(bool AParaD) {
  TChartParam p;
  p.Para1k = Currency(0.25), p.Para2k = Currency(0.5);
  p.Para1u = Currency(0.5), p.Para2u = Currency(0.75);
  p.ParaD = AParaD;
  return p;
}

void ExpectWalk(const TDatas& D, const std::vector<TWant>& AWant, const char* AName) {
  for (size_t i = 1; i <= AWant.size(); ++i) {
    const TData& b = D[i];
    const TWant& w = AWant[i - 1];
    SCOPED_TRACE(testing::Message() << AName << " bar " << i);
    EXPECT_EQ(b.X().ParaB, w.Dir);
    EXPECT_EQ(b.X().ParaLo, Currency(w.Long));
    EXPECT_EQ(b.X().ParaHi, Currency(w.Short));
    EXPECT_EQ(b.X().ParaSar1, Currency(w.Dist1));
    EXPECT_EQ(b.X().ParaSar2, Currency(w.Dist2));
    EXPECT_EQ(b.S().SimFlags[smPa1k], w.Flag == 'k');
    EXPECT_EQ(b.S().SimFlags[smPa1u], w.Flag == 'u');
  }
}

TEST(SignalParabolicTest, WalksTheHandWorkedSeries) {
  TDatas d = MakeBars();
  ParabolicPass(d, SarParam(false), 0, 10, 11);
  EXPECT_EQ(d[0].X().ParaB, 0);
  ExpectWalk(d,
             {
                 {2, 98, 102, 0, 0, ' '},       // the first priced bar starts long
                 {2, 99, 0, 0, 1, ' '},         // AF grows to 0.5
                 {2, 101.5, 0, 0, 0.5, ' '},    // the long cap holds AF at 0.5
                 {1, 103.75, 106, -1, 0, 'u'},  // falls through: short at the extreme high
                 {1, 0, 103, -1, 0, ' '},       // AF grows to the short cap 0.75
                 {2, 96, 97.75, 0, 0, 'k'},     // 103 + 0.75 x (96 - 103) is crossed
                 {1, 96.75, 99, 0, 0, 'u'},     // high above the level: no distance
                 {2, 96, 97.5, 0, 1, 'k'},
                 {1, 97.25, 101, 0, 0, 'u'},
                 {2, 95, 98, 0, 0, 'k'},  // low below the level: no distance
             },
             "plain");
  // The future bar: the long level the next step would give.
  EXPECT_EQ(d[11].X().ParaB, 2);
  EXPECT_EQ(d[11].X().ParaLo, Currency(96));
  EXPECT_EQ(d[12].X().ParaB, 0);
}

TEST(SignalParabolicTest, ParaDKeepsALongThatClosesAboveItsHigh) {
  TDatas d = MakeBars();
  ParabolicPass(d, SarParam(true), 0, 10, 11);
  ExpectWalk(d,
             {
                 {2, 98, 102, 0, 0, ' '},
                 {2, 99, 0, 0, 1, ' '},
                 {2, 101.5, 0, 0, 0.5, ' '},
                 {1, 103.75, 106, -1, 0, 'u'},
                 {1, 0, 103, -1, 0, ' '},
                 {2, 96, 97.75, 0, 0, 'k'},
                 {2, 96.75, 99, 0, 0, ' '},  // through the level, close 99.5 above the high 99
                 {1, 98.375, 100, 0, 0, 'u'},
                 {2, 97, 98.5, 0, 0, 'k'},
                 {1, 98.5, 103, -4, 0, 'u'},
             },
             "ParaD");
  EXPECT_EQ(d[11].X().ParaB, 1);
  EXPECT_EQ(d[11].X().ParaHi, Currency(98.5));
}

TEST(SignalParabolicTest, FutureBarOnlyWhenDisplayedAndComputationStartHonoured) {
  TDatas d = MakeBars();
  d[11].X().ParaB = 7;  // stale
  ParabolicPass(d, SarParam(false), 0, 10, 10);
  EXPECT_EQ(d[11].X().ParaB, 0);
  // A later start makes its first priced bar the long start.
  d = MakeBars();
  ParabolicPass(d, SarParam(false), 4, 10, 10);
  EXPECT_EQ(d[3].X().ParaB, 0);
  EXPECT_EQ(d[4].X().ParaB, 2);
  EXPECT_EQ(d[4].X().ParaLo, Currency(100));
  EXPECT_EQ(d[4].X().ParaHi, Currency(105));
  EXPECT_FALSE(d[4].S().SimFlags[smPa1u]);
}

}  // namespace
