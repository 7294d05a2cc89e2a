// The regression vector against the least-squares slope on the sample bars,
// its scale on day and minute bars, when it is computed at all, and the
// optional fourth and fifth candle-colour averages.

#include "indicators/oscillators/RegressionVector.h"

#include "OscillatorFixture.h"

namespace {

using VectorSampleTest = SampleOscillatorTest;

TEST_F(VectorSampleTest, VectorIsTheLeastSquaresSlopeInPerMilleOfTheMean) {
  const int n = 20;
  Param.Vec1 = n;
  Param.Vec2 = 5;
  C.ChtIndexs.Include(chiVec);
  Run();
  const std::vector<double> close = Closes();
  for (int i = First(); i <= Last(); ++i) {
    // Least squares over x = 1..n.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int j = 1; j <= n; ++j) {
      const double y = close[size_t(i - n + j)];
      sx += j, sy += y, sxx += j * j, sxy += j * y;
    }
    const double mean = sy / n;
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // The mean is rounded to 0.00005, which moves the numerator by at most
    // sx x 0.00005 (+ 0.00005 for the product); the slope in percent rounds
    // to 0.00005, x 10 for the scale, and the quotient by the mean rounds
    // once more.
    const double den = sxx - sx * sx / n;
    const double tolSlope = 100 * (sx * 0.00005 + 0.00005) / den + 0.00005;
    const double vec = 1000 * slope / mean;
    EXPECT_NEAR(D(i, &TDataIdx::Vec), vec, 10 * tolSlope / mean + std::abs(vec) * 0.00005 / mean + 0.00005) << i;
  }
}

TEST_F(OscillatorTest, VectorOfAOnePerBarRiseIsAThousandOverTheMean) {
  struct TCase {
    const char* Name;
    TChartStyle Style;
    double Scale;
  };
  for (const TCase& c : {TCase{"day bars", chtDay, 1000}, TCase{"minute bars", chtFun, 10000}}) {
    SCOPED_TRACE(c.Name);
    std::vector<double> closes;
    for (int i = 0; i < 30; ++i) closes.push_back(100 + i);
    Use(BarsFromCloses(closes));
    C.Style = c.Style;
    C.ChtIndexs.Include(chiVec);
    Param.Vec1 = 10;
    Param.Vec2 = 3;
    Run();
    EXPECT_EQ(D(9, &TDataIdx::Vec), 0);  // the window needs bar I - 10
    for (int i = 10; i < 30; ++i) {
      const double mean = 100 + i - 4.5;
      EXPECT_EQ(Bars[size_t(i)].X().Vec, Currency(c.Scale) / Currency(mean)) << i;
    }
    EXPECT_EQ(Bars[29].X().VecSg, (Bars[27].X().Vec + Bars[28].X().Vec + Bars[29].X().Vec) / Currency(3));
  }
}

TEST_F(OscillatorTest, VectorIsComputedOnlyWhenShownOrSimulated) {
  std::vector<double> closes;
  for (int i = 0; i < 30; ++i) closes.push_back(100 + i);
  Use(BarsFromCloses(closes));
  Param.Vec1 = 10;
  Param.Vec2 = 3;
  Run();
  EXPECT_EQ(Bars[29].X().Vec, Currency());
  EXPECT_EQ(Bars[29].X().VecSg, Currency());
  C.SimsOn.Include(smVc1u);
  C.Simulations.Include(smVc1u);
  Run();
  EXPECT_NE(Bars[29].X().Vec, Currency());
}

TEST_F(OscillatorTest, FourthAndFifthCandleColourAveragesAreOptional) {
  std::vector<double> closes;
  for (int i = 0; i < 12; ++i) closes.push_back(100 + i);
  Use(BarsFromCloses(closes));
  for (TData& b : Bars) b.X().KInYoAv4 = b.X().KInYoAv5 = Currency(-1);
  Param.KInYoD = 0;
  Param.KInYo1 = 2;
  Param.KInYo2 = 3;
  Param.KInYo3 = 4;
  Param.KInYo4 = 5;
  Param.KInYo5 = 0;
  Run();
  EXPECT_EQ(D(11, &TDataIdx::KInYoAv1), 110.5);
  EXPECT_EQ(D(11, &TDataIdx::KInYoAv4), 109);
  EXPECT_EQ(D(11, &TDataIdx::KInYoAv5), -1);
}

// The pass carries the window's sums from bar to bar: each bar's vector is
// the one a pass started at that bar computes, also with unpriced bars in
// the windows (left out of the fit) and after them (the pass skips them), and
// it is the least-squares slope over the priced bars of the window.
TEST_F(OscillatorTest, VectorCarriedAlongThePassIsTheVectorOfItsOwnWindow) {
  std::vector<double> closes;
  for (int i = 0; i < 70; ++i) closes.push_back(i == 15 || i == 16 || i == 40 ? 0 : 100 + (i * 7) % 13 + 0.37 * i);
  Use(BarsFromCloses(closes));
  C.ChtIndexs.Include(chiVec);
  const int n = 12;
  Param.Vec1 = n;
  Param.Vec2 = 3;
  Run();
  const TDatas carried = Bars;
  for (int i = n; i < int(Bars.size()); ++i) {
    if (closes[size_t(i)] <= 0) continue;
    C.Pass.Reset();
    const TData prev = Bars[size_t(i - 1)];
    VectorBar(C, i, prev, prev.Ed > Currency());
    EXPECT_EQ(carried[size_t(i)].X().Vec, Bars[size_t(i)].X().Vec) << i;
    double cnt = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int j = 1; j <= n; ++j) {
      const double y = closes[size_t(i - n + j)];
      if (y <= 0) continue;
      cnt += 1, sx += j, sy += y, sxx += j * j, sxy += j * y;
    }
    const double slope = (cnt * sxy - sx * sy) / (cnt * sxx - sx * sx);
    EXPECT_NEAR(D(i, &TDataIdx::Vec), 1000 * slope / (sy / cnt), 0.01) << i;
  }
}

}  // namespace
