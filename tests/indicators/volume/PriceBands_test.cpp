// Price-band volume: band bounds and the band of a weighted price, the
// three ways of splitting the volume, traded value, and counts the totals
// cannot hold.

#include "indicators/volume/PriceBands.h"

#include <gtest/gtest.h>

#include "IndicatorFixture.h"

namespace {

TEST(PriceBands, BandOfAWeightedPrice) {
  TPriceBands b;
  b.Reset(10, Cur(1000), Cur(1100));
  ASSERT_EQ(b.Count(), 10);
  EXPECT_EQ(b.Lower(1), Cur(1010));
  EXPECT_EQ(b.Middle(9), Cur(1095));
  struct {
    const char* Name;
    double P;
    int Band;
  } cases[] = {
      {"the lowest price opens band 0", 1000, 0},
      {"a lower bound belongs to its band", 1010, 1},
      {"just below an upper bound", 1019.9999, 1},
      {"the highest price counts in the top band", 1100, 9},
      {"above the range: the top band", 1200, 9},
      {"below the range: no band", 999.9999, -1},
      {"a bar without a price", 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(b.Band(Cur(c.P)), c.Band) << c.Name;
  for (int count : {0, -1, PriceBandMax + 1}) {
    b.Reset(count, Cur(1000), Cur(1100));
    EXPECT_EQ(b.Count(), 0) << count;
    EXPECT_EQ(b.Band(Cur(1050)), -1) << count;
  }
  b.Reset(PriceBandMax, Cur(1000), Cur(1100));
  EXPECT_EQ(b.Band(Cur(5000)), PriceBandMax - 1);
}

TEST(PriceBands, VolumeSplitByDirection) {
  // Weighted prices 1,000 .. 1,004 with one flat and one falling bar.
  TIndicatorFixture f{{1000, 1000, 1000, 1000, 100},
                      {1000, 1002, 1000, 1002, 200},    // up on its candle and its close
                      {1003, 1003, 1001, 1001, 400},    // down on both
                      {1002, 1002, 1002, 1002, 800},    // flat candle, close up
                      {1004, 1004, 1004, 1004, 1600}};  // up on the close
  TPriceBands b;
  auto run = [&](int d) {
    f.Param.KaDkD = d;
    b.Reset(1, Cur(1000), Cur(1004));
    for (int i = 0; i < 5; ++i) b.Add(f.C, i, 1.0);
  };
  run(0);
  EXPECT_EQ(b.Rest[0], Cur(3100));
  EXPECT_EQ(b.Up[0] + b.Down[0], Currency());
  run(1);
  EXPECT_EQ(b.Up[0], Cur(200));
  EXPECT_EQ(b.Down[0], Cur(400));
  EXPECT_EQ(b.Rest[0], Cur(2500));
  run(2);
  EXPECT_EQ(b.Up[0], Cur(200 + 800 + 1600)) << "bar 0 has no previous price: not counted";
  EXPECT_EQ(b.Down[0], Cur(400));
  EXPECT_EQ(b.Rest[0], Currency());
  run(3);
  EXPECT_EQ(b.Up[0] + b.Down[0] + b.Rest[0], Currency()) << "other values add nothing";
}

TEST(PriceBands, TradedValueAndVolumeScale) {
  TIndicatorFixture f{{990, 990, 990, 990, 100}, {995, 995, 995, 995, 300}, {1000, 1000, 1000, 1000, 0}};
  f.Param.KaDkD = 0;
  f.Param.KaDkBB = true;
  TPriceBands b;
  b.Reset(1, Cur(990), Cur(1000));
  for (int i = 0; i < 3; ++i) b.Add(f.C, i, 1.0);
  EXPECT_EQ(b.Rest[0], Cur(0.398));  // (100 + 300) x 995 / 1,000,000
  f.Param.KaDkBB = false;
  b.Reset(1, Cur(990), Cur(1000));
  b.Add(f.C, 1, 1000.0);
  EXPECT_EQ(b.Rest[0], Cur(300000));
}

}  // namespace
