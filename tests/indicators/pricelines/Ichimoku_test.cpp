// Alligator, Ichimoku, Wilder's trend and the high-low bands: the lines
// against their public definitions on the sample daily bars of "1332", the
// placement of leading and lagging spans, the trend's turning limit and the
// band windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "PriceLinesFixture.h"

namespace {

double HighestHigh(const TDatas& b, int from, int to) {
  double v = -1e300;
  for (int k = from; k <= to; ++k) v = std::max(v, b[size_t(k)].Hi.ToDouble());
  return v;
}
double LowestLow(const TDatas& b, int from, int to) {
  double v = 1e300;
  for (int k = from; k <= to; ++k) v = std::min(v, b[size_t(k)].Lo.ToDouble());
  return v;
}

class IchimokuSample : public ::testing::Test {
 protected:
  void SetUp() override {
    P.Datas = SampleDailyBars("1332");
    ASSERT_GT(P.Datas.size(), 1500u);
  }
  TPriceLinesPass P;
};

}  // namespace

// Conversion line (9), base line (26) and leading span B (52, shown 26 bars
// ahead counting the bar itself) are midpoints of the highest high and the
// lowest low; span A the midpoint of the two lines, ahead alike. Midpoints of
// whole yen are exact: only the half of a sum rounds (r).
TEST_F(IchimokuSample, LinesAreMidpointsOfTheirRanges) {
  P.Run();
  ASSERT_EQ(P.Param.Ichi1, 9);
  ASSERT_EQ(P.Param.Ichi2, 26);
  ASSERT_EQ(P.Param.Ichi3, 26);
  ASSERT_EQ(P.Param.Ichi4, 52);
  const TDatas& b = P.Datas;
  const int n = int(b.size());
  for (int i = 51; i < n; ++i) {
    const double ten = (HighestHigh(b, i - 8, i) + LowestLow(b, i - 8, i)) / 2;
    const double kij = (HighestHigh(b, i - 25, i) + LowestLow(b, i - 25, i)) / 2;
    const double spanB = (HighestHigh(b, i - 51, i) + LowestLow(b, i - 51, i)) / 2;
    ASSERT_NEAR(D(P[i].X().IchiTen), ten, HalfUnit) << "bar " << i;
    ASSERT_NEAR(D(P[i].X().IchiKij), kij, HalfUnit) << "bar " << i;
    ASSERT_NEAR(D(P[i].X().IchiTK), ten - kij, 2 * HalfUnit) << "bar " << i;
    if (i + 25 < n) {
      ASSERT_NEAR(D(P[i + 25].X().IchiSkA), (ten + kij) / 2, 3 * HalfUnit) << "bar " << i;
      ASSERT_NEAR(D(P[i + 25].X().IchiSkB), spanB, HalfUnit) << "bar " << i;
    }
  }
}

// The alligator as Williams drew it: smoothed (Wilder) averages of the
// median price over 13, 8 and 5 bars, shifted 8, 5 and 3 bars ahead. The
// chain starts from its first value and the definition from a simple
// average; both forget the start by ((N - 1) / N)^k, nothing after 1,000
// bars. Each stored step rounds (r), so the line is within N r.
TEST_F(IchimokuSample, AlligatorIsTheSmoothedMedianPrice) {
  P.Param.AveK1 = 13;
  P.Param.AveK1S = 8;
  P.Param.AveK2 = 8;
  P.Param.AveK2S = 5;
  P.Param.AveK3 = 5;
  P.Param.AveK3S = 3;
  P.Param.AveKD = psHL2;
  P.Param.AveKD1 = akRMA;
  P.Run();
  const TDatas& b = P.Datas;
  const int n = int(b.size());
  struct {
    int N, Shift;
    Currency TDataIdx::*Field;
  } lines[] = {{13, 8, &TDataIdx::AvK1}, {8, 5, &TDataIdx::AvK2}, {5, 3, &TDataIdx::AvK3}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.N);
    double smma = 0;
    for (int i = 0; i < n; ++i) {
      const double median = (b[size_t(i)].Hi.ToDouble() + b[size_t(i)].Lo.ToDouble()) / 2;
      if (i < l.N) {
        smma += median / l.N;
        continue;
      }
      smma = (smma * (l.N - 1) + median) / l.N;
      if (i >= 1000 && i + l.Shift < n) ASSERT_NEAR(D(b[size_t(i + l.Shift)].X().*l.Field), smma, l.N * HalfUnit) << i;
    }
  }
}

