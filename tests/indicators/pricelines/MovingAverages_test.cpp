// The moving averages of the price pane: hand-computed placement, restart,
// run-length and perfect-order tables, and the six kinds against their public
// definitions written here in doubles over the sample daily bars of "1332".

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PriceLinesFixture.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/IndicatorHelpers.h"

namespace {

// ---- public definitions, in doubles

// Exponential average with smoothing factor Alpha, started (as the textbooks
// do) from the simple average of the first N values; NaN before that.
std::vector<double> Ema(const std::vector<double>& x, int n, double alpha) {
  std::vector<double> out(x.size(), NAN);
  double sum = 0;
  int count = 0;
  double prev = NAN;
  for (size_t i = 0; i < x.size(); ++i) {
    if (std::isnan(x[i])) continue;
    if (count < n) {
      sum += x[i];
      if (++count == n) out[i] = prev = sum / n;
      continue;
    }
    out[i] = prev = alpha * x[i] + (1 - alpha) * prev;
  }
  return out;
}

// Wilder's smoothing, started from the simple average of the first N values.
std::vector<double> Wilder(const std::vector<double>& x, int n) {
  std::vector<double> out(x.size(), NAN);
  double sum = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    if (i < size_t(n)) {
      sum += x[i];
      if (i + 1 == size_t(n)) out[i] = sum / n;
      continue;
    }
    out[i] = (out[i - 1] * (n - 1) + x[i]) / n;
  }
  return out;
}

std::vector<double> Sma(const std::vector<double>& x, int n) {
  std::vector<double> out(x.size(), NAN);
  for (size_t i = size_t(n - 1); i < x.size(); ++i) {
    double s = 0;
    for (size_t k = i + 1 - size_t(n); k <= i; ++k) s += x[k];
    out[i] = s / n;
  }
  return out;
}

// Volume-weighted average of a price over the last N bars.
std::vector<double> Vwma(const std::vector<double>& price, const std::vector<double>& vol, int n) {
  std::vector<double> out(price.size(), NAN);
  for (size_t i = size_t(n - 1); i < price.size(); ++i) {
    double pv = 0, v = 0;
    for (size_t k = i + 1 - size_t(n); k <= i; ++k) {
      pv += price[k] * vol[k];
      v += vol[k];
    }
    out[i] = pv / v;
  }
  return out;
}

// The factor the chart smooths with: 2 / (N + 1) held to four decimals.
double Alpha(int n) { return std::round(2.0 / (n + 1) * 10000) / 10000; }

std::vector<double> Closes(const TDatas& bars) {
  std::vector<double> x;
  for (const TData& b : bars) x.push_back(b.Ed.ToDouble());
  return x;
}

// The chains start on bar 1 from their seed and the textbook ones from a
// simple average; both forget their start by (1 - alpha)^k. From this bar
// on what is left of it is far below the tolerances.
constexpr int CompareFrom = 1000;

class MovingAveragesSample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Bars = new TDatas(SampleDailyBars("1332")); }
  static void TearDownTestSuite() {
    delete Bars;
    Bars = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(Bars->size(), size_t(CompareFrom + 500));
    Pass.Datas = *Bars;
  }
  static TDatas* Bars;
  TPriceLinesPass Pass;
};
TDatas* MovingAveragesSample::Bars = nullptr;

}  // namespace

