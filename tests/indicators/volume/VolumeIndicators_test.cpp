// On-balance volume and the force index on the sample bars against the
// public definitions; the gates of the volume steps, the volume ratio, every
// SVR input, an SVR mode that writes no line, and an SVR failure that is
// logged while the force index still runs; the extended value of money
// by its whole-unit shortcut.

#include "indicators/volume/VolumeIndicators.h"

#include <QFile>
#include <cstring>
#include <limits>

#include "BandsFixture.h"
#include "components/ErrorReport.h"

namespace {

TEST_F(SampleBandsTest, ObvAndForceIndexAreThePublicDefinitions) {
  Param.Obv2 = 5;
  Param.Obv3 = 10;
  Param.ForD1 = 1;
  Param.For1 = 13;
  Param.For2 = 2;
  RunBands();
  const std::vector<double> close = Closes();
  const std::vector<double> vol = Series([](const TData& b) { return b.Dk; });
  // Both run from the first bar of the pass; every sample bar has volume.
  std::vector<double> obv, force;
  double o = 0;
  for (int i = C.CalcStart; i <= Last(); ++i) {
    const size_t k = size_t(i);
    ASSERT_GT(vol[k], 0) << i;
    o += close[k] > close[k - 1] ? vol[k] : close[k] < close[k - 1] ? -vol[k] : 0;
    obv.push_back(o);
    force.push_back((close[k] - close[k - 1]) * vol[k]);
  }
  const std::vector<double> ema = RefEma(force, 13);
  const double tol = EmaRoundingBound(force, 13);
  for (int i = First(); i <= Last(); ++i) {
    const size_t n = size_t(i - C.CalcStart);
    // Volumes have at most four decimals: the running sum is exact.
    EXPECT_NEAR(D(i, &TDataIdx::Obv2), obv[n], 1e-6) << i;
    EXPECT_NEAR(D(i, &TDataIdx::ObvAv1), (obv[n] + obv[n - 1] + obv[n - 2] + obv[n - 3] + obv[n - 4]) / 5, HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::ForAv1), ema[n], tol) << i;
  }
  const TVolumeState& s = C.Pass.State<TVolumeState>();
  EXPECT_NEAR(s.ObvHi.ToDouble(), *std::max_element(obv.end() - Shown, obv.end()), 1e-6);
  EXPECT_NEAR(s.ObvLo.ToDouble(), *std::min_element(obv.end() - Shown, obv.end()), 1e-6);
}

class VolumeTest : public BandsTest {
 protected:
  void SetUp() override {
    Param.Obv2 = 1;
    Param.Obv3 = 1;
    Param.Vol1 = 1;
    Param.Svr1 = 1;
    Param.Svr2 = 1;
    Param.SvrSg = Currency(1);
    Param.For1 = 1;
    Param.For2 = 1;
    Param.ForD1 = 0;
    Param.VoAd1 = 1;
    Param.VoAd2 = 1;
  }
};

TEST_F(VolumeTest, WithoutVolumeNothingIsWritten) {
  Use({MakeBar(10, 11, 9, 10, 5), MakeBar(10, 12, 9, 11, 5), MakeBar(11, 12, 8, 9, 5)});
  C.HasDk = false;
  RunBands();
  for (const TData& b : Bars) {
    EXPECT_EQ(b.X().Obv2, Cur(0));
    EXPECT_EQ(b.X().Vo, Cur(0));
    EXPECT_EQ(b.X().SVR, Cur(0));
    EXPECT_EQ(b.X().ForAv1, Cur(0));
    EXPECT_EQ(b.X().AdSum, Cur(0));
  }
}

