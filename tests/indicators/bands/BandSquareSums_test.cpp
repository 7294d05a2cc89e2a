#include "indicators/bands/BandSquareSums.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "common/XorShift.h"
#include "indicators/WholeDivision.h"
#include "indicators/bands/Bands.h"

namespace {

// The floating loop's deviation of the window ending at I around Mid.
Currency LoopDeviation(const std::vector<Currency>& X, int N, int I, Currency Mid) {
  return BandDeviation(N, I, Mid, [&X](int j) { return X[size_t(j)]; });
}

// Whenever the whole-number form answers, its deviation is the floating
// loop's: over random walks of several price levels and steps, windows, and
// middles near the values (the window's average, one step above it, the
// newest value) and far from them (0, the negated average). Around middles
// near the values it answers nearly always; far middles and the walk of 40
// million yen by up to 1.2 million a bar give means so large that the
// floating form's error reaches the halves, and there the loop decides.
TEST(BandSquareSums, TheWholeNumberDeviationIsTheFloatingOne) {
  TXorShift next;
  int answered = 0, asked = 0;
  for (const int64_t level : {int64_t{3}, int64_t{1000}, int64_t{98765}, int64_t{40000000}}) {
    for (const int64_t step : {int64_t{1}, int64_t{57}, int64_t{10000}, level * 300}) {
      std::vector<Currency> x;
      int64_t v = level * Currency::Scale;
      for (int j = 0; j < 600; ++j) {
        v += int64_t(next() % uint64_t(2 * step + 1)) - step;
        x.push_back(Currency::FromRaw(v));
      }
      TSquarePrefix s;
      s.Take(x);
      for (const int n : {1, 2, 3, 25, 125, 599}) {
        for (int i = n - 1; i < int(x.size()); i += 7) {
          Currency sum;
          for (int j = i - n + 1; j <= i; ++j) sum += x[size_t(j)];
          const Currency ave = DivWhole(sum, n);
          const Currency mids[] = {ave, ave + Currency::FromRaw(1), x[size_t(i)], Currency(), -ave};
          for (size_t k = 0; k < std::size(mids); ++k) {
            const Currency mid = mids[k];
            Currency var;
            const bool counted = k < 3 && step != int64_t{40000000} * 300;
            asked += counted;
            if (!ExactBandVariance(s, n, i, mid, var)) continue;
            answered += counted;
            ASSERT_EQ(MoneyRoot(var), LoopDeviation(x, n, i, mid)) << level << " " << step << " " << n << " " << i;
          }
        }
      }
    }
  }
  EXPECT_GT(answered, asked * 99 / 100);
}

// Sums grown as a pass asks for windows (starting deep in the column, a
// longer window reaching further back, the pass moving on) answer every
// window they hold as the sums of the whole column do; a value beyond the
// bound met on the way leaves the windows to the loop from then on.
TEST(BandSquareSums, SumsGrownWindowByWindowAnswerAsTheWholeColumnsDo) {
  TXorShift next;
  std::vector<Currency> x;
  for (int j = 0; j < 300; ++j) x.push_back(Currency::FromRaw(10000000 + int64_t(next() % 200001)));
  TSquarePrefix whole;
  whole.Take(x);
  TSquarePrefix grown;
  const struct {
    int N, I;
  } asks[] = {{25, 200}, {125, 200}, {10, 200}, {25, 201}, {125, 202}, {3, 250}, {250, 299}, {1, 0}};
  for (const auto& a : asks) {
    grown.Cover(x, a.I - a.N + 1, a.I);
    for (const Currency mid : {x[size_t(a.I)], x[size_t(a.I)] + Currency(0.5)}) {
      Currency v1, v2;
      const bool w = ExactBandVariance(whole, a.N, a.I, mid, v1);
      ASSERT_TRUE(w) << a.N << " " << a.I;
      ASSERT_TRUE(ExactBandVariance(grown, a.N, a.I, mid, v2)) << a.N << " " << a.I;
      EXPECT_EQ(v2, v1) << a.N << " " << a.I;
    }
  }
  x[280] = Currency::FromRaw(BandSumLimit + 1);
  TSquarePrefix beyond;
  beyond.Cover(x, 10, 20);
  Currency var;
  EXPECT_TRUE(ExactBandVariance(beyond, 5, 20, x[20], var));
  beyond.Cover(x, 276, 280);
  EXPECT_FALSE(ExactBandVariance(beyond, 5, 280, x[279], var));
  EXPECT_FALSE(ExactBandVariance(beyond, 5, 20, x[20], var));
}

// Cases the whole-number form leaves to the loop: a mean square exactly at a
// half (two values 0.01 apart: 0.0001 / 2 = 0.00005), values or a middle
// beyond its bounds, and windows that do not lie in the column.
TEST(BandSquareSums, LeavesHalvesAndOutOfBoundsToTheLoop) {
  const auto raw = [](int64_t r) { return Currency::FromRaw(r); };
  struct TCase {
    const char* Name;
    std::vector<Currency> X;
    int N, I;
    Currency Mid;
  };
  const int64_t big = BandSumLimit + 1;
  const TCase cases[] = {
      {"a half", {raw(1000100), raw(1000000)}, 2, 1, raw(1000000)},
      {"a value beyond the bound", {raw(big), raw(5)}, 1, 1, raw(5)},
      {"a middle beyond the bound", {raw(7), raw(5)}, 2, 1, raw(-big)},
      {"a window before the first bar", {raw(7), raw(5)}, 3, 1, raw(5)},
      {"a window after the last bar", {raw(7), raw(5)}, 1, 2, raw(5)},
      {"no window", {raw(7), raw(5)}, 0, 1, raw(5)},
  };
  for (const TCase& c : cases) {
    TSquarePrefix s;
    s.Take(c.X);
    Currency var;
    EXPECT_FALSE(ExactBandVariance(s, c.N, c.I, c.Mid, var)) << c.Name;
  }
  // Next to the half, on either side, the whole-number form answers, and
  // rounds as the loop does.
  for (const int64_t d : {99, 101}) {
    const std::vector<Currency> x{raw(1000000 + d), raw(1000000)};
    TSquarePrefix s;
    s.Take(x);
    Currency var;
    ASSERT_TRUE(ExactBandVariance(s, 2, 1, raw(1000000), var)) << d;
    EXPECT_EQ(MoneyRoot(var), LoopDeviation(x, 2, 1, raw(1000000))) << d;
  }
}

// The 64-bit form answers as the 128-bit form does from the same sums, on
// both sides of the bound where it takes over: the largest square sum it
// takes (7 x 2^60) and the first it leaves (8 x 2^60), a reach of
// |x| + |middle| just below and at 2^31, negative values around a far
// middle, the longest window, and a half.
TEST(BandSquareSums, TheWrappingFormAnswersAsTheWideOne) {
  const auto raw = [](int64_t r) { return Currency::FromRaw(r); };
  const int64_t p30 = int64_t{1} << 30, p31 = int64_t{1} << 31;
  std::vector<Currency> walk;
  TXorShift next;
  for (int j = 0; j < 4096; ++j) walk.push_back(raw(8000000 + int64_t(next() % 3000001)));
  struct TCase {
    const char* Name;
    std::vector<Currency> X;
    int N;
    Currency Mid;
    bool Fits64;
  };
  const TCase cases[] = {
      {"the largest square sum taken", std::vector<Currency>(7, raw(p30 - 1)), 7, raw(-1), true},
      {"the first square sum left", std::vector<Currency>(8, raw(p30 - 1)), 8, raw(-1), false},
      {"a reach just below 2^31", {raw(p31 - 12), raw(3)}, 1, raw(-11), true},
      {"a reach of 2^31", {raw(p31 - 12), raw(3)}, 1, raw(-12), false},
      {"negative values, a far middle", {raw(-70000001), raw(-69990000), raw(-70123457)}, 3, raw(55555555), true},
      {"the longest window", walk, BandSumMaxWindow, raw(9500000), true},
      {"a half", {raw(1000100), raw(1000000)}, 2, raw(1000000), true},
  };
  for (const TCase& c : cases) {
    TSquarePrefix s;
    s.Take(c.X);
    const int i = int(c.X.size()) - 1;
    __int128 sx = 0, sxx = 0;
    for (int j = i - c.N + 1; j <= i; ++j) {
      sx += c.X[size_t(j)].Raw();
      sxx += __int128{c.X[size_t(j)].Raw()} * c.X[size_t(j)].Raw();
    }
    EXPECT_EQ(BandSquaresFit64(s.MaxAbs, c.Mid.Raw(), c.N), c.Fits64) << c.Name;
    Currency wide, fast;
    const bool w = ExactBandVarianceWide(sx, sxx, c.N, c.Mid.Raw(), wide);
    ASSERT_EQ(ExactBandVariance(s, c.N, i, c.Mid, fast), w) << c.Name;
    if (w) EXPECT_EQ(fast, wide) << c.Name;
  }
}

}  // namespace