// With the leading span at bar i + 25 and lagging spans 26, 0 and -5: the
// close of bar i is lagging span 3 of bar i - 25, lagging span 2 of bar i
// itself, lagging span 4 of bar i + 4 (five bars ahead counting the bar
// itself, as 26 back is bar i - 25); targets outside the bars are dropped.
TEST(Ichimoku, LeadingAndLaggingPlacement) {
  TPriceLinesPass p;
  p.Param.Ichi1 = 2;
  p.Param.Ichi2 = 3;
  p.Param.Ichi3 = 26;
  p.Param.Ichi4 = 4;
  p.Param.IchiC1 = 9;
  p.Param.IchiC2 = 0;
  p.Param.IchiC3 = 26;
  p.Param.IchiC4 = -5;
  p.Param.IchiC5 = 42;
  std::vector<double> closes;
  p.Datas.clear();
  for (int i = 0; i < 40; ++i) {
    TData& d = p.Datas.emplace_back();
    d.Dt = 45000 + i;
    d.Ed = Currency(100 + i);
    d.St = d.Ed;
    d.Hi = d.Ed + Currency(1);
    d.Lo = d.Ed - Currency(1);
  }
  p.Run();
  // Span B of bar 3 (first full four-bar window: bars 0..3, 104 and 99)
  // lands on bar 28.
  EXPECT_EQ(p[28].X().IchiSkB, Currency::FromRaw(1015000));
  EXPECT_EQ(p[27].X().IchiSkB, Currency());
  // The last target inside the bars is bar 39, from bar 14 (bars 11..14:
  // 115 and 110); later bars' spans fall past the end and are dropped.
  EXPECT_EQ(p[39].X().IchiSkB, Currency(112.5));
  // Span A of bar 2 (base window full): conversion (103 + 100) / 2 and base
  // (103 + 99) / 2 halved, on bar 27.
  EXPECT_EQ(p[27].X().IchiSkA, Currency::FromRaw(1012500));
  for (int i = 0; i < 40; ++i) {
    const Currency close = p[i].Ed;
    if (i - 25 >= 0) {
      EXPECT_EQ(p[i - 25].X().IchiCh[3], close) << i;
      EXPECT_EQ(p[i].X().IchiChIdx, i - 25) << i;
    } else {
      EXPECT_EQ(p[i].X().IchiChIdx, 0) << i;
    }
    EXPECT_EQ(p[i].X().IchiCh[2], close) << i;
    if (i + 4 < 40) EXPECT_EQ(p[i + 4].X().IchiCh[4], close) << i;
  }
  // Lagging span 5 (42) reaches back before bar 0 for every bar: none.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(p[i].X().IchiCh[5], Currency()) << i;
  // Base line and leading span 1 wait for a full base window.
  EXPECT_EQ(p[1].X().IchiKij, Currency());
  EXPECT_EQ(p[1].X().IchiTK, Currency());
  EXPECT_EQ(p[26].X().IchiSkA, Currency());
}