TEST_F(VolumeTest, ABarWithoutVolumeOnlyAddsZeroToTheObv) {
  Use({MakeBar(10, 10, 10, 10, 5), MakeBar(10, 12, 10, 11, 10), MakeBar(11, 13, 11, 12, 0),
       MakeBar(12, 14, 10, 13, 10)});
  C.HasDk = true;
  RunBands();
  EXPECT_EQ(Bars[1].X().Obv2, Cur(10));
  EXPECT_EQ(Bars[2].X().Obv2, Cur(10));
  EXPECT_EQ(Bars[3].X().Obv2, Cur(20));
  EXPECT_EQ(Bars[1].X().ForAv1, Cur(10));  // (11 - 10) x 10
  EXPECT_EQ(Bars[2].X().ForAv1, Cur(0));
  EXPECT_EQ(Bars[2].X().Vo, Cur(0));
  EXPECT_EQ(Bars[2].X().AdSum, Cur(0));
  // Accumulation/distribution: (C - O) / (H - L) x V, from the open.
  EXPECT_EQ(Bars[1].X().AdSum, Cur(5));    // 1 / 2 x 10
  EXPECT_EQ(Bars[3].X().AdSum, Cur(2.5));  // the bar before kept 0; 1 / 4 x 10
}

TEST_F(VolumeTest, VolumeRatioCountsAnUnchangedCloseHalfEachWay) {
  Use({MakeBar(100, 100, 100, 100, 1), MakeBar(101, 101, 101, 101, 10), MakeBar(101, 101, 101, 101, 4),
       MakeBar(100, 100, 100, 100, 6)});
  C.HasDk = true;
  Param.Vol1 = 3;
  Param.Vol2 = 2;
  RunBands();
  EXPECT_EQ(Bars[2].X().Vo, Cur(0));        // the window is not full yet
  EXPECT_EQ(Bars[3].X().Vo, Cur(60));       // (10 + 2) / (12 + 8)
  EXPECT_EQ(Bars[3].X().VoLine2, Cur(20));  // (0 + 2) / (2 + 8)
}

