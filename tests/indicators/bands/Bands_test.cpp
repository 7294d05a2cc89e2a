// Bollinger bands, the four-band set and the Keltner channel on the sample
// bars against the public definitions; the Keltner channel following
// Bollinger A's averaging mode, a four-band group too short for its bar, and
// the scalping marks with and without the fractal condition.

#include "indicators/bands/Bands.h"

#include "BandsFixture.h"

namespace {

// The population deviation of x[k - n + 1 .. k] around its mean, and the mean.
void RefBand(const std::vector<double>& x, size_t k, int n, double& mid, double& sd) {
  double sum = 0;
  for (size_t j = k + 1 - size_t(n); j <= k; ++j) sum += x[j];
  mid = sum / n;
  double sq = 0;
  for (size_t j = k + 1 - size_t(n); j <= k; ++j) sq += (x[j] - mid) * (x[j] - mid);
  sd = std::sqrt(sq / n);
}

TEST_F(SampleBandsTest, BollingerFourBandAndKeltnerAreThePublicDefinitions) {
  Param.BoriA1 = 20;  // simple average of the close
  Param.Bo4AvA = 0;
  Param.Bo4KiA = 20;
  Param.Bo4SiA = Currency(2);
  Param.Kelt = 20;
  Param.KltAtr = Currency(2);
  RunBands();
  const std::vector<double> hi = Highs(), lo = Lows(), close = Closes();
  std::vector<double> typ(close.size()), tr(close.size());
  for (size_t k = 1; k < close.size(); ++k) {
    typ[k] = (hi[k] + lo[k] + close[k]) / 3;
    tr[k] = std::max({hi[k] - lo[k], close[k - 1] - lo[k], hi[k] - close[k - 1]});
  }
  for (int i = First(); i <= Last(); ++i) {
    const size_t k = size_t(i);
    double mid, sd;
    RefBand(close, k, 20, mid, sd);
    // The middle rounds once. The mean square rounds to 0.00005, which moves
    // its root by at most 0.00005 / (2 sd), and the root rounds once more;
    // the rounded middle changes the mean square by its square (< 3e-9).
    const double tolSd = HalfUnit + 0.00005 / (2 * sd) + 3e-9 / (2 * sd);
    EXPECT_NEAR(D(i, &TDataIdx::BoAMid), mid, HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::BoASg), sd, tolSd) << i;
    EXPECT_NEAR(D(i, &TDataIdx::BoAUp3), mid + 3 * sd, HalfUnit + 3 * tolSd) << i;
    EXPECT_NEAR(D(i, &TDataIdx::BoALo1), mid - sd, HalfUnit + tolSd) << i;
    // %b against the stored lines: one quotient rounded.
    EXPECT_NEAR(D(i, &TDataIdx::BoAB), (close[k] - D(i, &TDataIdx::BoAMid)) / D(i, &TDataIdx::BoASg), HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::Bo4AMid), mid, HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::Bo4AUp), mid + 2 * sd, HalfUnit + 2 * tolSd) << i;
    EXPECT_NEAR(D(i, &TDataIdx::Bo4ALo), mid - 2 * sd, HalfUnit + 2 * tolSd) << i;

    // Keltner: the typical prices round one by one before their average
    // rounds; the true ranges are exact and their average rounds once.
    double tmid = 0, atr = 0;
    for (size_t j = k - 19; j <= k; ++j) tmid += typ[j] / 20, atr += tr[j] / 20;
    EXPECT_NEAR(D(i, &TDataIdx::KeltMid), tmid, 2 * HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::KeltAtr), atr, HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::KeltUp), tmid + 2 * atr, 4 * HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::KeltLo), tmid - 2 * atr, 4 * HalfUnit) << i;
  }
  const TBandsState& s = C.Pass.State<TBandsState>();
  double sgMax = 0, sgMin = 1e18;
  for (int i = First(); i <= Last(); ++i) {
    sgMax = std::max(sgMax, D(i, &TDataIdx::BoASg));
    sgMin = std::min(sgMin, D(i, &TDataIdx::BoASg));
  }
  EXPECT_DOUBLE_EQ(s.BoASgMax.ToDouble(), sgMax);
  EXPECT_DOUBLE_EQ(s.BoASgMin.ToDouble(), sgMin);
  // Band B is off (period 0): its extremes keep their start values.
  EXPECT_EQ(s.BoBSgMax, Currency(TrackHighStart));
  EXPECT_EQ(s.BoBSgMin, Currency(TrackLowStart));
}

