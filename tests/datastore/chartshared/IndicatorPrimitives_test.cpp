#include "datastore/chartshared/IndicatorPrimitives.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "CurrencyPrint.h"

namespace {

Currency C(double v) { return Currency(v); }
Currency Raw(int64_t r) { return Currency::FromRaw(r); }

using Ring = std::array<Currency, ChartRingLen>;

// The short series of the hand-computed tables: closes, highs and lows.
const double Closes[] = {10, 11, 13, 12, 15, 14};
const double Highs[] = {11, 12, 14, 13, 16, 15};
const double Lows[] = {9, 10, 12, 11, 13, 12};

}  // namespace

TEST(IndicatorPrimitives, WindowsOverShortSeriesByHand) {
  // N = 3; the first two bars are the warm-up and give 0.
  const double ave[] = {0, 0, 11.3333, 12, 13.3333, 13.6667};  // (10+11+13)/3 ...
  const double sum[] = {0, 0, 34, 36, 40, 41};                 //
  const double wma[] = {0, 0, 23.6667, 24.3333, 27.3333, 28};  // (1x10+2x11+3x13)/3 ...
  const double hi[] = {0, 0, 14, 14, 16, 16};                  //
  const double lo[] = {0, 0, 9, 10, 11, 11};                   //
  const int rank[] = {0, 0, 3, 2, 3, 2};                       // 13 among 10,11,13 ...
  Ring ra{}, rs{}, rw{}, rh{}, rl{}, rx{}, rh2{}, rl2{};
  int pa = 0, ps = 0, pw = 0, ph = 0, pr = 0;
  bool fa = false, fs = false, fw = false, fh = false, fr = false;
  for (int i = 0; i < 6; ++i) {
    Currency a, s, w, h, l, h2, l2;
    const bool full = i >= 2;
    EXPECT_EQ(CalcRingAve(ra, 3, C(Closes[i]), pa, fa, a), full) << i;
    EXPECT_EQ(CalcRingSum(rs, 3, C(Closes[i]), ps, fs, s), full) << i;
    EXPECT_EQ(CalcRingWma(rw, 3, C(Closes[i]), pw, fw, w), full) << i;
    EXPECT_EQ(CalcRingHL(rh, rl, 3, C(Highs[i]), C(Lows[i]), ph, fh, h, l), full) << i;
    EXPECT_EQ(CalcRingRankHL(rx, rh2, rl2, 3, C(Closes[i]), C(Highs[i]), C(Lows[i]), pr, fr, h2, l2), rank[i]) << i;
    EXPECT_EQ(a, C(ave[i])) << i;
    EXPECT_EQ(s, C(sum[i])) << i;
    EXPECT_EQ(w, C(wma[i])) << i;
    EXPECT_EQ(h, C(hi[i])) << i;
    EXPECT_EQ(l, C(lo[i])) << i;
    EXPECT_EQ(h2, C(hi[i])) << i;
    EXPECT_EQ(l2, C(lo[i])) << i;
  }
}

TEST(IndicatorPrimitives, AverageSteps) {
  // The averages step from the first bar, seeded with it.
  const double ema3[] = {10, 10.5, 11.75, 11.875, 13.4375, 13.7188};  // alpha 0.5; 13.71875 ties to even
  const double smma3[] = {10, 10.3333, 11.2222, 11.4815, 12.6543, 13.1029};
  Currency e, m;
  for (int i = 0; i < 6; ++i) {
    e = CalcEma(3, C(Closes[i]), C(Closes[0]), e);
    m = CalcSmma(3, C(Closes[i]), C(Closes[0]), m);
    EXPECT_EQ(e, C(ema3[i])) << i;
    EXPECT_EQ(m, C(smma3[i])) << i;
  }
  EXPECT_EQ(CalcEma(9, C(110), C(100), Currency()), C(102));  // the seed replaces a Prev of 0
  EXPECT_EQ(CalcEma(12, C(110), C(0), C(100)), C(101.538));   // alpha 0.1538
  EXPECT_EQ(CalcEma(25, C(110), C(0), C(100)), C(100.769));   // alpha 0.0769
  EXPECT_EQ(CalcEma(0, C(110), C(100), C(100)), Currency());
  EXPECT_EQ(CalcEma(-1, C(110), C(100), Currency()), C(100));  // alpha 0 keeps the (seeded) average
  EXPECT_EQ(CalcSmma(0, C(110), C(100), C(100)), Currency());
  EXPECT_EQ(CalcSmma(14, C(24), C(0), C(10)), C(11));  // (13 x 10 + 24) / 14
}