// Each kind of main average 2 against its definition. Tolerances from the
// rounding to 1/10,000 (r = half a unit) at every stored step:
// - simple: one rounded division, r;
// - exponential: the stored chain drifts at most r / alpha from the exact
//   chain (each step adds r, the past shrinks by 1 - alpha); the second
//   chain adds its own r / alpha to the first's, the third a third, so the
//   double line is within 4 r / alpha and the triple within 12 r / alpha;
// - running (Wilder): N r by the same reasoning with 1 / N;
// - volume-weighted: every weighted price and every price x volume rounds,
//   so the sums stray by r (N + volume sum) and the quotient by r (N /
//   volume sum + 1), plus its own rounding r.
// The factor alpha itself is the chart's 2 / (N + 1) held to four decimals.
TEST_F(MovingAveragesSample, MainAverageKindsMatchTheirDefinitions) {
  const int n = 25;
  const double r = HalfUnit;
  const double a = Alpha(n);
  const std::vector<double> close = Closes(*Bars);
  const std::vector<double> e1 = Ema(close, n, a);
  const std::vector<double> e2 = Ema(e1, n, a);
  const std::vector<double> e3 = Ema(e2, n, a);
  std::vector<double> wp, vol;
  for (const TData& b : *Bars) {
    wp.push_back((b.St.ToDouble() * 30 + b.Hi.ToDouble() * 20 + b.Lo.ToDouble() * 20 + b.Ed.ToDouble() * 30) / 100);
    vol.push_back(b.Dk.ToDouble());
  }
  const std::vector<double> vwma = Vwma(wp, vol, n);
  std::vector<double> dema(close.size()), tema(close.size());
  for (size_t i = 0; i < close.size(); ++i) {
    dema[i] = 2 * e1[i] - e2[i];
    tema[i] = 3 * e1[i] - 3 * e2[i] + e3[i];
  }
  struct {
    const char* Name;
    int Kind;
    std::vector<double> Want;
    double Tol;
  } cases[] = {
      {"simple", mmSMA, Sma(close, n), r},
      {"exponential", mmEMA, e1, r / a},
      {"double exponential", mmDEMA, dema, 4 * r / a},
      {"triple exponential", mmTEMA, tema, 12 * r / a},
      {"running (Wilder)", mmRMA, Wilder(close, n), n * r},
      {"volume-weighted", mmVWAP, vwma, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Pass.Param.Ave2 = n;
    Pass.Param.Av2Md = uint8_t(c.Kind);
    Pass.Param.Ave2D = psClose;
    Pass.Param.Ave2S = 0;
    Pass.Run();
    for (size_t i = CompareFrom; i < Bars->size(); ++i) {
      double tol = c.Tol;
      if (c.Kind == mmVWAP) {
        double vs = 0;
        for (size_t k = i + 1 - n; k <= i; ++k) vs += vol[k];
        tol = r * (n / vs + 2);
      }
      ASSERT_NEAR(D(Pass[int(i)].X().Av2), c.Want[i], tol) << "bar " << i;
    }
  }
}

// The twelve GMMA lines are exponential averages of their periods.
TEST_F(MovingAveragesSample, GmmaLinesAreExponentialAverages) {
  Pass.Show(chiGMMA);
  Pass.Run();
  const std::vector<double> close = Closes(*Bars);
  for (size_t k = 0; k < 12; ++k) {
    const int n = Pass.Param.Gmma[k];
    ASSERT_GE(n, 1);
    const std::vector<double> want = Ema(close, n, Alpha(n));
    for (size_t i = CompareFrom; i < Bars->size(); ++i)
      ASSERT_NEAR(D(Pass[int(i)].X().Gmma[k]), want[i], HalfUnit / Alpha(n)) << "line " << k << " bar " << i;
  }
}

TEST(MovingAverages, ChainsRestartFromTheSeedAfterAnUnpricedBar) {
  TPriceLinesPass p;
  p.Param.Ave1 = 3;
  p.Param.Av1Md = mmEMA;
  p.Param.Ave1D = psClose;
  p.Param.Ave1S = 0;
  p.SetCloses({100, 102, 0, 110, 120});
  p.Run();
  // alpha 0.5: bar 1 starts from bar 0's close; bar 3 only takes its source.
  EXPECT_EQ(p[0].X().Av1U, Currency(100));
  EXPECT_EQ(p[0].X().Av1, Currency());
  EXPECT_EQ(p[1].X().Av1, Currency(101));
  EXPECT_EQ(p[2].X().Av1U, Currency());
  EXPECT_EQ(p[3].X().Av1U, Currency(110));
  EXPECT_EQ(p[3].X().Av1, Currency());
  EXPECT_EQ(p[3].X().Av1E1, Currency());
  EXPECT_EQ(p[4].X().Av1E1, Currency(115));
  EXPECT_EQ(p[4].X().Av1, Currency(115));
}

// A shift moves the average, its band, slope, deviation and run onto the
// shifted bar; slope and deviation only for a shift of 0 or ahead.
TEST(MovingAverages, DisplayShiftPlacesTheAverage) {
  struct {
    const char* Name;
    int Shift;
  } cases[] = {{"five ahead", 5}, {"three back", -3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPriceLinesPass p;
    p.Param.Ave1 = 2;
    p.Param.Av1Md = mmSMA;
    p.Param.Ave1D = psClose;
    p.Param.Ave1S = c.Shift;
    // Ten priced bars and five future bars without prices.
    p.SetCloses({100, 102, 104, 106, 108, 110, 112, 114, 116, 118, 0, 0, 0, 0, 0});
    p.Run();
    for (int i = 2; i <= 9; ++i) {
      const int j = i + c.Shift;
      if (j < 1 || j > 14) continue;
      const Currency want = Currency(100 + 2 * i - 1);  // mean of closes i - 1 and i
      EXPECT_EQ(p[j].X().Av1, want) << "bar " << i;
      EXPECT_EQ(p[j].X().Av1H, want) << "bar " << i;
      if (c.Shift >= 0) {
        EXPECT_NE(p[j].X().Av1S, Currency()) << "bar " << i;
        // A bar ahead of the prices has no close: -100.
        if (j > 9) EXPECT_EQ(p[j].X().Av1B, Currency(-100)) << "bar " << j;
      } else {
        EXPECT_EQ(p[j].X().Av1S, Currency()) << "bar " << j;
        EXPECT_EQ(p[j].X().Av1B, Currency()) << "bar " << j;
      }
    }
    // Nothing on the computed bar itself when the shift moves it.
    EXPECT_EQ(p[9].X().Av1, c.Shift == 0 ? Currency(117) : c.Shift > 0 ? Currency(107) : Currency());
  }
}

TEST(MovingAverages, VolumeWeightedKindWithoutVolume) {
  TPriceLinesPass p;
  p.Param.Av1Md = p.Param.Av2Md = p.Param.Av3Md = mmVWAP;
  p.Param.Ave1 = p.Param.Ave2 = p.Param.Ave3 = 2;
  p.Param.Ave1S = p.Param.Ave2S = p.Param.Ave3S = 0;
  p.SetCloses({100, 101, 102, 103, 104, 105});
  p.Run();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(p[i].X().Av1, Currency());
    EXPECT_EQ(p[i].X().Av1H, Currency()) << "average 1 stays unset";
  }
  // Averages 2 and 3 run, with a volume sum of 0: they read 0.
  EXPECT_EQ(p[5].X().Av2, Currency());
  EXPECT_EQ(p[5].X().Av3, Currency());
  EXPECT_NE(p[5].X().Av2H, Currency());
}

TEST(MovingAverages, RunLengthContinuesThroughFlatBars) {
  TPriceLinesPass p;
  p.Param.Ave1 = 1;
  p.Param.Av1Md = mmSMA;
  p.Param.Ave1D = psClose;
  p.Param.Ave1S = 0;
  p.SetCloses({10, 11, 12, 12, 9, 8, 8, 8, 9, 9});
  p.Run();
  const int want[] = {0, 1, 2, 3, -1, -2, -3, -4, 1, 2};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i].X().Av1Cnt, want[i]) << "bar " << i;
}

