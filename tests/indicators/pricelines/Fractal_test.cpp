// Fractal tops and bottoms: Williams' five-bar fractal on the sample daily
// bars, equal highs under both equality settings, the phase count, and the
// stop-and-reverse rule.

#include <gtest/gtest.h>

#include "PriceLinesFixture.h"

namespace {

// Bars by high and low; open and close at the middle unless given.
struct THL {
  double Hi, Lo, St = 0, Ed = 0;
};

void SetHL(TPriceLinesPass& p, std::initializer_list<THL> bars) {
  p.Datas.clear();
  for (const THL& b : bars) {
    TData& d = p.Datas.emplace_back();
    d.Dt = 45000 + int(p.Datas.size()) - 1;
    d.Hi = Currency(b.Hi);
    d.Lo = Currency(b.Lo);
    d.St = Currency(b.St > 0 ? b.St : (b.Hi + b.Lo) / 2);
    d.Ed = Currency(b.Ed > 0 ? b.Ed : (b.Hi + b.Lo) / 2);
  }
}

void FiveBarRule(TPriceLinesPass& p) {
  p.Param.FrcBe = 2;
  p.Param.FrcAf = 2;
  p.Param.FrcD = 0;
  p.Param.FrcD1 = 0;
  p.Param.FrcD2 = 0;
}

// Two equal highs at bars 2 and 3, the lowest low at bar 6.
const std::initializer_list<THL> EqualHighs = {{10, 5}, {11, 6}, {12, 7}, {12, 7}, {11, 6},
                                               {10, 5}, {9, 4},  {10, 5}, {11, 6}};

}  // namespace

// A top is a bar whose high is above the two highs before and after it, a
// bottom likewise with the lows; a bar that is both is neither. The newest
// two bars have no complete window.
TEST(Fractal, WilliamsFiveBarFractalOnSampleBars) {
  TPriceLinesPass p;
  p.Datas = SampleDailyBars("1332");
  FiveBarRule(p);
  p.Run();
  const int n = int(p.Datas.size());
  int tops = 0, bottoms = 0;
  for (int i = 2; i < n; ++i) {
    QChar want = QLatin1Char(' ');
    if (i + 2 < n) {
      bool up = true, down = true;
      for (int k = i - 2; k <= i + 2; ++k) {
        if (k == i) continue;
        up = up && p[k].Hi < p[i].Hi;
        down = down && p[k].Lo > p[i].Lo;
      }
      if (up != down) want = up ? QLatin1Char('U') : QLatin1Char('D');
    }
    ASSERT_EQ(p[i].X().FrcMk, want) << "bar " << i;
    tops += want == QLatin1Char('U');
    bottoms += want == QLatin1Char('D');
  }
  EXPECT_GT(tops, 100);
  EXPECT_GT(bottoms, 100);
}

TEST(Fractal, EqualHighsCountOnlyWithEqualValuesAllowed) {
  struct {
    const char* Name;
    int FrcD;
    const char* Marks;  // bars 0..8
  } cases[] = {
      {"equal values disqualify", 0, "      D  "},
      {"equal values allowed", 1, "  UU  D  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPriceLinesPass p;
    FiveBarRule(p);
    p.Param.FrcD = c.FrcD;
    SetHL(p, EqualHighs);
    p.Run();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p[i].X().FrcMk, QLatin1Char(c.Marks[i])) << "bar " << i;
  }
}

// Phase states and counts run from the marks: -1, -2 ... after a top, 1,
// 2 ... after a bottom; the levels keep the last top high and bottom low.
TEST(Fractal, PhaseCountAndLevels) {
  TPriceLinesPass p;
  FiveBarRule(p);
  p.Param.FrcD = 1;
  SetHL(p, EqualHighs);
  p.Run();
  const int state[] = {0, 0, 5, 5, 10, 10, 1, 9, 9};
  const int count[] = {0, 0, -1, -2, -3, -4, 1, 2, 3};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(p[i].X().FrcSt, state[i]) << "bar " << i;
    EXPECT_EQ(p[i].X().FrcCnt, count[i]) << "bar " << i;
  }
  EXPECT_EQ(p[8].X().FrcHi, Currency(12));
  EXPECT_EQ(p[8].X().FrcLo, Currency(4));
}

TEST(Fractal, BarThatIsHighestAndLowestIsNoMark) {
  TPriceLinesPass p;
  FiveBarRule(p);
  SetHL(p, {{10, 5}, {11, 6}, {20, 1}, {11, 6}, {10, 5}});
  p.Run();
  EXPECT_EQ(p[2].X().FrcMk, QLatin1Char(' '));
  EXPECT_EQ(p[2].X().FrcSt, 0);
}

// With the reversal beyond 0 yen, a bearish bar after a bottom becomes a
// top unless the next bar closes above its close and at or above its open.
TEST(Fractal, BearishBarAfterBottomReverses) {
  struct {
    const char* Name;
    double NextEd;
    QChar Mark;
  } cases[] = {
      {"next bar does not recover", 6, QLatin1Char('U')},
      {"next bar recovers", 9.5, QLatin1Char(' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPriceLinesPass p;
    FiveBarRule(p);
    p.Param.FrcD2 = 1;
    p.Param.FrcHiM = 0;
    SetHL(p, {{10, 5},
              {11, 6},
              {12, 7},
              {11, 6},
              {10, 5},
              {9, 4},
              {10, 5},
              {10, 5, 9, 6},
              {11, 6, 7, c.NextEd},
              {12, 7},
              {13, 8}});
    p.Run();
    EXPECT_EQ(p[5].X().FrcMk, QLatin1Char('D'));
    EXPECT_EQ(p[7].X().FrcMk, c.Mark);
  }
}
