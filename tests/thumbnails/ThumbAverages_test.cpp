// The moving-average family of the thumbnail indicator pass: hand-computed
// rows for the rounding, seeds and warm-ups, and long series against
// independent textbook implementations where the definition is a public one.

#include "thumbnails/ThumbAverages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/XorShift.h"
#include "thumbnails/ThumbPass.h"

namespace {

// Rows from closes: open = close, high = close + 1, low = close - 1.
TDatas_ RowsOf(const std::vector<double>& closes) {
  TDatas_ rows(closes.size());
  for (size_t i = 0; i < closes.size(); ++i) {
    rows[i].Ed = rows[i].St = Currency(closes[i]);
    rows[i].Hi = Currency(closes[i] + 1);
    rows[i].Lo = Currency(closes[i] - 1);
  }
  return rows;
}

// A random walk around 1,000 with steps of up to 10.
std::vector<double> Walk(int n) {
  TXorShift next;
  std::vector<double> c;
  double v = 1000;
  for (int i = 0; i < n; ++i) {
    v += double(int(next() % 2001) - 1000) / 100.0;
    c.push_back(std::round(v * 10) / 10);
  }
  return c;
}

struct TRun {
  TDatas_ Rows;
  TThumbPassIn In;
  explicit TRun(const std::vector<double>& closes) : Rows(RowsOf(closes)) { In.LastIndex = int(Rows.size()) - 1; }
  void Run() {
    TThumbPass pass(Rows, In);
    pass.ClearSlots();
    pass.BarLoop();
  }
  std::vector<Currency> Column(Currency TDataRowB::*slot) const {
    std::vector<Currency> v;
    for (const TDataRowB& r : Rows) v.push_back(r.*slot);
    return v;
  }
};

// Textbook exponential average seeded with the first value.
std::vector<double> Ema(const std::vector<double>& x, int n) {
  const double a = 2.0 / (n + 1);
  std::vector<double> e(x.size());
  for (size_t i = 0; i < x.size(); ++i) e[i] = i == 0 ? x[0] : a * x[i] + (1 - a) * e[i - 1];
  return e;
}

// Wilder's smoothing seeded with the first value.
std::vector<double> Wilder(const std::vector<double>& x, int n) {
  std::vector<double> e(x.size());
  for (size_t i = 0; i < x.size(); ++i) e[i] = i == 0 ? x[0] : ((n - 1) * e[i - 1] + x[i]) / n;
  return e;
}

// After the warm-up the fixed-point average follows the textbook one within
// Tol; the exponential ones round their factor to four decimals.
void ExpectFollows(const std::vector<Currency>& got, const std::vector<double>& want, size_t from, double tol,
                   const char* name) {
  for (size_t i = from; i < got.size(); ++i) ASSERT_NEAR(got[i].ToDouble(), want[i], tol) << name << " row " << i;
}

TEST(ThumbAverages, MainAverageKindsSeedsAndWarmUp) {
  const struct {
    const char* Name;
    uint8_t Kind;
    Currency Row1, Row2;
  } cases[] = {
      // N = 3: alpha 0.5; the first computed row starts from the previous close.
      {"ExponentialSeededWithPrevClose", 1, Currency(105), Currency(112.5)},
      // ((N - 1) x prev + x) / N, prev := previous close at the start.
      {"WilderSeededWithPrevClose", 4, Currency(103.3333), Currency(108.8889)},
      // Three closes are needed; row 1 has only two.
      {"SimpleWaitsForItsRows", 0, Currency(), Currency(110)},
      {"KindTwoIsNoByteKind", 2, Currency(), Currency()},
      {"UnknownKind", 7, Currency(), Currency()},
  };
  for (const auto& c : cases) {
    TRun run({100, 110, 120});
    run.In.Items.Include(chiAv1);
    run.In.Param.Ave1 = 3;
    run.In.Param.Av1Md = c.Kind;
    run.Run();
    EXPECT_EQ(run.Rows[0].Av1, Currency()) << c.Name << ": row 0 has no previous close";
    EXPECT_EQ(run.Rows[1].Av1, c.Row1) << c.Name;
    EXPECT_EQ(run.Rows[2].Av1, c.Row2) << c.Name;
  }
}

TEST(ThumbAverages, EachMainAverageHasItsItemsAndKind) {
  const struct {
    const char* Name;
    TChtItem Item;
    bool Av1, Av2, Av3;
  } cases[] = {
      {"Line1", chiAv1, true, false, false},
      {"Deviation2", chiAv2E, false, true, false},
      {"Band3", chiAv3B, false, false, true},
      {"OrderNeedsAllThree", chiAvZB, true, true, true},
      {"HighLowAloneNoClose", chiAv1HL, false, false, false},
  };
  for (const auto& c : cases) {
    TRun run({100, 110, 120});
    run.In.Items.Include(c.Item);
    run.In.Param.Ave1 = run.In.Param.Ave2 = run.In.Param.Ave3 = 3;
    run.In.Param.Av1Md = run.In.Param.Av2Md = 1;
    run.In.Param.Av3Md = 4;
    run.Run();
    EXPECT_EQ(run.Rows[2].Av1 != Currency(), c.Av1) << c.Name;
    EXPECT_EQ(run.Rows[2].Av2 != Currency(), c.Av2) << c.Name;
    EXPECT_EQ(run.Rows[2].Av3 != Currency(), c.Av3) << c.Name;
  }
}

TEST(ThumbAverages, HighAndLowAveragesSeedWithThePreviousHighAndLow) {
  TRun run({100, 110, 120});
  run.In.Items.Include(chiAv2HL);
  run.In.Param.Ave2 = 3;
  run.In.Param.Av2Md = 1;
  run.Run();
  // Highs 101, 111, 121: row 1 starts from the high of row 0.
  EXPECT_EQ(run.Rows[1].Av2Hi, Currency(106));
  EXPECT_EQ(run.Rows[2].Av2Hi, Currency(113.5));
  EXPECT_EQ(run.Rows[1].Av2Lo, Currency(104));
  EXPECT_EQ(run.Rows[2].Av2Lo, Currency(111.5));
  run.In.Param.Av2Md = 0;
  run.Run();
  EXPECT_EQ(run.Rows[2].Av2Hi, Currency(111));
  EXPECT_EQ(run.Rows[2].Av2Lo, Currency(109));
  EXPECT_EQ(run.Rows[2].Av1Hi, Currency()) << "the first line's item is off";
}

TEST(ThumbAverages, OrderCodeOfTheThreeAverages) {
  const struct {
    const char* Name;
    int Av1, Av2, Av3, Code;
  } cases[] = {
      {"RisingOrder", 30, 20, 10, 1},  {"SecondOnTop", 20, 30, 10, 2},      {"ThirdAboveFirst", 10, 30, 20, 3},
      {"FallingOrder", 10, 20, 30, 4}, {"FirstBetween", 20, 10, 30, 5},     {"FirstTopThirdSecond", 30, 10, 20, 6},
      {"WarmUpAllEqual", 0, 0, 0, 1},  {"TiesCountAsAbove", 10, 10, 10, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ThumbAvZ(Currency(c.Av1), Currency(c.Av2), Currency(c.Av3)), c.Code) << c.Name;
}

TEST(ThumbAverages, OrderCodeIsWrittenFromTheRowsAverages) {
  TRun run({105, 104, 103, 102, 101, 100});
  run.In.Items.Include(chiAvZB);
  run.In.Param.Ave1 = 2;
  run.In.Param.Ave2 = 3;
  run.In.Param.Ave3 = 4;
  run.In.Param.Av1Md = run.In.Param.Av2Md = run.In.Param.Av3Md = 0;
  run.Run();
  EXPECT_EQ(run.Rows[0].AvZ, 0) << "no block before a previous close";
  EXPECT_EQ(run.Rows[1].AvZ, 1) << "the longer averages are still 0";
  EXPECT_EQ(run.Rows[2].AvZ, 2) << "103.5 below 104, the third still 0";
  EXPECT_EQ(run.Rows[3].AvZ, 4) << "falling closes: short below long";
}

TEST(ThumbAverages, LongAveragesUseTheIntegerKinds) {
  const struct {
    const char* Name;
    int Kind;
    Currency Row2;
  } cases[] = {
      {"Simple", 0, Currency(110)},
      {"Exponential", 1, Currency(112.5)},
      {"WilderIsTwo", 2, Currency(108.8889)},
      {"FourIsNoIntegerKind", 4, Currency()},
  };
  for (const auto& c : cases) {
    TRun run({100, 110, 120});
    run.In.Items.Include(chiAvB);
    run.In.Param.AveB = 3;
    run.In.Param.AveBD1 = c.Kind;
    run.Run();
    EXPECT_EQ(run.Rows[2].AvB, c.Row2) << c.Name;
    EXPECT_EQ(run.Rows[2].AvA, Currency()) << c.Name << ": chiAvA is off";
  }
}

TEST(ThumbAverages, GmmaLinesFollowTheirAverages) {
  const std::vector<double> closes = Walk(700);
  for (const int kind : {1, 2}) {
    TRun run(closes);
    run.In.Items.Include(chiGMMA);
    run.In.Param.Gmma = {3, 5, 8, 0, 12, 15, 30, 35, 40, 45, 50, 60};
    run.In.Param.GmmaD2 = kind;
    run.Run();
    for (int k = 0; k < 12; ++k) {
      const int n = run.In.Param.Gmma[size_t(k)];
      std::vector<Currency> got;
      for (const TDataRowB& r : run.Rows) got.push_back(r.Gmma[size_t(k / 6)][size_t(k % 6)]);
      if (n == 0) {
        for (const Currency& v : got) ASSERT_EQ(v, Currency()) << "line " << k << " is off";
        continue;
      }
      // Row 1 starts from the close of row 0, as the textbook average does.
      const std::vector<double> want = kind == 1 ? Ema(closes, n) : Wilder(closes, n);
      ExpectFollows(got, want, 1, 0.2, kind == 1 ? "GMMA exponential" : "GMMA Wilder");
    }
  }
}

TEST(ThumbAverages, DoubleAndTripleExponentialAverages) {
  const std::vector<double> closes = Walk(800);
  const std::vector<double> e1 = Ema(closes, 14), e2 = Ema(e1, 14), e3 = Ema(e2, 14);
  const struct {
    const char* Name;
    int Form;
    double W1, W2, W3;
  } cases[] = {
      {"Single", 0, 1, 0, 0},
      {"Double", 1, 2, -1, 0},
      {"Triple", 2, 3, -3, 1},
  };
  for (const auto& c : cases) {
    TRun run(closes);
    run.In.Items.Include(chiAv4);
    run.In.Param.Ave4 = 14;
    run.In.Param.Ave4S = 14;
    run.In.Param.Ave4D = c.Form;
    run.In.Param.Ave4D1 = c.Form;
    run.Run();
    // The second and third links start from 0 rather than from the first
    // link, which the warm-up washes out.
    std::vector<double> want;
    for (size_t i = 0; i < closes.size(); ++i) want.push_back(c.W1 * e1[i] + c.W2 * e2[i] + c.W3 * e3[i]);
    ExpectFollows(run.Column(&TDataRowB::Av4), want, 500, 0.2, c.Name);
    ExpectFollows(run.Column(&TDataRowB::Av5), want, 500, 0.2, c.Name);
  }
}

TEST(ThumbAverages, ChainSeedsAreThePreviousCloseAndThePreviousLink) {
  TRun run({100, 110, 120});
  run.In.Items.Include(chiAv4B);
  run.In.Param.Ave4 = 3;  // alpha 0.5
  run.In.Param.Ave4D = 2;
  run.In.Param.Ave4D1 = 9;  // no form: Av5 stays 0
  run.Run();
  const TDataRowB& r1 = run.Rows[1];
  // E1 from the previous close; E2 and E3 from the previous row's links,
  // which are 0 on the first computed row.
  EXPECT_EQ(r1.Av4E1, Currency(105));
  EXPECT_EQ(r1.Av4E2, Currency(52.5));
  EXPECT_EQ(r1.Av4E3, Currency(26.25));
  EXPECT_EQ(r1.Av4, Currency(105 * 3 - 52.5 * 3 + 26.25));
  EXPECT_EQ(r1.Av4Vol, r1.Av4) << "the first change is the whole average";
  EXPECT_EQ(run.Rows[2].Av4E2, Currency(112.5 * 0.5 + 52.5 * 0.5));
  EXPECT_EQ(run.Rows[2].Av5, Currency());
  EXPECT_EQ(r1.Av5E1, Currency()) << "Ave4S is 0";
}

TEST(ThumbAverages, TrailingLineFlipsOnlyWhenTheAverageCrossesIt) {
  // Ave4 = 1 makes every link the close, so Av4 is the close and the
  // smoothed change is |C - previous Av4|; the width is twice that.
  const struct {
    const char* Name;
    double PrevAv4, PrevLine, Close, Line;
  } cases[] = {
      {"AboveRatchetsDown", 100, 110, 102, 106},
      {"AboveHeldWhenTheStepWouldRise", 100, 110, 108, 110},
      {"AverageCrossesUp", 100, 110, 115, 85},
      {"BelowRatchetsUp", 100, 90, 101, 99},
      {"BelowHeldWhenTheStepWouldFall", 100, 90, 93, 90},
      {"AverageCrossesDown", 100, 90, 85, 115},
      {"AverageOnTheLine", 100, 110, 110, 110},
      {"AverageWasOnTheLineAndRose", 110, 110, 115, 105},
  };
  for (const auto& c : cases) {
    TDatas_ rows(2);
    TThumbPassIn in;
    in.Items.Include(chiAv4);
    in.Param.Ave4 = 1;
    in.Param.Ave4D = 2;
    in.Param.Ave4D1 = 3;
    in.Param.Ave4Sg = Currency(2);
    in.LastIndex = 1;
    TDataRowB& p = rows[0];
    p.Ed = p.Av4E1 = p.Av4E2 = p.Av4E3 = p.Av4 = Currency(c.PrevAv4);
    p.Av5 = Currency(c.PrevLine);
    TDataRowB& r = rows[1];
    r.Ed = r.Hi = r.Lo = r.St = Currency(c.Close);
    TThumbPass pass(rows, in);
    TThumbBar bar{pass, in.Param, 1, r, p, p.Ed};
    ThumbAverageBlock(bar);
    EXPECT_EQ(r.Av4, Currency(c.Close)) << c.Name;
    EXPECT_EQ(r.Av5, Currency(c.Line)) << c.Name;
    EXPECT_EQ(r.Av4Trail, r.Av5) << c.Name;
  }
}

TEST(ThumbAverages, TrailingLineSidesOnALongSeries) {
  TRun run(Walk(600));
  run.In.Items.Include(chiAv4);
  run.In.Param.Ave4 = 14;
  run.In.Param.Ave4D = 2;
  run.In.Param.Ave4D1 = 3;
  run.In.Param.Ave4Sg = Currency(2);
  run.Run();
  int flips = 0;
  for (size_t i = 3; i < run.Rows.size(); ++i) {
    const TDataRowB &p = run.Rows[i - 1], &r = run.Rows[i];
    const bool wasAbove = p.Av5 > p.Av4, isAbove = r.Av5 > r.Av4;
    if (wasAbove == isAbove) continue;
    ++flips;
    // A flip needs the average to have reached the old line.
    if (wasAbove)
      EXPECT_GE(r.Av4, p.Av5) << "row " << i;
    else
      EXPECT_LE(r.Av4, p.Av5) << "row " << i;
  }
  EXPECT_GT(flips, 0) << "the walk should cross its line somewhere";
}

// Fast period 3 (0.5), slow 9 (0.2), efficiency over 2 bars: warm-up 9.
TEST(ThumbAverages, AdaptiveAverageStepByStep) {
  TRun run({100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 200, 200, 200, 200});
  run.In.Param.Kama1 = 2;
  run.In.Param.KamaFs = Currency(3);
  run.In.Param.KamaSl = Currency(9);
  run.Run();
  const struct {
    const char* Name;
    int Row;
    double Kama;
  } cases[] = {
      {"WarmUpTakesTheClose", 9, 100},
      // change 100, volatility 100: efficiency 1, factor 0.25.
      {"JumpAtTheFastRate", 10, 125},
      {"StillEfficient", 11, 143.75},
      // The volatility reads one difference more than the window, so the
      // old jump still counts: efficiency 0, factor 0.04.
      {"WindowPlusOneDifference", 12, 146},
      // A flat close: no volatility, efficiency 1.
      {"FlatCloseMovesFast", 13, 159.5},
  };
  for (const auto& c : cases) EXPECT_EQ(run.Rows[size_t(c.Row)].Kama, Currency(c.Kama)) << c.Name;
  EXPECT_EQ(run.Rows[13].KamaS, Currency(88.3797)) << "(159.5 - 146) x 1000 / mean";
  EXPECT_EQ(run.Rows[13].KamaK, Currency(25.3918)) << "(200 - 159.5) x 100 / 159.5";
  EXPECT_EQ(run.Rows[9].KamaS, Currency()) << "no change before the warm-up";
  EXPECT_EQ(run.Rows[0].Kama, Currency()) << "row 0 has no previous close";
}

TEST(ThumbAverages, AdaptiveAverageOnALongSeries) {
  const std::vector<double> c = Walk(600);
  TRun run(c);
  run.In.Param.Kama1 = 10;
  run.In.Param.KamaFs = Currency(2);
  run.In.Param.KamaSl = Currency(30);
  run.Run();
  // Kaufman's average with this system's volatility span of n + 1
  // differences, started at the close up to the warm-up.
  const int n = 10, warm = 30;
  const double fast = 0.6667, slow = 0.0645;  // 2 / 3 and 2 / 31 as money
  std::vector<double> k(c.size());
  for (size_t r = 1; r < c.size(); ++r) {
    if (int(r) <= warm) {
      k[r] = c[r];
      continue;
    }
    double vol = 0;
    for (int j = 0; j <= n; ++j) vol += std::fabs(c[r - j] - c[r - j - 1]);
    // The efficiency and the factor are money, four decimals each.
    const double er = vol > 0 ? std::nearbyint(std::fabs(c[r] - c[r - n]) / vol * 1e4) / 1e4 : 1;
    const double sc = std::nearbyint(std::pow(er * (fast - slow) + slow, 2) * 1e4) / 1e4;
    k[r] = k[r - 1] + sc * (c[r] - k[r - 1]);
  }
  ExpectFollows(run.Column(&TDataRowB::Kama), k, 1, 0.01, "KAMA");
}

TEST(ThumbAverages, ShiftedAveragesAreWrittenAhead) {
  const struct {
    const char* Name;
    int Shift;
    std::vector<double> Want;  // median prices of the rows that wrote them
  } cases[] = {
      {"NoShiftWritesInPlace", 0, {0, 110, 120, 130, 140}},
      {"TwoRowsAhead", 2, {0, 0, 0, 110, 120}},
      {"BeyondTheLastRow", 5, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    TRun run({100, 110, 120, 130, 140});
    run.In.Param.AveK1 = 1;  // alpha 1: the average is the median price
    run.In.Param.AveK1S = c.Shift;
    run.Run();
    for (size_t i = 0; i < c.Want.size(); ++i)
      EXPECT_EQ(run.Rows[i].AvK1, Currency(c.Want[i])) << c.Name << " row " << i;
  }
}

TEST(ThumbAverages, ExponentialAndWilderFollowTheTextbook) {
  const std::vector<double> closes = Walk(700);
  const struct {
    const char* Name;
    uint8_t Kind;
    std::vector<double> Want;
  } cases[] = {
      {"Exponential25", 1, Ema(closes, 25)},
      {"Wilder25", 4, Wilder(closes, 25)},
  };
  for (const auto& c : cases) {
    TRun run(closes);
    run.In.Items.Include(chiAv1);
    run.In.Param.Ave1 = 25;
    run.In.Param.Av1Md = c.Kind;
    run.Run();
    ExpectFollows(run.Column(&TDataRowB::Av1), c.Want, 1, 0.2, c.Name);
  }
}

}  // namespace
