// The minute scan's judgement of a variant against an independent
// computation in doubles on scripted session figures: the twelve series and
// their rolling correlations, the spread and steadiness, the clamped profit
// and risk points with the slope filter, the score, the filters and the
// 24-field line.

#include "signals/optimiser/FunCalcStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "signals/optimiser/OptimiserScore.h"

namespace {

// Newer sessions earn more (the slope filter passes), with scattered noise
// on top, so that the windows' correlations differ; some sessions lie
// outside -3..3 so that the clamp matters.
std::vector<Currency> Sums(int n) {
  std::vector<Currency> v;
  uint32_t x = 12345;
  for (int k = 0; k < n; ++k) {
    // The unsigned arithmetic wraps around by definition, so the sequence, and with it the
    // figures, is the same on each run and platform.
    x = x * 1103515245u + 12345u;
    const double noise = double((x >> 8) % 2001) / 1000.0 - 1.0;
    // Index 0 is the newest session: the trend starts at 3.5 and falls by 0.16 a step to 3.5 -
    // 7.52 = -4.02 at index 47, with up to 1.2 of noise either way.
    v.push_back(Currency(3.5 - 0.16 * k + 1.2 * noise));
  }
  return v;
}
// Risks are negative amounts between -0.45 and -0.15, so a comparison holds only if the sign is
// dropped before smoothing.
std::vector<Currency> Risks(int n) {
  std::vector<Currency> v;
  for (int k = 0; k < n; ++k) v.push_back(Currency(-(0.3 + 0.15 * std::cos(0.9 * k))));
  return v;
}

// The expected figures in plain doubles; Corr repeats the entry of Corrs that the variant's kind
// selects.
struct TRef {
  double Corrs[6] = {};
  double Corr = 0, StdCorr = 0, Stable = 0, Profit = 0, Risk = 0, Slope = 0, Score = 0;
};

// Correlation from exponentially weighted means of x, y, xy, xx and yy, each seeded with element 0
// and updated with weight 0.2. The highest index therefore weighs 0.2, while the seed keeps 0.8^9,
// about 0.13.
double EwCorr(const double* x, const double* y) {
  double mx = x[0], my = y[0], mxy = x[0] * y[0], mxx = x[0] * x[0], myy = y[0] * y[0];
  for (int i = 1; i < 10; ++i) {
    mx = 0.2 * x[i] + 0.8 * mx;
    my = 0.2 * y[i] + 0.8 * my;
    mxy = 0.2 * x[i] * y[i] + 0.8 * mxy;
    mxx = 0.2 * x[i] * x[i] + 0.8 * mxx;
    myy = 0.2 * y[i] * y[i] + 0.8 * myy;
  }
  const double vx = mxx - mx * mx, vy = myy - my * my;
  // A series without variance has no correlation; 0 stands in and avoids the division by zero.
  return vx > 0 && vy > 0 ? (mxy - mx * my) / std::sqrt(vx * vy) : 0;
}

// Same seed and weight as the means in EwCorr, so the element at index 9 counts the most.
double Ema(const double* v) {
  double e = v[0];
  for (int i = 1; i < 10; ++i) e = 0.2 * v[i] + 0.8 * e;
  return e;
}

// Needs 48 sums, because the furthest read is 9 + 29 + 9 = 47, and at least 20 risks in session
// mode 1. Nothing is checked here, and keyIndex must lie in 0..5.
TRef Reference(const std::vector<Currency>& S, const std::vector<Currency>& R, int keyIndex, int setSess, int key) {
  TRef r;
  double corr[30];
  for (int i = 0; i < 30; ++i) {
    double x[6][10], y[6][10];
    for (int n = 0; n < 10; ++n) {
      const auto s = [&](int k) { return S[size_t(n + i + k)].ToDouble(); };
      // Pairs 0 to 2 add two, three or four sessions that lie two apart; y is the same sum moved
      // two sessions back.
      x[0][n] = s(1) + s(3);
      y[0][n] = s(3) + s(5);
      x[1][n] = s(1) + s(3) + s(5);
      y[1][n] = s(3) + s(5) + s(7);
      x[2][n] = s(1) + s(3) + s(5) + s(7);
      y[2][n] = s(3) + s(5) + s(7) + s(9);
      // Pairs 3 to 5 add neighbouring sessions instead, and y lies one session further back than
      // x.
      x[3][n] = s(0) + s(1);
      y[3][n] = s(1) + s(2);
      x[4][n] = s(0) + s(1) + s(2);
      y[4][n] = s(1) + s(2) + s(3);
      x[5][n] = s(0) + s(1) + s(2) + s(3);
      y[5][n] = s(1) + s(2) + s(3) + s(4);
    }
    for (int p = 0; p < 6; ++p) {
      const double c = EwCorr(x[p], y[p]);
      // All six correlations come from the newest window only, while the key pair is collected
      // over all thirty windows for the spread.
      if (i == 0) r.Corrs[p] = c;
      if (p == keyIndex) corr[i] = c;
    }
  }
  r.Corr = r.Corrs[keyIndex];
  double mean = 0;
  for (double c : corr) mean += c / 30;
  double sq = 0;
  for (double c : corr) sq += (c - mean) * (c - mean);
  // Population deviation: the divisor is 30, not 29.
  r.StdCorr = std::sqrt(sq / 30);
  r.Stable = r.Corr / r.StdCorr;
  double profit[10], risk[10];
  for (int n = 0; n < 10; ++n) {
    // Mode 1 reads sessions 19, 17, ... 1, so the newest comes last and weighs the most in Ema.
    // Mode 2 repeats session 8 and other modes session 0, which makes ten equal points.
    const int j = setSess == 1 ? (9 - n) * 2 + 1 : setSess == 2 ? 8 : 0;
    // Clamping comes before smoothing and the slope, so a session of 4.5 counts as 3 in both.
    profit[n] = std::clamp(S[size_t(j)].ToDouble(), -3.0, 3.0);
    risk[n] = std::clamp(std::abs(R[size_t(j)].ToDouble()), -3.0, 3.0);
  }
  r.Profit = Ema(profit);
  r.Risk = Ema(risk);
  double sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (int n = 0; n < 10; ++n) {
    sx += n + 1;
    sy += profit[n];
    sxy += (n + 1) * profit[n];
    sxx += (n + 1) * (n + 1);
  }
  // Least squares line over x = 1..10; the denominator is 10 x 385 - 55 x 55 = 825. Positive means
  // that profit grows towards the newest session.
  r.Slope = (10 * sxy - sx * sy) / (10 * sxx - sx * sx);
  const double k = CalcScore(key, r.Corr, r.StdCorr, r.Stable, r.Profit, r.Risk);
  // Distance of the profit from the key's own score, divided by the risk to the power 1.2. With
  // key 3 that score is the profit itself, so the result is 0.
  r.Score = std::abs(r.Profit - k) / std::pow(r.Risk, 1.2);
  return r;
}

// Thresholds so wide that none of the three turns the scripted figures down; what still fails must
// fail for another reason, such as the slope.
TOptimiserSettings Open(int setSess, int key) {
  TOptimiserSettings s;
  s.CalcSetSess = setSess;
  s.CalcKey = key;
  s.CalcCorr = Currency(-1);
  s.CalcProfit = Currency(-10);
  s.CalcRisk = Currency(10);
  return s;
}

TEST(FunCalcStats, MatchesAnIndependentComputation) {
  const std::vector<Currency> S = Sums(48), R = Risks(48);
  struct TCase {
    int Kind, KeyIndex, Key;
  };
  // Each of the six listed kinds meets its own pair, and kind 7 checks the fallback to index 4.
  // The score keys 0 to 4 all occur.
  for (const TCase c : {TCase{2, 0, 0}, TCase{3, 1, 1}, TCase{4, 2, 2}, TCase{12, 3, 3}, TCase{13, 4, 4},
                        TCase{14, 5, 0}, TCase{7, 4, 2}}) {
    SCOPED_TRACE(c.Kind);
    const std::optional<TFunStats> st = FunSessionStats(S, R, c.Kind, Open(1, c.Key));
    ASSERT_TRUE(st);
    const TRef ref = Reference(S, R, c.KeyIndex, 1, c.Key);
    for (int p = 0; p < 6; ++p) EXPECT_NEAR(st->Corrs[size_t(p)].ToDouble(), ref.Corrs[p], 2e-4) << p;
    EXPECT_NEAR(st->Corr.ToDouble(), ref.Corr, 2e-4);
    // The spread sums squares in money (four decimals): close, not exact.
    EXPECT_NEAR(st->StdCorr.ToDouble(), ref.StdCorr, 1e-3);
    // The tolerance grows with the value, since dividing by a small spread magnifies its rounding
    // error.
    EXPECT_NEAR(st->Stable.ToDouble(), ref.Stable, 1e-2 * std::max(1.0, std::abs(ref.Stable)));
    EXPECT_NEAR(st->Profit.ToDouble(), ref.Profit, 1e-3);
    EXPECT_NEAR(st->Risk.ToDouble(), ref.Risk, 1e-3);
    EXPECT_NEAR(st->Score.ToDouble(), ref.Score, 1e-2 * std::max(1.0, std::abs(ref.Score)));
    // These two check the script itself: thirty near-equal correlations would make Stable
    // meaningless, and a flat trend could not support the Pass expected below.
    EXPECT_GT(ref.StdCorr, 0.02) << "the windows differ";
    EXPECT_GT(ref.Slope, 0.1);
    EXPECT_TRUE(st->Pass);
  }
}

TEST(FunCalcStats, FiltersTurnTheVariantDown) {
  const std::vector<Currency> S = Sums(48), R = Risks(48);
  // Key index 4 belongs to kind 13, which the calls below use.
  const TRef ref = Reference(S, R, 4, 1, 0);
  struct TCase {
    const char* Name;
    int SetSess;
    double Corr, Profit, Risk;
    bool Pass;
  };
  // Each row moves one setting away from the fully open case, so a refusal has a single cause. The
  // 0.01 offsets exceed the tolerances of the comparison above.
  const TCase cases[] = {
      {"all open", 1, -1, -10, 10, true},
      {"correlation just above", 1, ref.Corr + 0.01, -10, 10, false},
      {"correlation just below", 1, ref.Corr - 0.01, -10, 10, true},
      {"profit threshold above", 1, -1, ref.Profit + 0.01, 10, false},
      {"risk threshold below", 1, -1, -10, ref.Risk - 0.01, false},
      // One session for every point: no slope.
      {"session mode 0", 0, -1, -10, 10, false},
      {"session mode 2", 2, -1, -10, 10, false},
  };
  for (const TCase& c : cases) {
    TOptimiserSettings s = Open(c.SetSess, 0);
    s.CalcCorr = Currency(c.Corr);
    s.CalcProfit = Currency(c.Profit);
    s.CalcRisk = Currency(c.Risk);
    const std::optional<TFunStats> st = FunSessionStats(S, R, 13, s);
    ASSERT_TRUE(st) << c.Name;
    EXPECT_EQ(st->Pass, c.Pass) << c.Name;
  }
}

// The boundary is 48 for sums and risks alike: 20 risks are refused although the reference would
// read no further than index 19. Longer histories are accepted.
TEST(FunCalcStats, FewerThanFortyEightSessionsGiveNothing) {
  EXPECT_FALSE(FunSessionStats(Sums(47), Risks(47), 13, Open(1, 0)));
  EXPECT_FALSE(FunSessionStats(Sums(48), Risks(20), 13, Open(1, 0)));
  EXPECT_FALSE(FunSessionStats({}, {}, 13, Open(1, 0)));
  EXPECT_TRUE(FunSessionStats(Sums(60), Risks(60), 13, Open(1, 0)));
}

TEST(FunCalcStats, TheLineHasItsTwentyFourFields) {
  TFunStats st;
  st.Corrs = {Currency(0.1), Currency(0.2), Currency(0.3), Currency(0.4), Currency(0.5), Currency(0.6)};
  st.StdCorr = Currency(0.05);
  st.Stable = Currency(10);
  st.Profit = Currency(1.25);
  st.Risk = Currency(0.5);
  st.Score = Currency(2.5);
  TCandidateFigures f;
  // With two sessions the counts and amounts are halved: 7 / 2 = 3.5 trades become 4, and 3 / 2 =
  // 1.5 become 2.
  f.BuyCnt = 7;
  f.SellCnt = 3;
  f.BuyProfit = Currency(10);
  f.SellProfit = Currency(-2);
  f.BuyMinExc = Currency(-4);
  f.SellMinExc = Currency(-6);
  f.Sessions = 2;
  const TParaVector para{Currency(15), Currency(int(smRs1k)), Currency(-1), Currency(), Currency()};
  // The first field carries the score 2.50, not the averaged total (10 - 2) / 2 = 4.00, and the
  // score closes the line again.
  EXPECT_EQ(FunResultLine(f, para, true, 19, st),
            QStringLiteral("2.50,15,%1.00,-1.00,0.00,0.00,4,5.00,2,-1.00,-2.00,-3.00,19,"
                           "0.10,0.20,0.30,0.40,0.50,0.60,0.05,10.00,1.25,0.50,2.50")
                .arg(int(smRs1k)));
  // 23 commas make 24 fields because this line, unlike ResultLine's, has no trailing comma.
  EXPECT_EQ(FunResultLine(f, para, false, 0, st).count(QLatin1Char(',')), 23);
}

TEST(FunCalcStats, TheKeyCorrelationFollowsTheKind) {
  const std::array<Currency, 6> c{Currency(1), Currency(2), Currency(3), Currency(4), Currency(5), Currency(6)};
  // Kinds 2 to 4 select the first three entries and 12 to 14 the last three; 0 and 99 show the
  // fallback to the fifth.
  const std::pair<int, int> cases[] = {{2, 1}, {3, 2}, {4, 3}, {12, 4}, {13, 5}, {14, 6}, {0, 5}, {99, 5}};
  for (auto [kind, want] : cases) EXPECT_EQ(KeyCorr(c, kind), Currency(want)) << kind;
}

}  // namespace
