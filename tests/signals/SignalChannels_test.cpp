// The regression channels against an independent least-squares fit in
// doubles (normal equations, population sigma): repeated, rolling and
// shifted windows, the limits on period and window count, windows before
// the first displayed bar, the line rate, and the fitted signal levels.

#include "signals/SignalChannels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Every stored value is rounded once to four decimals, and a level adds
// up to three times a rounded sigma to a rounded line: at most 4 x 0.00005
// off the exact value.
constexpr double Tol = 0.0002;

TDatas Wavy(int N) {
  TDatas d(static_cast<size_t>(N));
  for (int i = 0; i < N; ++i) {
    d[size_t(i)].Ed = Currency(100 + 3 * std::sin(i * 1.3) + 0.5 * i);
    d[size_t(i)].X().BoAMid = Currency(110);
  }
  return d;
}

// The reference fit of bars AFirst..ALast.
struct TRef {
  double A = 0, B = 0, Sigma = 0;  // line(x) = A + B x, x = 1..n
  int First = 0;
  double Line(int ABar) const { return A + B * (ABar - First + 1); }
};
TRef RefFit(const TDatas& D, int AFirst, int ALast) {
  double n = ALast - AFirst + 1, sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (int i = AFirst; i <= ALast; ++i) {
    const double x = i - AFirst + 1, y = D[size_t(i)].Ed.ToDouble();
    sx += x, sy += y, sxy += x * y, sxx += x * x;
  }
  TRef r;
  r.First = AFirst;
  r.B = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  r.A = (sy - r.B * sx) / n;
  double ss = 0;
  for (int i = AFirst; i <= ALast; ++i) ss += std::pow(D[size_t(i)].Ed.ToDouble() - r.Line(i), 2);
  r.Sigma = std::sqrt(ss / n);
  return r;
}

// Bar I carries the channel A of the reference window AFirst..ALast.
void ExpectBar(const TDatas& D, int I, int AFirst, int ALast, const TSimThRec& T) {
  SCOPED_TRACE(testing::Message() << "bar " << I << " window " << AFirst << ".." << ALast);
  const TRef r = RefFit(D, AFirst, ALast);
  const TData& b = D[size_t(I)];
  const double line = r.Line(I), s = r.Sigma;
  const double want[7] = {line + 3 * s, line + T.SimSeAu.ToDouble() * s, line + s,    line,
                          line - s,     line + T.SimSeAk.ToDouble() * s, line - 3 * s};
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(b.X().SenkA[size_t(k)].ToDouble(), want[k], Tol) << "level " << k;
  EXPECT_NEAR(b.X().SnkAS.ToDouble(), s, Tol);
  EXPECT_NEAR(b.X().SnkAB.ToDouble(), (b.Ed.ToDouble() - line) / s, 0.001);
  EXPECT_NEAR(b.X().SnkAW.ToDouble(), s * 100 / 110, Tol);
  const double now = r.Line(ALast), before = r.Line(ALast - 1);
  EXPECT_NEAR(b.X().SnkAR.ToDouble(), 2 * (now - before) * 1000 / (std::fabs(now) + std::fabs(before)), 0.01);
}

struct TRun {
  TDatas D;
  std::vector<TChannelSpan> Wins;
  TSimThRec Ths;
};

TRun RunA(int N, int APeriod, int ARepeat, int AShift, int ASIndex, bool AFitting = false) {
  TRun r{Wavy(N), {}, {}};
  TChartParam p;
  p.SenkA1 = APeriod, p.SenkAr = ARepeat, p.SenkAs = AShift, p.Fitting = AFitting;
  r.Ths.SimSeAk = Currency(-1.5), r.Ths.SimSeAu = Currency(1.5);
  RegressionChannel(r.D, p, r.Ths, false, ASIndex, N - 1, r.Wins);
  return r;
}

std::vector<std::pair<int, int>> Spans(const std::vector<TChannelSpan>& W) {
  std::vector<std::pair<int, int>> r;
  for (const TChannelSpan& s : W) r.push_back({s.First, s.Last});
  return r;
}

TEST(SignalChannelsTest, RepeatedWindowsFillTheirBars) {
  const TRun r = RunA(20, 5, 2, 0, 5);
  EXPECT_EQ(Spans(r.Wins), (std::vector<std::pair<int, int>>{{15, 19}, {10, 14}}));
  for (int i = 15; i <= 19; ++i) ExpectBar(r.D, i, 15, 19, r.Ths);
  for (int i = 10; i <= 14; ++i) ExpectBar(r.D, i, 10, 14, r.Ths);
  EXPECT_EQ(r.D[9].X().SenkA[3], Currency());
}

