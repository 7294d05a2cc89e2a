/*
 * Runs CalcRangeStats over small hand-made bar sets and compares the TRangeStats it fills with
 * figures worked out by hand; VolumeScale is checked on its own at its limits. Each bar row is
 * open, high, low, close and, where given, volume. The fixture binds the rows to the context f.C,
 * whose SIndex and EIndex choose the displayed bars, so a test that narrows the range must do so
 * before the call.
 */
#include "indicators/RangeStats.h"

#include <gtest/gtest.h>

#include "IndicatorFixture.h"

TEST(RangeStats, EmptyRange) {
  TIndicatorFixture f({{0, 0, 0, 0, 5}, {0, 0, 0, 0, 5}});
  TRangeStats s;
  // A stale index from an earlier run; the -1 expected below shows that the call resets it even
  // when no bar has a price.
  s.HiIdx = 4;
  CalcRangeStats(f.C, s);
  EXPECT_EQ(s.LastIdx, 0);
  EXPECT_EQ(s.PricedCnt, 0);
  EXPECT_EQ(s.HiIdx, -1);
  EXPECT_EQ(s.LoIdx, -1);
  EXPECT_EQ(s.DspAveDk, Currency());
  EXPECT_EQ(s.AveDaikin, Currency());
  EXPECT_EQ(s.AveBody, Currency());
  EXPECT_EQ(s.MinDkBar, Currency());
  EXPECT_EQ(s.DkScale, 1000);
  EXPECT_EQ(s.CntTbl[0][0], Currency());
  f.C.SIndex = 5, f.C.EIndex = 9;
  CalcRangeStats(f.C, s);
  EXPECT_EQ(s.PricedCnt, 0) << "a range past the data";
}

TEST(RangeStats, ExtremesAndAverages) {
  // Bar 0 lies before the displayed range; bar 3 has no price.
  TIndicatorFixture f({{50, 500, 1, 50, 900},
                       {100, 120, 95, 110, 30},
                       {112, 120, 90, 105, 20},
                       {0, 0, 0, 0, 0},
                       {104, 115, 90, 112, 40},
                       {0, 0, 0, 0, 0}});
  // Without this, bar 0 would take the high (500), the low (1) and the largest volume (900).
  f.C.SIndex = 1;
  TRangeStats s;
  CalcRangeStats(f.C, s);
  EXPECT_EQ(s.LastIdx, 4) << "the last priced bar, not the last bar";
  EXPECT_EQ(s.PricedCnt, 3);
  EXPECT_EQ(s.HiIdx, 2) << "a later equal high wins";
  EXPECT_EQ(s.LoIdx, 4) << "a later equal low wins";
  EXPECT_EQ(s.EdMin, Cur(105));
  EXPECT_EQ(s.EdMax, Cur(112));
  EXPECT_EQ(s.DspAveDk, Cur(30));
  EXPECT_EQ(s.MinDkBar, Cur(6));
  EXPECT_EQ(s.AveEd, Cur(109));
  EXPECT_EQ(s.AveBody, Cur(8.3333));  // (10 + 7 + 8) / 3
  // Turnover in millions: (110 x 30 + 105 x 20 + 112 x 40) / 1,000 / 3.
  EXPECT_EQ(s.AveDaikin, Cur(3.2933));
  EXPECT_EQ(s.DkScale, 1000) << "largest volume 40 thousand";
}

TEST(RangeStats, VolumeScaleThresholds) {
  struct TCase {
    double MaxDk, Want;
  };
  // The limit 100 still belongs to the larger factor, while 1e6 and 1e9 already belong to the
  // smaller one.
  const TCase cases[] = {{0, 1000},    {100, 1000},        {100.0001, 1},  {999999, 1},
                         {1e6, 0.001}, {999999999, 0.001}, {1e9, 0.000001}};
  for (const TCase& c : cases) EXPECT_EQ(VolumeScale(Cur(c.MaxDk)), c.Want) << c.MaxDk;
}

TEST(RangeStats, GapTables) {
  // Previous close, open, close per bar:
  //  1: 100 -> 103 up, closes 106 (up body 3)
  //  2: 106 -> 108 up, closes 104 (down body 4)
  //  3: 104 -> 104 no gap (counts only in N)
  //  4: 105 -> 101 down, closes 103 (up body 2)
  //  5: 103 -> 103 no gap
  TIndicatorFixture f({{99, 101, 98, 100},
                       {103, 107, 102, 106},
                       {108, 109, 103, 104},
                       {104, 106, 103, 105},
                       {101, 104, 100, 103},
                       {103, 104, 102, 103}});
  TRangeStats s;
  CalcRangeStats(f.C, s);
  const auto& up = s.CntTbl[0];
  EXPECT_EQ(up[0], Cur(2));
  // Bar 0 has no previous close, so five of the six bars count.
  EXPECT_EQ(up[1], Cur(40)) << "2 of 5 bars";
  EXPECT_EQ(up[2], Cur(2.5)) << "gaps 3 and 2";
  // The gaps 3 + 2 are divided by the previous closes 100 + 106, and the ratio is rounded to four
  // places before it becomes a percent.
  EXPECT_EQ(up[3], Cur(2.43)) << "5 / 206 = 0.0243 before the percent";
  EXPECT_EQ(up[4], Cur(50));
  EXPECT_EQ(up[5], Cur(3));
  // The body is measured against the bar's own close, 106, not its open.
  EXPECT_EQ(up[6], Cur(2.83)) << "3 / 106 = 0.0283";
  EXPECT_EQ(up[7], Cur(50));
  EXPECT_EQ(up[8], Cur(4));
  EXPECT_EQ(up[9], Cur(3.85)) << "4 / 104 = 0.0385";
  const auto& dn = s.CntTbl[1];
  EXPECT_EQ(dn[0], Cur(1));
  EXPECT_EQ(dn[1], Cur(20));
  EXPECT_EQ(dn[2], Cur(4));
  EXPECT_EQ(dn[3], Cur(3.81)) << "4 / 105 = 0.0381";
  EXPECT_EQ(dn[4], Cur(100));
  EXPECT_EQ(dn[5], Cur(2));
  EXPECT_EQ(dn[7], Cur(0));
  EXPECT_EQ(dn[8], Cur(0)) << "no down bar: 0, not a division by 0";
}
