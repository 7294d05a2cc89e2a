// Aroon and Wilder's ATR on the sample bars against the public definitions;
// Aroon at the ends of its window and on ties, the narrow-range rank and the
// place of the close in its range, and the close range of the volatility
// system.

#include "indicators/bands/AroonAtr.h"

#include "BandsFixture.h"

namespace {

TEST_F(SampleBandsTest, AroonAndWilderAtrAreThePublicDefinitions) {
  Param.Arn1 = 26;  // a window of 26 bars: the usual Aroon of period 25
  Param.Atr1 = 20;
  Param.AtrD1 = 0;
  Param.Atr2 = 14;
  Param.AtrD2 = 2;  // Wilder's smoothing
  RunBands();
  const std::vector<double> hi = Highs(), lo = Lows(), close = Closes();
  // Wilder's ATR from the start of the sample: the mean of the first 14 true
  // ranges, then (13 x previous + TR) / 14. The pass starts 412 bars before
  // the first shown bar from its first TR; the seeds' difference has shrunk
  // by (13 / 14)^412 < 1e-13 there.
  std::vector<double> atr(close.size());
  double sum = 0;
  for (size_t k = 1; k < close.size(); ++k) {
    const double tr = std::max({hi[k] - lo[k], close[k - 1] - lo[k], hi[k] - close[k - 1]});
    if (k <= 14) {
      sum += tr;
      atr[k] = sum / double(k);
    } else {
      atr[k] = (13 * atr[k - 1] + tr) / 14;
    }
  }
  // Each smoothing step rounds by at most half a unit and carries 13/14 of
  // the error before it: at most 14 half units in all.
  const double tolAtr = 14 * HalfUnit;
  int checked = 0;
  for (int i = First(); i <= Last(); ++i) {
    const size_t k = size_t(i);
    EXPECT_NEAR(D(i, &TDataIdx::Atr), atr[k], tolAtr) << i;
    double base = 0;
    for (size_t j = k - 19; j <= k; ++j) base += close[j] / 20;
    EXPECT_NEAR(D(i, &TDataIdx::AtrBase), base, HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::AtrK), (close[k] - D(i, &TDataIdx::AtrBase)) / D(i, &TDataIdx::Atr), HalfUnit) << i;

    // Aroon over the 26 bars ending here, when no extreme is tied.
    size_t kh = k, kl = k;
    int ties = 0;
    for (size_t j = k - 25; j <= k; ++j) {
      if (hi[j] > hi[kh]) kh = j;
      if (lo[j] < lo[kl]) kl = j;
    }
    for (size_t j = k - 25; j <= k; ++j) ties += (hi[j] == hi[kh]) + (lo[j] == lo[kl]);
    if (ties > 2) continue;
    const double up = 100.0 * (25 - double(k - kh)) / 25, down = 100.0 * (25 - double(k - kl)) / 25;
    EXPECT_NEAR(D(i, &TDataIdx::ArnUp), 2 * up - 100, HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::ArnDn), 2 * down - 100, HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::Arn), up - down, 2 * HalfUnit) << i;
    ++checked;
  }
  EXPECT_GT(checked, Shown / 2);
}

TEST_F(BandsTest, AroonAtTheEndsOfItsWindowAndOnTies) {
  struct TCase {
    const char* Name;
    std::vector<int> HighBars;  // bars whose high is 15
    double Up;
  };
  const TCase cases[] = {
      {"highest high on the current bar", {6}, 100},
      {"highest high on the oldest bar of the window", {2}, -100},
      {"a tie goes to the newest bar", {3, 5}, 50},
      {"all highs equal", {}, 100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDatas bars(7, MakeBar(10, 11, 9, 10));
    bars[1].Hi = Cur(20);  // outside the window of 5 bars ending at bar 6
    bars[4].Lo = Cur(5);   // the lowest low, two bars back
    for (int j : c.HighBars) bars[size_t(j)].Hi = Cur(15);
    Use(bars, 6);
    Param.Arn1 = 5;
    RunBands();
    const TData& b = Bars[6];
    EXPECT_EQ(b.X().ArnUp, Cur(c.Up));
    EXPECT_EQ(b.X().ArnDn, Cur(0));  // 200 x (4 - 2) / 4 - 100
    EXPECT_EQ(b.X().Arn, Cur(c.Up / 2));
    EXPECT_EQ(Bars[5].X().ArnUp, Cur(0));  // before the first shown bar: not computed
  }
}

TEST_F(BandsTest, NarrowRangeRankAndPlace) {
  struct TCase {
    const char* Name;
    double R2, R3, R4;  // half-ranges of bars 2..4 around 10
    int Rank;
  };
  const TCase cases[] = {
      {"the narrowest range of the window", 2, 1.5, 0.5, 1},
      {"the widest range of the window", 0.5, 1, 2, 3},
      {"equal ranges do not raise the rank", 1, 1, 1, 1},
      {"one narrower range", 0.5, 1, 1, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Use({MakeBar(10, 11, 9, 10), MakeBar(10, 11, 9, 10), MakeBar(10, 10 + c.R2, 10 - c.R2, 10),
         MakeBar(10, 10 + c.R3, 10 - c.R3, 10), MakeBar(10, 10 + c.R4, 10 - c.R4, 10.25)});
    Param.NRng1 = 3;
    Param.Vvs1 = 3;
    RunBands();
    EXPECT_EQ(Bars[2].X().NrRank, 0);  // two ranges so far
    EXPECT_EQ(Bars[2].X().NRD, Cur(50));
    EXPECT_EQ(Bars[2].X().VvsHi, Cur(0));
    const TData& b = Bars[4];
    EXPECT_EQ(b.X().NrTr, Cur(2 * c.R4));
    EXPECT_EQ(b.X().NrRank, c.Rank);
    const double h = 10 + std::max({c.R2, c.R3, c.R4}), l = 10 - std::max({c.R2, c.R3, c.R4});
    EXPECT_EQ(b.X().NrHi, Cur(h));
    EXPECT_EQ(b.X().NrLo, Cur(l));
    EXPECT_EQ(b.X().NRD, Cur(100) * ((Cur(10.25) - Cur(l)) / (Cur(h) - Cur(l))));
    EXPECT_EQ(b.X().VvsHi, Cur(10.25));
    EXPECT_EQ(b.X().VvsLo, Cur(10));
  }
  // A flat window: no range to place the close in.
  Use({MakeBar(10, 10, 10, 10), MakeBar(10, 10, 10, 10), MakeBar(10, 10, 10, 10), MakeBar(10, 10, 10, 10)});
  RunBands();
  EXPECT_EQ(Bars[3].X().NrRank, 1);
  EXPECT_EQ(Bars[3].X().NRD, Cur(50));
}

}  // namespace