// Keltner follows Bollinger A's mode: exponential averages seeded by the
// first true range and the previous typical price with mode 1, a ring and a
// simple average (nothing until the ring is full) otherwise.
TEST_F(BandsTest, KeltnerFollowsBollingerAMode) {
  Use({MakeBar(100, 102, 98, 100), MakeBar(100, 104, 99, 103), MakeBar(103, 106, 101, 105),
       MakeBar(105, 105, 100, 101)});
  Param.Kelt = 3;
  Param.KltAtr = Currency(1);
  Param.BoriAM = 1;
  RunBands();
  // Bar 1: TR 5, typical 102; seeds TR 5 and typical(0) 100.
  EXPECT_EQ(Bars[1].X().KeltAtr, Cur(5));
  EXPECT_EQ(Bars[1].X().KeltMid, Cur(101));  // 0.5 x 102 + 0.5 x 100
  EXPECT_EQ(Bars[2].X().KeltAtr, Cur(5));    // TR 5 again
  EXPECT_EQ(Bars[2].X().KeltUp, Bars[2].X().KeltMid + Cur(5));

  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    Use({MakeBar(100, 102, 98, 100), MakeBar(100, 104, 99, 103), MakeBar(103, 106, 101, 105),
         MakeBar(105, 105, 100, 101)});
    Param.BoriAM = mode;
    RunBands();
    EXPECT_EQ(Bars[2].X().KeltAtr, Cur(0));  // two true ranges so far
    EXPECT_EQ(Bars[2].X().KeltUp, Cur(0));
    EXPECT_EQ(Bars[3].X().KeltAtr, Cur(5));  // (5 + 5 + 5) / 3
    EXPECT_EQ(Bars[3].X().KeltMid, (Cur(102) + Cur(104) + Cur(102)) / Cur(3));
  }
}

TEST_F(BandsTest, FourBandGroupWritesNothingUntilItsPeriodIsBelowTheBar) {
  TDatas bars{MakeBar(10, 10, 10, 10), MakeBar(12, 12, 12, 12), MakeBar(14, 14, 14, 14), MakeBar(16, 16, 16, 16)};
  Param.Bo4AvB = 0;
  Param.Bo4KiB = 3;
  Param.Bo4SiB = Currency(1);
  Use(bars);
  RunBands();
  for (int i = 0; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Bars[size_t(i)].X().Bo4BMid, Cur(0));
    EXPECT_EQ(Bars[size_t(i)].X().Bo4BUp, Cur(0));
    EXPECT_EQ(Bars[size_t(i)].X().Bo4BLo, Cur(0));
  }
  bars.push_back(MakeBar(18, 18, 18, 18));
  Use(bars);
  RunBands();
  // N = 3 < I = 4: the mean of 14, 16 and 18 and the root of the mean
  // square 8 / 3, rounded to 2.6667 before its root.
  EXPECT_EQ(Bars[4].X().Bo4BMid, Cur(16));
  EXPECT_EQ(Bars[4].X().Bo4BUp, Cur(16) + Currency(std::sqrt(2.6667)));
  EXPECT_EQ(Bars[4].X().Bo4BLo, Cur(16) - Currency(std::sqrt(2.6667)));
  EXPECT_EQ(Bars[4].X().Bo4AMid, Cur(0));  // group A has period 0
}

TEST_F(BandsTest, ScalpingMarks) {
  struct TCase {
    const char* Name;
    std::vector<TData> Bars;
    bool FractalRule;
    char Mark;
    double Stop;
  };
  // A bottom at bar 2 (lows 9, 8, 5, 7, 8) followed by three rising closes;
  // the same path without the bottom (bar 2's low 9) carries no mark there.
  const std::vector<TData> bottom{MakeBar(10, 11, 9, 10), MakeBar(10, 11, 8, 9), MakeBar(9, 10, 5, 8),
                                  MakeBar(8, 12, 7, 11), MakeBar(11, 13, 8, 12)};
  const std::vector<TData> flat{MakeBar(10, 11, 9, 10), MakeBar(10, 11, 9, 9), MakeBar(9, 10, 9, 8),
                                MakeBar(8, 12, 9, 11), MakeBar(11, 13, 9, 12)};
  const std::vector<TData> falling{MakeBar(10, 11, 9, 10), MakeBar(10, 11, 9, 10), MakeBar(10, 14, 9, 13),
                                   MakeBar(13, 13, 9, 12), MakeBar(12, 12, 9, 11)};
  const TCase cases[] = {
      {"three rising closes mark a buy", bottom, false, 'K', 5},
      {"with the fractal rule the window opens on a bottom", bottom, true, 'K', 5},
      {"with the fractal rule and no bottom nothing is marked", flat, true, 0, 0},
      {"without the rule the same path marks a buy", flat, false, 'K', 9},
      {"three falling closes mark a sell at the first high", falling, false, 'U', 14},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Use(TDatas(c.Bars.begin(), c.Bars.end()));
    Param.Scalp = 3;
    Param.ScalD0 = c.FractalRule;
    Param.FrcBe = 2;
    Param.FrcAf = 2;
    RunBands();
    const TData& b = Bars[4];
    EXPECT_EQ(b.X().ScalMk, c.Mark);
    EXPECT_EQ(b.X().ScalStop, Currency(c.Stop));
    if (c.Mark) EXPECT_EQ(b.X().ScalPr, b.Ed);
  }
}

}  // namespace
