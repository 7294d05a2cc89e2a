// The safe-zone stops on the sample bars against Elder's definition, where
// they start and what a window without penetrations gives; the new-price
// counts through runs, reversals, dojis and one-price bars, and their marks.

#include "indicators/candles/SafeZoneNewPrice.h"

#include "CandleFixture.h"

namespace {

TEST_F(SampleCandleTest, SafeZoneStopsAreElders) {
  Param.EldSz2 = 10;
  Param.EldSz3 = 3;
  Param.SimSz1k = Cur(2);
  Param.SimSz1u = Cur(-2);
  RunCandles();
  const std::vector<double> hi = Highs(), lo = Lows();
  // A stop of bar i: the previous bar's extreme pushed out by twice the mean
  // penetration of the ten bars before i.
  auto stops = [&](size_t i, double& lower, double& upper) {
    double down = 0, up = 0;
    int nd = 0, nu = 0;
    for (size_t j = i - 10; j < i; ++j) {
      if (lo[j] < lo[j - 1]) down += lo[j - 1] - lo[j], ++nd;
      if (hi[j] > hi[j - 1]) up += hi[j] - hi[j - 1], ++nu;
    }
    lower = lo[i - 1] - 2 * (nd ? down / nd : 0);
    upper = hi[i - 1] + 2 * (nu ? up / nu : 0);
  };
  // The mean rounds once (half a unit), doubled, then the stop once more.
  const double tol = 3 * HalfUnit;
  for (int i = First(); i <= Last(); ++i) {
    double lowerMax = -1e18, upperMin = 1e18;
    for (size_t j = size_t(i) - 2; j <= size_t(i); ++j) {
      double l, u;
      stops(j, l, u);
      lowerMax = std::max(lowerMax, l);
      upperMin = std::min(upperMin, u);
      if (j == size_t(i)) {
        EXPECT_NEAR(D(i, &TDataIdx::EldSzU), l, tol) << i;
        EXPECT_NEAR(D(i, &TDataIdx::EldSzK), u, tol) << i;
      }
    }
    EXPECT_NEAR(D(i, &TDataIdx::EldSzUMax), lowerMax, tol) << i;
    EXPECT_NEAR(D(i, &TDataIdx::EldSzKMin), upperMin, tol) << i;
  }
}

class SafeZoneTest : public CandleTest {};

TEST_F(SafeZoneTest, StopsStartAfterTheWindowAndWithoutPenetrationSitOnThePreviousLow) {
  TDatas bars;
  for (int k = 0; k < 15; ++k)
    bars.push_back(MakeBar(1000 + 10 * k, 1010 + 10 * k + (k % 2) * 5, 995 + 10 * k, 1005 + 10 * k));
  Use(bars);
  Param.EldSz2 = 10;
  Param.EldSz3 = 3;
  Param.SimSz1k = Cur(2);
  Param.SimSz1u = Cur(-2);
  RunCandles();
  EXPECT_EQ(Bars[10].X().EldSzU, Cur(0)) << "bars 0 to 10 get nothing";
  EXPECT_EQ(Bars[10].X().EldSzK, Cur(0));
  EXPECT_EQ(Bars[11].X().EldSzU, Bars[10].Lo) << "lows only rose";
  // Highs rise by 15 and 5 in turn over bars 1..10: mean 10.
  EXPECT_EQ(Bars[11].X().EldSzK, Bars[10].Hi + Cur(20));
  EXPECT_EQ(Bars[12].X().EldSzUMax, Cur(0)) << "two bars with stops are not yet three";
  EXPECT_EQ(Bars[13].X().EldSzUMax, Bars[12].Lo);
  EXPECT_EQ(Bars[13].X().EldSzKMin, std::min({Bars[11].X().EldSzK, Bars[12].X().EldSzK, Bars[13].X().EldSzK}));
}

class NewPriceTest : public CandleTest {
 protected:
  std::vector<int> Counts(int TDataIdx::*f, int from) const {
    std::vector<int> v;
    for (int i = from; i < int(Bars.size()); ++i) v.push_back(Bars[size_t(i)].X().*f);
    return v;
  }
};

TEST_F(NewPriceTest, RisingRunAndItsReversal) {
  // A base bar, three white candles making new highs, then three black
  // candles each with a lower low and a lower close.
  Use({MakeBar(100, 102, 98, 100), MakeBar(100, 105, 99, 104), MakeBar(104, 108, 103, 107), MakeBar(107, 111, 106, 110),
       MakeBar(109, 109, 104, 105), MakeBar(105, 105, 101, 102), MakeBar(102, 102, 97, 98)});
  Param.Sin8Sp = 3;
  RunCandles();
  EXPECT_EQ(Counts(&TDataIdx::Sin8Cnt, 1), (std::vector<int>{1, 2, 3, 3, 3, -3}));
  EXPECT_EQ(Counts(&TDataIdx::Sin8Rev, 1), (std::vector<int>{0, 0, 0, -1, -2, 0}));
  EXPECT_EQ(Counts(&TDataIdx::Sin8Cnt1, 1), (std::vector<int>{1, 2, 3, -1, -2, -3}));
  // The marks: the last new high became the previous one, the reversal bar
  // both counter marks.
  const auto& m = C.Pass.State<TSafeZoneState>().Sin8Bars;
  EXPECT_EQ(m[0], 3) << "no counter new high to take over: the last new high stays";
  EXPECT_EQ(m[1], 6);
  EXPECT_EQ(m[2], 6);
  EXPECT_EQ(m[3], 6);
}

TEST_F(NewPriceTest, DojisAndOnePriceBars) {
  struct TCase {
    const char* Name;
    bool Sm;
    TData Bar;  // after a white bar closing at 100 with a high of 102
    int Cnt;
  };
  const TCase cases[] = {
      {"a doji above the close before, Sin8Sm on", true, MakeBar(101, 103, 100, 101), 2},
      {"a doji above the close before, Sin8Sm off", false, MakeBar(101, 103, 100, 101), 1},
      {"a doji at the close before", true, MakeBar(100, 103, 99, 100), 1},
      {"a one-price bar 10 % up", false, MakeBar(110, 110, 110, 110), 2},
      {"a one-price bar 9 % up", false, MakeBar(109, 109, 109, 109), 1},
  };
  for (const TCase& c : cases) {
    Use({MakeBar(95, 96, 94, 95), MakeBar(96, 102, 95, 100), c.Bar});
    Param.Sin8Sp = 3;
    Param.Sin8Sm = c.Sm;
    RunCandles();
    EXPECT_EQ(Bars[1].X().Sin8Cnt, 1) << c.Name;
    EXPECT_EQ(Bars[2].X().Sin8Cnt, c.Cnt) << c.Name;
  }
}

TEST_F(NewPriceTest, MarksStayInsideTheDisplay) {
  TDatas bars;
  for (int k = 0; k < 8; ++k) bars.push_back(MakeBar(100 + 5 * k, 106 + 5 * k, 99 + 5 * k, 105 + 5 * k));
  Use(bars);
  Param.Sin8Sp = 3;
  C.EIndex = 5;
  RunCandles();
  EXPECT_EQ(Bars[7].X().Sin8Cnt, 7);
  EXPECT_EQ(C.Pass.State<TSafeZoneState>().Sin8Bars[0], 5) << "the last new high shown";

  C.SIndex = 8;  // nothing shown: the marks keep 0
  C.EIndex = 9;
  RunCandles();
  EXPECT_EQ(C.Pass.State<TSafeZoneState>().Sin8Bars[0], 0);
}

}  // namespace