// Every span lands where its bar places it, with leads and shifts of every
// kind, on bars without prices and before the run's first bar: the spans
// against the placing rule itself, bar by bar in the run's order (a priced
// bar of the run sends its close to each lagging place and span A of its
// lines Lead - 1 bars on; it first clears its own second-set lagging field).
TEST(Ichimoku, SpansLandWhereTheirBarsPlaceThem) {
  struct TCase {
    const char* Name;
    int Lead1, Lead2;
    std::array<int, 5> Lag1;
    int Lag2;
  };
  const TCase cases[] = {
      {"usual", 26, 119, {9, 0, 26, -5, 42}, 26},
      {"backwards", 1, 2, {1, -1, -2, 2, 400}, -3},
      {"leads behind", 0, -4, {-30, 30, 5, -1, 0}, -1},
      {"far", 256, 257, {256, 300, -300, 3, 1}, 0},
  };
  const auto place = [](int I, int S) { return S > 0 ? I - S + 1 : (S == 0 ? I : I - S - 1); };
  for (const TCase& c : cases) {
    TPriceLinesPass p;
    p.Param.Ichi3 = c.Lead1;
    p.Param.Ichi23 = c.Lead2;
    std::array<int TChartParam::*, 5> lags{&TChartParam::IchiC1, &TChartParam::IchiC2, &TChartParam::IchiC3,
                                           &TChartParam::IchiC4, &TChartParam::IchiC5};
    for (size_t n = 0; n < lags.size(); ++n) p.Param.*lags[n] = c.Lag1[n];
    p.Param.Ichi25 = c.Lag2;
    constexpr int count = 520;
    for (int k = 0; k < count; ++k) {
      TData& d = p.Datas.emplace_back();
      d.Dt = 45000 + k;
      if (k == 100 || k == 470 || k == 471) continue;  // no prices
      d.Ed = Currency(1000 + (k * 37) % 23 - k % 7);
      d.St = d.Ed;
      d.Hi = d.Ed + Currency(1 + k % 3);
      d.Lo = d.Ed - Currency(1 + k % 2);
    }
    // The run starts 412 bars before the display: at bar 38.
    p.C.SIndex = 450;
    p.C.EIndex = count - 1;
    p.Run();
    ASSERT_EQ(p.C.CalcStart, 38);
    std::vector<std::array<Currency, 6>> lag(count);
    std::vector<Currency> spanA(count), spanA2(count);
    const auto in = [](int j) { return j >= 0 && j < count; };
    for (int i = p.C.CalcStart; i < count; ++i) {
      const TData& b = p[i];
      if (b.Ed <= 0) continue;
      lag[size_t(i)][5] = Currency();
      for (size_t n = 0; n < 5; ++n)
        if (const int j = place(i, c.Lag1[n]); in(j)) lag[size_t(j)][n] = b.Ed;
      if (const int j = place(i, c.Lag2); in(j)) lag[size_t(j)][5] = b.Ed;
      // Midpoints of whole yen: their half sums are exact.
      if (const int j = i + c.Lead1 - 1; in(j) && b.X().IchiKij > 0)
        spanA[size_t(j)] = Currency((b.X().IchiTen + b.X().IchiKij).ToDouble() / 2);
      if (const int j = i + c.Lead2 - 1; in(j) && b.X().Ichi2Kij > 0)
        spanA2[size_t(j)] = Currency((b.X().Ichi2Ten + b.X().Ichi2Kij).ToDouble() / 2);
    }
    for (int j = 0; j < count; ++j) {
      const TDataIdx& x = p[j].X();
      for (size_t n = 0; n < 5; ++n)
        EXPECT_EQ(x.IchiCh[n + 1], lag[size_t(j)][n]) << c.Name << " lag " << n << " bar " << j;
      EXPECT_EQ(x.Ichi2Ch, lag[size_t(j)][5]) << c.Name << " bar " << j;
      EXPECT_EQ(x.IchiSkA, spanA[size_t(j)]) << c.Name << " bar " << j;
      EXPECT_EQ(x.Ichi2SkA, spanA2[size_t(j)]) << c.Name << " bar " << j;
    }
  }
}