// The three perfect-order lines taken as open, close and (H + L) / 2 over
// one bar, so each bar sets their order directly.
TEST(MovingAverages, PerfectOrderStates) {
  struct {
    const char* Name;
    double Z1, Z2, Z3;
    int State, Count;
  } rows[] = {
      {"Z1 >= Z2 >= Z3", 30, 20, 10, 1, 1},  {"same order lasts", 31, 21, 11, 1, 2},
      {"Z2 > Z1 >= Z3", 20, 30, 10, 2, 1},   {"Z2 >= Z3 > Z1", 10, 30, 20, 3, 1},
      {"Z3 > Z2 > Z1", 10, 20, 30, 4, 1},    {"Z3 > Z1 >= Z2", 20, 10, 30, 5, 1},
      {"Z1 >= Z3 > Z2", 20, 10, 15, 6, 1},   {"all equal", 20, 20, 20, 1, 1},
      {"again all equal", 20, 20, 20, 1, 2},
  };
  TPriceLinesPass p;
  p.Param.AveZ1 = p.Param.AveZ2 = p.Param.AveZ3 = 1;
  p.Param.AveZ1G = p.Param.AveZ2G = p.Param.AveZ3G = akSMA;
  p.Param.AveZ1D = psOpen;
  p.Param.AveZ2D = psClose;
  p.Param.AveZ3D = psHL2;
  p.Datas.clear();
  p.SetBars({{50, 60, 40, 50}});
  for (const auto& r : rows) {
    TData& d = p.Datas.emplace_back();
    d.Dt = 45000 + int(p.Datas.size()) - 1;
    d.St = Currency(r.Z1);
    d.Ed = Currency(r.Z2);
    d.Hi = Currency(r.Z3 + 100);
    d.Lo = Currency(r.Z3 - 100);
  }
  p.Run();
  for (size_t k = 0; k < std::size(rows); ++k) {
    SCOPED_TRACE(rows[k].Name);
    const TData& b = p[int(k) + 1];
    EXPECT_EQ(b.X().AvZB, rows[k].State);
    EXPECT_EQ(b.X().AvZCnt, rows[k].Count);
  }
}