// The rare forms (a length beyond the alpha table, sums beyond 64 bits) are
// worked out of line; they round as the 128-bit quotient does.
TEST(IndicatorPrimitives, EmaBeyondTheTableAndBeyond64Bits) {
  const auto divEven = [](__int128 n, __int128 d) {
    __int128 q = n / d, r = n % d;
    if (r < 0) r = -r;
    if (2 * r > d || (2 * r == d && q % 2 != 0)) q += n < 0 ? -1 : 1;
    return int64_t(q);
  };
  const int64_t big = int64_t(1) << 61;
  const struct {
    int N;
    int64_t X, Prev;
  } cases[] = {{2000, 1'100'000, 1'000'000}, {1023, 1'100'000, 1'000'000}, {1024, -7'770'001, 3},
               {9, big, big - 12'345}, {25, -big, big}, {5000, big, -big + 1}};
  for (const auto& c : cases) {
    const int64_t a = divEven(__int128(2) * Currency::Scale, c.N + 1);
    const int64_t want = divEven(__int128(c.X) * a + __int128(c.Prev) * (Currency::Scale - a), Currency::Scale);
    EXPECT_EQ(CalcEma(c.N, Currency::FromRaw(c.X), Currency(), Currency::FromRaw(c.Prev)).Raw(), want) << c.N;
  }
}

TEST(IndicatorPrimitives, PartEdgeCases) {
  {
    Ring r{};
    int pos = 0;
    bool full = false;
    const double xs[] = {10, 20, 30, 40};
    const bool res[] = {false, false, true, true};
    const double ave[] = {0, 0, 20, 30};
    const int poss[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
      Currency a;
      EXPECT_EQ(CalcRingAve(r, 3, C(xs[i]), pos, full, a), res[i]);
      EXPECT_EQ(a, C(ave[i]));
      EXPECT_EQ(pos, poss[i]);
    }
  }
  {
    Ring r{};
    int pos = 0;
    bool full = false;
    Currency w;
    CalcRingWma(r, 3, C(1), pos, full, w);
    CalcRingWma(r, 3, C(2), pos, full, w);
    EXPECT_TRUE(CalcRingWma(r, 3, C(3), pos, full, w));
    EXPECT_EQ(w, C(4.6667));  // (1 + 4 + 9) / 3, not the weighted mean
  }
  {
    Ring r{};
    int pos = 0;
    bool full = false;
    for (double x : {5.0, -3.0, 7.25}) {
      Currency a;
      EXPECT_TRUE(CalcRingAve(r, 1, C(x), pos, full, a));
      EXPECT_EQ(a, C(x));
      EXPECT_EQ(pos, 0);
    }
  }
  for (int n : {0, -1, 402}) {
    Ring r{};
    r[0] = C(7);
    int pos = 0;
    bool full = false;
    Currency out = C(1), hi = C(1), lo = C(1);
    EXPECT_FALSE(CalcRingAve(r, n, C(5), pos, full, out));
    EXPECT_EQ(out, Currency());
    EXPECT_FALSE(CalcRingSum(r, n, C(5), pos, full, out));
    EXPECT_FALSE(CalcRingWma(r, n, C(5), pos, full, out));
    EXPECT_FALSE(CalcRingHL(r, r, n, C(5), C(5), pos, full, hi, lo));
    EXPECT_EQ(hi, Currency());
    EXPECT_EQ(CalcRingRankHL(r, r, r, n, C(5), C(5), C(5), pos, full, hi, lo), 0);
    EXPECT_EQ(r[0], C(7));
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(full);
  }
  {
    Ring h{}, l{};
    int pos = 0;
    bool full = false;
    Currency hi, lo;
    CalcRingHL(h, l, 2, C(-5), C(-6), pos, full, hi, lo);
    EXPECT_TRUE(CalcRingHL(h, l, 2, C(-4), C(-7), pos, full, hi, lo));
    EXPECT_EQ(hi, Currency());  // the highest starts at 0
    EXPECT_EQ(lo, C(-7));
  }
  {
    Ring x{}, h{}, l{};
    int pos = 0;
    bool full = false;
    Currency hi, lo;
    CalcRingRankHL(x, h, l, 3, C(5), C(5), C(5), pos, full, hi, lo);
    CalcRingRankHL(x, h, l, 3, C(7), C(7), C(7), pos, full, hi, lo);
    EXPECT_EQ(CalcRingRankHL(x, h, l, 3, C(7), C(7), C(7), pos, full, hi, lo), 2);  // equal values share a rank
    // A window of lows above the start value gives that start value.
    EXPECT_EQ(CalcRingRankHL(x, h, l, 1, C(1), C(1), C(3000000000.0), pos, full, hi, lo), 1);
    EXPECT_EQ(lo, NoLevelValue);
  }
  EXPECT_EQ(CalcStepLimit(C(50), C(48), C(60), C(2), C(3)), C(56));
  EXPECT_EQ(CalcStepLimit(C(50), C(48), C(53), C(2), C(3)), C(53));  // not past Cur once above Ref
  EXPECT_EQ(CalcStepLimit(C(50), C(54), C(53), C(2), C(3)), C(56));  // Cur not above Ref: the full step
  EXPECT_EQ(CalcStepLimit(C(50), C(52), C(40), C(2), C(3)), C(44));
  EXPECT_EQ(CalcStepLimit(C(50), C(52), C(47), C(2), C(3)), C(47));
  EXPECT_EQ(CalcStepLimit(C(50), C(46), C(47), C(2), C(3)), C(44));  // Cur not below Ref: the full step
  EXPECT_EQ(CalcStepLimit(C(50), C(52), C(50), C(2), C(3)), C(50));
  EXPECT_EQ(CalcStepLimit(C(50), C(0), C(60), C(0.0001), C(0.5)), Raw(500000));  // 50.00005 ties to even
  EXPECT_EQ(CalcStepLimit(C(50.0001), C(0), C(60), C(0.0001), C(0.5)), Raw(500002));
  EXPECT_EQ(CalcAdj750(50, C(65), C(100)), C(102));
  EXPECT_EQ(CalcAdj750(50, C(50), C(100)), C(100));
  EXPECT_EQ(CalcAdj750(0, C(-10), C(75)), C(74));
}

TEST(IndicatorPrimitives, RoundingTiesGoToEven) {
  Ring r{};
  int pos = 0;
  bool full = false;
  Currency a;
  CalcRingAve(r, 2, Raw(1), pos, full, a);
  CalcRingAve(r, 2, Raw(2), pos, full, a);
  EXPECT_EQ(a, Raw(2));  // 1.5 -> 2
  CalcRingAve(r, 2, Raw(3), pos, full, a);
  EXPECT_EQ(a, Raw(2));  // 2.5 -> 2
  CalcRingAve(r, 2, Raw(-6), pos, full, a);
  EXPECT_EQ(a, Raw(-2));  // -1.5 -> -2
}

TEST(IndicatorPrimitives, EmaMatchesTheWideRounding) {
  // The average as the 128-bit rounding computes it, step by step: the alpha
  // 2 / (N + 1) rounded to four decimals, then the weighted sum rounded.
  const auto reference = [](int N, Currency X, Currency Seed, Currency Prev) -> std::optional<int64_t> {
    if (N == 0) return 0;
    if (Prev.Raw() == 0) Prev = Seed;
    const __int128 a = N == -1 ? 0 : Currency::DivRoundEvenWide(20000, N + 1);
    try {
      return Currency::DivRoundEvenWide(__int128(X.Raw()) * a + __int128(Prev.Raw()) * (10000 - a), 10000);
    } catch (const std::overflow_error&) {
      return std::nullopt;
    }
  };
  const int lengths[] = {-7, -2, -1, 0, 1, 2, 3, 9, 12, 25, 200, 401, 1023, 1024, 5000, 2147483646};
  const int64_t raws[] = {0, 1, -1, 5, -5, 15000, -15000, 12345678, -12345678, 4999, -4999, int64_t{1} << 40,
                          -(int64_t{1} << 40), int64_t{1} << 50, -(int64_t{1} << 50),
                          std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                          // where the products and their sum leave 64 bits or just stay in
                          std::numeric_limits<int64_t>::max() / 10000, std::numeric_limits<int64_t>::max() / 10000 + 1,
                          std::numeric_limits<int64_t>::min() / 10000 - 1, std::numeric_limits<int64_t>::max() / 20000,
                          // the top of the plain step's range and just past it (an odd sum of the two
                          // at a factor of one half is an exact half)
                          (int64_t{1} << 37) - 2, (int64_t{1} << 37) - 1, int64_t{1} << 37};
  for (int n : lengths)
    for (int64_t x : raws)
      for (int64_t prev : raws)
        for (int64_t seed : {int64_t{0}, int64_t{-70001}, int64_t{1} << 45}) {
          const auto want = reference(n, Raw(x), Raw(seed), Raw(prev));
          if (want)
            EXPECT_EQ(CalcEma(n, Raw(x), Raw(seed), Raw(prev)).Raw(), *want) << n << ' ' << int64_t(x) << ' ' << prev;
          else
            EXPECT_THROW(CalcEma(n, Raw(x), Raw(seed), Raw(prev)), std::overflow_error) << n << ' ' << x << ' ' << prev;
          // The step for a source checked once (any previous value and seed).
          if (n >= 1 && IndicatorPrimitivesDetail::EmaInRange(Raw(x))) {
            const int64_t a = IndicatorPrimitivesDetail::EmaAlpha(n);
            const auto step = [&] {
              return IndicatorPrimitivesDetail::EmaStepInRange(a, 10000 - a, Raw(x), Raw(seed), Raw(prev));
            };
            if (want)
              EXPECT_EQ(step().Raw(), *want) << n << ' ' << x << ' ' << prev;
            else
              EXPECT_THROW(step(), std::overflow_error) << n << ' ' << x << ' ' << prev;
            // And with every operand checked (then always a value).
            if (IndicatorPrimitivesDetail::EmaAllInRange(Raw(x), Raw(seed), Raw(prev))) {
              ASSERT_TRUE(want) << n << ' ' << x << ' ' << prev;
              EXPECT_EQ(IndicatorPrimitivesDetail::EmaStepPlain(a, 10000 - a, Raw(x), Raw(seed), Raw(prev)).Raw(),
                        *want)
                  << n << ' ' << x << ' ' << prev;
            }
          }
        }
  // Every length the alpha table holds, against the wide division.
  for (int n = 0; n < IndicatorPrimitivesDetail::EmaAlphaTableLen; ++n)
    EXPECT_EQ(IndicatorPrimitivesDetail::EmaAlpha(n), Currency::DivRoundEvenWide(20000, n + 1)) << n;
}

TEST(IndicatorPrimitives, BadPositions) {
  Ring r{};
  r.fill(C(3));
  int pos = ChartRingLen;  // outside the ring
  bool full = false;
  Currency out = C(1), hi = C(1), lo = C(1);
  EXPECT_THROW(CalcRingAve(r, 3, C(5), pos, full, out), std::out_of_range);
  EXPECT_THROW(CalcRingWma(r, 3, C(5), pos, full, out), std::out_of_range);
  EXPECT_FALSE(CalcRingSum(r, 3, C(5), pos, full, out));
  EXPECT_EQ(out, Currency());
  EXPECT_FALSE(CalcRingHL(r, r, 3, C(5), C(5), pos, full, hi, lo));
  EXPECT_EQ(CalcRingRankHL(r, r, r, 3, C(5), C(5), C(5), pos, full, hi, lo), 0);
  pos = -1;
  EXPECT_THROW(CalcRingAve(r, 3, C(5), pos, full, out), std::out_of_range);
  EXPECT_FALSE(CalcRingSum(r, 3, C(5), pos, full, out));
  for (const Currency& v : r) EXPECT_EQ(v, C(3));  // nothing written

  // A ring shorter than the window is refused the same way instead of being
  // read past its end.
  std::vector<Currency> small(5);
  pos = 0;
  EXPECT_THROW(CalcRingAve(small, 10, C(5), pos, full, out), std::out_of_range);
  Ring big{};
  EXPECT_FALSE(CalcRingHL(big, small, 10, C(5), C(5), pos, full, hi, lo));
  EXPECT_EQ(big[0], Currency());
}

TEST(IndicatorPrimitives, WrapRingPos) {
  int p = 3;
  EXPECT_FALSE(WrapRingPos(p, 4));
  EXPECT_EQ(p, 3);
  p = 4;
  EXPECT_TRUE(WrapRingPos(p, 4));
  EXPECT_EQ(p, 0);
}