TEST(SignalChannelsTest, RollingWindowsWriteTheirNewestBar) {
  const TRun r = RunA(20, 5, 0, 0, 15);
  EXPECT_EQ(r.Wins.size(), 5u);
  for (int i = 15; i <= 19; ++i) ExpectBar(r.D, i, i - 4, i, r.Ths);
  EXPECT_EQ(r.D[14].X().SenkA[3], Currency());
}

TEST(SignalChannelsTest, WindowTable) {
  struct TCase {
    const char* Name;
    int N, Period, Repeat, Shift, SIndex;
    std::vector<std::pair<int, int>> Want;
  } const cases[] = {
      {"shifted", 20, 5, 1, 3, 0, {{12, 16}}},
      {"stops before the first displayed bar", 20, 5, 5, 0, 8, {{15, 19}, {10, 14}, {5, 9}}},
      {"cut at bar 0", 8, 5, 2, 0, 0, {{3, 7}, {0, 2}}},
      {"period above 402", 500, 403, 1, 0, 0, {}},
      {"period 402", 500, 402, 1, 0, 0, {{98, 499}}},
  };
  for (const TCase& c : cases) {
    const TRun r = RunA(c.N, c.Period, c.Repeat, c.Shift, c.SIndex);
    EXPECT_EQ(Spans(r.Wins), c.Want) << c.Name;
    if (c.Want.empty()) EXPECT_EQ(r.D.back().X().SenkA[3], Currency()) << c.Name;
  }
  // A rolling channel over more bars than the cap keeps 3,600 windows.
  const TRun many = RunA(3700, 2, 0, 0, 0);
  EXPECT_EQ(many.Wins.size(), size_t(ChannelMaxWindows));
  EXPECT_EQ(many.Wins.back().Last, 3700 - ChannelMaxWindows);
}

TEST(SignalChannelsTest, FittingRoundsTheLevelsTowardZero) {
  const TRun r = RunA(20, 8, 1, 0, 0, true);
  const TRef ref = RefFit(r.D, 12, 19);
  double lo = 0, hi = 0;
  for (int i = 12; i <= 19; ++i) {
    const double dev = (r.D[size_t(i)].Ed.ToDouble() - ref.Line(i)) / ref.Sigma;
    lo = std::min(lo, dev), hi = std::max(hi, dev);
  }
  EXPECT_DOUBLE_EQ(r.Ths.SimSeAk.ToDouble(), std::ceil(lo * 10) / 10);   // buy rounded up
  EXPECT_DOUBLE_EQ(r.Ths.SimSeAu.ToDouble(), std::floor(hi * 10) / 10);  // sell rounded down
  ExpectBar(r.D, 19, 12, 19, r.Ths);                                     // the bars use the fitted levels

  // No window: the levels stay 0 and default to -2.0 / +2.0.
  TRun none = RunA(20, 403, 1, 0, 0, true);
  EXPECT_EQ(none.Ths.SimSeAk, Currency());
  DefaultFittedLevels(none.Ths);
  EXPECT_EQ(none.Ths.SimSeAk, Currency(-2));
  EXPECT_EQ(none.Ths.SimSeAu, Currency(2));
  EXPECT_EQ(none.Ths.SimSeBk, Currency(-2));
  EXPECT_EQ(none.Ths.SimSeBu, Currency(2));
}

TEST(SignalChannelsTest, TrendChannelPerSegment) {
  TDatas d = Wavy(20);
  std::vector<TChannelSpan> wins;
  const int points[] = {2, 7, 15};
  TrendChannels(d, points, 10, wins);
  // The newest segment first; the older one ends before bar 10.
  ASSERT_EQ(Spans(wins), (std::vector<std::pair<int, int>>{{7, 15}}));
  const TRef ref = RefFit(d, 7, 15);
  for (int i = 7; i <= 15; ++i) {
    EXPECT_NEAR(d[size_t(i)].X().TreSk[2].ToDouble(), ref.Line(i), Tol);
    EXPECT_NEAR(d[size_t(i)].X().TreSk[0].ToDouble(), ref.Line(i) + 2 * ref.Sigma, Tol);
  }
  EXPECT_EQ(d[6].X().TreSk[2], Currency());
}

}  // namespace