// Up trend ends on a close at or below min(previous low, close two bars
// back); a down trend ends on a close at or above max(previous high, close
// two bars back).
TEST(Ichimoku, WilderTrendTurnsAtTheLimit) {
  struct {
    const char* Name;
    double LastEd;
    int Want;
  } rows[] = {
      {"up trend: close above the limit goes on", 101.5, 4},
      {"up trend: close at the limit turns", 101, -1},
      {"up trend: close below the limit turns", 100, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Name);
    TPriceLinesPass p;
    // Rising closes; bar 3 has low 101 and bar 2 close 102.
    p.SetBars({{100, 101, 99, 100},
               {101, 102, 100, 101},
               {102, 103, 101, 102},
               {103, 104, 101, 103},
               {102, 104, 99, r.LastEd}});
    p.Run();
    EXPECT_EQ(p[2].X().WdrCnt, 2);
    EXPECT_EQ(p[3].X().WdrCnt, 3);
    // The limit at bar 4: min(low of bar 3 = 101, close of bar 2 = 102).
    EXPECT_EQ(p[4].X().WdrCnt, r.Want);
  }
  struct {
    const char* Name;
    double LastEd;
    int Want;
  } down[] = {
      {"down trend: close below the limit goes on", 102.5, -4},
      {"down trend: close at the limit turns", 103, 1},
  };
  for (const auto& r : down) {
    SCOPED_TRACE(r.Name);
    TPriceLinesPass p;
    // Falling closes; bar 3 has high 103 and bar 2 close 102.
    p.SetBars({{106, 107, 105, 106},
               {105, 106, 104, 105},
               {104, 105, 101, 102},
               {101, 103, 100, 101},
               {101, 104, 100, r.LastEd}});
    p.Run();
    EXPECT_EQ(p[3].X().WdrCnt, -3);
    EXPECT_EQ(p[4].X().WdrCnt, r.Want);
  }
}

// Turning points are kept for the painting only while the item is shown and
// inside the displayed range; the range's first and last priced bars carry
// the trend in force.
TEST(Ichimoku, WilderTurningPointsForThePainting) {
  TPriceLinesPass p;
  p.SetBars({{100, 101, 99, 100},
             {101, 102, 100, 101},
             {102, 103, 101, 102},
             {103, 104, 101, 103},
             {102, 104, 99, 100},
             {100, 101, 98, 99}});
  p.Run();
  EXPECT_TRUE(Wilders(p.C).empty());
  p.Show(chiWdr);
  p.Bind(3, 5);
  p.Run();
  const TWilders& w = Wilders(p.C);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].Bar, 3);  // first displayed bar: kind "count below 0"
  EXPECT_FALSE(w[0].Kind);
  EXPECT_EQ(w[1].Bar, 4);  // the turn down
  EXPECT_TRUE(w[1].Kind);
  EXPECT_EQ(w[2].Bar, 5);  // last priced bar: kind "count above 0"
  EXPECT_FALSE(w[2].Kind);
}

// Band 1 upper over the 20 bars before bar i (HLBnd1 = 20), lower over 10;
// band 2 upper over 10, lower over 20; the middle lines halve them.
TEST_F(IchimokuSample, HighLowBandsCoverTheBarsBefore) {
  P.Param.HLBnd1 = 20;
  P.Param.HLBnd2 = 10;
  P.Param.HLBnd4 = 10;
  P.Param.HLBnd3 = 20;
  P.Param.HLBndD = 0;
  P.Run();
  const TDatas& b = P.Datas;
  for (int i = 100; i < int(b.size()); ++i) {
    const double h1 = HighestHigh(b, i - 20, i - 1);
    const double l1 = LowestLow(b, i - 10, i - 1);
    const double h2 = HighestHigh(b, i - 10, i - 1);
    const double l2 = LowestLow(b, i - 20, i - 1);
    ASSERT_EQ(D(P[i].X().HLBndH1), h1) << i;
    ASSERT_EQ(D(P[i].X().HLBndL1), l1) << i;
    ASSERT_EQ(D(P[i].X().HLBndH2), h2) << i;
    ASSERT_EQ(D(P[i].X().HLBndL2), l2) << i;
    ASSERT_NEAR(D(P[i].X().HLBndM1), (h1 + l1) / 2, HalfUnit) << i;
    ASSERT_NEAR(D(P[i].X().HLBndM2), (h2 + l2) / 2, HalfUnit) << i;
  }
}

TEST_F(IchimokuSample, BandWindowOutsideOneTo401NeverFills) {
  for (int n : {0, 402}) {
    SCOPED_TRACE(n);
    P.Param.HLBnd1 = n;
    P.Run();
    for (const TData& d : P.Datas) {
      ASSERT_EQ(d.X().HLBndH1, Currency());
      ASSERT_EQ(d.X().HLBndL1, Currency());
      ASSERT_EQ(d.X().HLBndM2, Currency());
    }
  }
}