TEST_F(VolumeTest, EverySvrInput) {
  // Over one bar the SVR line is its input. Bar 1 rises (true range 3,
  // volume 2), bar 2 falls (true range 3, volume 3); the cumulative inputs
  // start on bar 1, the first bar that reached the SVR step.
  struct TCase {
    int Mode;
    double X1, X2;
  };
  const TCase cases[] = {
      {0, 22, 27}, {1, 2, -6}, {2, 2, -4}, {3, 6, 9}, {4, 6, -3}, {5, 11, 9},
      {6, 1, -2},  {7, 1, -1}, {8, 3, 3},  {9, 3, 0}, {10, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    Use({MakeBar(10, 10, 10, 10, 1), MakeBar(10, 12, 9, 11, 2), MakeBar(11, 11, 8, 9, 3)});
    C.HasDk = true;
    Param.SvrD = c.Mode;
    RunBands();
    EXPECT_EQ(Bars[1].X().SVR, Cur(c.X1));
    EXPECT_EQ(Bars[2].X().SVR, Cur(c.X2));
    EXPECT_EQ(Bars[2].X().SvrSig, Cur(c.X2));
  }
}

TEST_F(VolumeTest, SvrLineModes) {
  // Exponential chains over 3 (alpha 0.5) of the inputs 22, 27 (mode 0),
  // each stage seeded by the stage before on the bar before: bar 1 has
  // E1 22, E2 11 (its seed, bar 0's E1, is 0), E3 5.5; bar 2 E1 24.5,
  // E2 17.75, E3 11.625.
  struct TCase {
    const char* Name;
    int Line, Signal;
    double Svr, Sig;  // of bar 2; -1: left as it was (7)
  };
  const TCase cases[] = {
      {"single", 1, 1, 24.5, 24.5},
      {"double", 2, 2, 31.25, 31.25},
      {"triple", 3, 3, 31.875, 31.875},
      {"no such line mode: SVR unwritten, the signal still made", 5, 0, -1, 27},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Use({MakeBar(10, 10, 10, 10, 1), MakeBar(10, 12, 9, 11, 2), MakeBar(11, 11, 8, 9, 3)});
    Bars[2].X().SVR = Cur(7);
    C.HasDk = true;
    Param.SvrD = 0;
    Param.Svr1 = 3;
    Param.Svr2 = c.Signal == 0 ? 1 : 3;
    Param.SvrD1 = c.Line;
    Param.SvrD2 = c.Signal;
    RunBands();
    EXPECT_EQ(Bars[2].X().SVR, c.Svr < 0 ? Cur(7) : Cur(c.Svr));
    EXPECT_EQ(Bars[2].X().SvrSig, Cur(c.Sig));
  }
}

TEST(GetSvrSpan, LargerOfTheTwoTerms) {
  struct TCase {
    int Svr1, Svr2, D1, D2, Span;
  };
  const TCase cases[] = {
      {10, 3, 0, 0, 20},  {10, 3, 2, 0, 30},  {10, 3, 3, 0, 40},  {10, 20, 1, 1, 40},
      {10, 20, 1, 2, 60}, {10, 20, 1, 3, 80}, {10, 20, 1, 4, 50}, {10, 20, 1, 7, 20},
  };
  for (const TCase& c : cases) {
    TChartParam p{};
    p.Svr1 = c.Svr1;
    p.Svr2 = c.Svr2;
    p.SvrD1 = c.D1;
    p.SvrD2 = c.D2;
    EXPECT_EQ(GetSvrSpan(p), c.Span) << c.Svr1 << " " << c.Svr2 << " " << c.D1 << " " << c.D2;
  }
}

QString AllLogs() {
  QString all;
  for (int n = 0; n <= 9; ++n) {
    QFile f(ErrorLogName(n));
    if (f.open(QIODevice::ReadOnly)) all += QString::fromLatin1(f.readAll());
  }
  return all;
}

// The shortcut for whole units gives money's own extended value bit for
// bit, whole or not, of either sign, up to the ends of the money range.
TEST(ExtendedMoney, IsMoneysExtendedValue) {
  const int64_t big = std::numeric_limits<int64_t>::max();
  for (const int64_t raw :
       {int64_t{0}, int64_t{10000}, int64_t{-10000}, int64_t{12345678} * 10000, int64_t{1}, int64_t{-1}, int64_t{5000},
        int64_t{123456789}, int64_t{-987654321}, big - big % 10000, big, -big - 1, -(big - big % 10000)}) {
    const Currency a = Currency::FromRaw(raw);
    const long double got = ExtendedMoney(a), want = a.ToLongDouble();
    EXPECT_EQ(std::memcmp(&got, &want, 10), 0) << raw;
  }
}

TEST_F(VolumeTest, AnSvrOverflowZeroesItsFieldsIsLoggedAndTheForceIndexRuns) {
  // V x C of bar 1 is 10^15, beyond the money range; its force index
  // (10^9 x 1) is not.
  Use({MakeBar(1000000, 1000000, 1000000, 1000000, 1), MakeBar(1000000, 1000001, 1000000, 1000001, 1e9),
       MakeBar(1000001, 1000002, 1000001, 1000002, 1)});
  Bars[1].X().SvrE1 = Cur(5);  // stale values of the fields the guard clears
  Bars[1].X().SvrTrail = Cur(5);
  C.HasDk = true;
  Param.SvrD = 0;
  Param.SvrD1 = 1;
  Param.SvrD2 = 4;
  RunBands();
  const TData& b = Bars[1];
  for (Currency TDataIdx::*f : {&TDataIdx::SVR, &TDataIdx::SvrE1, &TDataIdx::SvrE2, &TDataIdx::SvrE3, &TDataIdx::SvrSig, &TDataIdx::SvrF1,
                             &TDataIdx::SvrF2, &TDataIdx::SvrF3, &TDataIdx::SvrAtr, &TDataIdx::SvrTrail})
    EXPECT_EQ(b.X().*f, Cur(0));
  EXPECT_EQ(b.X().ForAv1, Cur(1e9));
  EXPECT_EQ(b.X().AdSum, Cur(1e9));
  EXPECT_NE(Bars[2].X().SVR, Cur(0));  // the pass went on
  EXPECT_TRUE(AllLogs().contains(QStringLiteral("TChartA.ShowKabuka(SIndex:0, EIndex:2):SVR")));
}

}  // namespace