// Averages A, B and C only while shown.
TEST(MovingAverages, LongAveragesOnlyWhileShown) {
  TPriceLinesPass p;
  p.Param.AveA = 2;
  p.Param.AveAD1 = akSMA;
  p.Param.AveAD = psClose;
  p.Param.AveAS = 0;
  p.SetCloses({100, 102, 104});
  p.Run();
  EXPECT_EQ(p[2].X().AvA, Currency());
  p.Show(chiAvAB);
  p.Run();
  EXPECT_EQ(p[2].X().AvA, Currency(103));
}

// Lines on different price sources in one bar each follow their own source:
// every exponential and running line against its one-step form (the line's
// value on the bar before, the source at the bar and the bar before), over
// bars with an unpriced gap, equal closes and equal sources.
TEST(MovingAverages, LinesOnMixedSourcesFollowTheirOwnSource) {
  TPriceLinesPass p;
  p.Show(chiGMMA);
  p.Show(chiAvA);
  p.Show(chiAvB);
  p.Show(chiAvC);
  p.Param.Av1Md = p.Param.Av2Md = p.Param.Av3Md = mmEMA;
  p.Param.Ave1D = psHLC3;
  p.Param.Ave2D = psClose;
  p.Param.Ave3D = psHLC3;
  p.Param.AveZ1D = psClose;
  p.Param.AveZ2D = psHL2;
  p.Param.AveZ3D = psOpen;
  p.Param.AveZ3G = akRMA;
  p.Param.AveA = 3;
  p.Param.AveAD = psHigh;
  p.Param.AveB = 4;
  p.Param.AveBD = psHLC3;
  p.Param.AveBD1 = akRMA;
  p.Param.AveC = 2;
  p.Param.AveCD = psClose;
  p.Param.GmmaD1 = psLow;
  p.SetBars({{100, 104, 98, 102},
             {102, 106, 101, 105},
             {105, 105, 99, 100},
             {100, 103, 97, 100},
             {0, 0, 0, 0},
             {101, 107, 100, 106},
             {106, 108, 103, 103},
             {103, 108, 103, 103},
             {104, 109, 101, 108},
             {108, 108, 104, 105}});
  p.Run();
  const TChartParam& q = p.Param;
  struct TLine {
    const char* Name;
    int N, Source, Kind;
    Currency TDataIdx::*Field;
  };
  const TLine lines[] = {
      {"main 1", q.Ave1, psHLC3, akEMA, &TDataIdx::Av1E1}, {"main 2", q.Ave2, psClose, akEMA, &TDataIdx::Av2E1},
      {"main 3", q.Ave3, psHLC3, akEMA, &TDataIdx::Av3E1}, {"order 1", q.AveZ1, psClose, akEMA, &TDataIdx::AvZ1},
      {"order 2", q.AveZ2, psHL2, akEMA, &TDataIdx::AvZ2}, {"order 3", q.AveZ3, psOpen, akRMA, &TDataIdx::AvZ3},
      {"long A", q.AveA, psHigh, akEMA, &TDataIdx::AvA},   {"long B", q.AveB, psHLC3, akRMA, &TDataIdx::AvB},
      {"long C", q.AveC, psClose, akEMA, &TDataIdx::AvC},
  };
  for (int i = 1; i < int(p.Datas.size()); ++i) {
    if (p[i].Ed <= 0 || p[i - 1].Ed <= 0) continue;
    for (const TLine& l : lines) {
      const Currency x = AveValue(p.C, i, l.Source, 0), seed = AveValue(p.C, i - 1, l.Source, 0);
      const Currency prev = p[i - 1].X().*l.Field;
      const Currency want = l.Kind == akEMA ? CalcEma(l.N, x, seed, prev) : CalcSmma(l.N, x, seed, prev);
      EXPECT_EQ(p[i].X().*l.Field, want) << l.Name << " bar " << i;
    }
    for (size_t k = 0; k < p[i].X().Gmma.size(); ++k)
      EXPECT_EQ(p[i].X().Gmma[k], CalcEma(q.Gmma[k], p[i].Lo, p[i - 1].Lo, p[i - 1].X().Gmma[k]))
          << "GMMA " << k << " bar " << i;
  }
}
