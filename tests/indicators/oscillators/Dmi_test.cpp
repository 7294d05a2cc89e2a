// The directional movement system: both lines with Wilder's smoothing
// against the public definition on the sample bars, and the rule that equal
// moves count as none.

#include "indicators/oscillators/Dmi.h"

#include "OscillatorFixture.h"

namespace {

using DmiSampleTest = SampleOscillatorTest;

TEST_F(DmiSampleTest, WilderSmoothedLinesAreThePublicDefinition) {
  Param.Dmi10 = Param.Dmi11 = 14;
  Param.DmiD1 = Param.DmiD2 = 2;
  Param.Dmi21 = Param.Dmi22 = 14;
  Param.Dmi2D1 = Param.Dmi2D2 = 2;
  Run();

  // Wilder: +DM and -DM (the smaller one, and both when equal, count 0),
  // true range, all three smoothed over 14; +DI, -DI; DX; ADX its smoothing
  // over 14; ADXR the mean of ADX now and 14 bars back.
  const std::vector<double> hi = Highs(), lo = Lows(), close = Closes();
  const size_t n = close.size();
  std::vector<double> pdm(n), mdm(n), tr(n);
  for (size_t i = 1; i < n; ++i) {
    const double up = hi[i] - hi[i - 1], dn = lo[i - 1] - lo[i];
    pdm[i] = up > dn && up > 0 ? up : 0;
    mdm[i] = dn > up && dn > 0 ? dn : 0;
    tr[i] = std::max({hi[i] - lo[i], std::abs(hi[i] - close[i - 1]), std::abs(close[i - 1] - lo[i])});
  }
  const std::vector<double> sp = RefWilder(pdm, 14), sm = RefWilder(mdm, 14), st = RefWilder(tr, 14);
  std::vector<double> pdi(n), mdi(n), dx(n);
  for (size_t i = 1; i < n; ++i) {
    pdi[i] = 100 * sp[i] / st[i];
    mdi[i] = 100 * sm[i] / st[i];
    dx[i] = 100 * std::abs(pdi[i] - mdi[i]) / (pdi[i] + mdi[i]);
  }
  const std::vector<double> adx = RefWilder(dx, 14);

  // Each smoothed step rounds to 0.00005, so a smoothing over 14 lies within
  // 14 x 0.00005 of the exact one; a DI (a quotient rounded before x 100)
  // within 100 x (2 x that / TR + 0.00005); DX moves by at most 200 / (+DI +
  // -DI) per unit of the two DIs; ADX stays within the largest DX error plus
  // its own rounding.
  const double smooth = 14 * 0.00005;
  std::vector<double> tolDi(n), tolDx(n);
  double tolAdx = 0;
  for (int i = C.CalcStart; i <= Last(); ++i) {
    tolDi[size_t(i)] = 100 * (2 * smooth / st[size_t(i)] + 0.00005);
    tolDx[size_t(i)] = 400 * tolDi[size_t(i)] / (pdi[size_t(i)] + mdi[size_t(i)]) + 0.00005;
    tolAdx = std::max(tolAdx, tolDx[size_t(i)] + smooth);
  }
  for (int i = First(); i <= Last(); ++i) {
    const size_t k = size_t(i);
    EXPECT_NEAR(D(i, &TDataIdx::DMI1), pdi[k], tolDi[k]) << i;
    EXPECT_NEAR(D(i, &TDataIdx::DmiMinus), mdi[k], tolDi[k]) << i;
    EXPECT_NEAR(D(i, &TDataIdx::Adx), adx[k], tolAdx) << i;
    EXPECT_NEAR(D(i, &TDataIdx::Dx2), dx[k], tolDx[k]) << i;
    EXPECT_NEAR(D(i, &TDataIdx::Adx2), adx[k], tolAdx) << i;
    EXPECT_NEAR(D(i, &TDataIdx::Adxr2), (adx[k] + adx[k - 14]) / 2, tolAdx) << i;
  }
  // The bound stays small beside ADX values of 10 to 60.
  EXPECT_LT(tolAdx, 0.25);
}

// Bar 2 against bar 1 with a one-bar smoothing: the DIs are the raw moves in
// percent of the true range.
TEST_F(OscillatorTest, OnlyTheLargerMoveCounts) {
  struct TCase {
    const char* Name;
    double Hi, Lo;  // of bar 2; bar 1 spans 100..110 and closes at 105
    double Pdi, Mdi;
  };
  const TCase cases[] = {
      {"equal moves count as none", 112, 98, 0, 0},
      {"a larger rise is +DM", 113, 99, 21.4286, 0},
      {"a larger fall is -DM", 111, 96, 0, 26.6667},
      {"an inside bar has no move", 108, 102, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Use({MakeBar(100, 110, 100, 105), MakeBar(100, 110, 100, 105), MakeBar(105, c.Hi, c.Lo, 105)});
    Param.Dmi10 = Param.Dmi11 = 1;
    Param.DmiD1 = Param.DmiD2 = 0;
    Run();
    EXPECT_EQ(D(2, &TDataIdx::DMI1), c.Pdi);
    EXPECT_EQ(D(2, &TDataIdx::DmiMinus), c.Mdi);
  }
}

}  // namespace
