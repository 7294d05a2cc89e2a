// %R, the ultimate oscillator, Williams A/D and the Elder powers on the
// sample bars against the public definitions, and the variants of the
// range oscillators: %R and its read-out at the ends of the window, the
// first ultimate oscillator, an unchanged close, the candle-power modes.

#include "indicators/oscillators/RangeOscillators.h"

#include <array>
#include <cstdint>

#include "OscillatorFixture.h"
#include "datastore/chartshared/BarMath.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

using RangeSampleTest = SampleOscillatorTest;

TEST_F(RangeSampleTest, RangeOscillatorsAreThePublicDefinitions) {
  Param.Rr1 = 14;
  Param.UUo1 = 7;
  Param.UUo2 = 5;
  Param.Wad1 = 10;
  Param.Wad2 = 20;
  Param.Eld1 = 13;
  Run();
  const std::vector<double> hi = Highs(), lo = Lows(), close = Closes();
  const std::vector<double> ema13 = RefEma(close, 13);
  // Only the exponential average rounds (see EmaRoundingBound).
  const double tolEld = EmaRoundingBound(close, 13);
  // Williams A/D accumulates from the first bar of the pass.
  double wad = 0;
  for (int i = C.CalcStart; i < First(); ++i) {
    const double c = close[size_t(i)], p = close[size_t(i - 1)];
    wad += c > p ? c - std::min(p, lo[size_t(i)]) : c < p ? c - std::max(p, hi[size_t(i)]) : 0;
  }
  for (int i = First(); i <= Last(); ++i) {
    const size_t k = size_t(i);
    double hh = hi[k], ll = lo[k];
    for (size_t j = k - 13; j <= k; ++j) hh = std::max(hh, hi[j]), ll = std::min(ll, lo[j]);
    EXPECT_NEAR(D(i, &TDataIdx::R1), -100 * (hh - close[k]) / (hh - ll), HalfUnit) << i;

    // Ultimate oscillator: buying pressure over true range on 7, 14 and 28
    // bars, weighted 4 : 2 : 1. Each of the three ratios rounds to 0.00005.
    double avg[3];
    for (int w = 0; w < 3; ++w) {
      double bp = 0, tr = 0;
      for (size_t j = k - (7u << w) + 1; j <= k; ++j) {
        const double low = std::min(lo[j], close[j - 1]);
        bp += close[j] - low;
        tr += std::max(hi[j], close[j - 1]) - low;
      }
      avg[w] = bp / tr;
    }
    EXPECT_NEAR(D(i, &TDataIdx::Uo1), 100 * (4 * avg[0] + 2 * avg[1] + avg[2]) / 7, 100 * HalfUnit + HalfUnit) << i;

    const double c = close[k], p = close[k - 1];
    wad += c > p ? c - std::min(p, lo[k]) : c < p ? c - std::max(p, hi[k]) : 0;
    EXPECT_NEAR(D(i, &TDataIdx::WADSum), wad, 1e-9) << i;

    EXPECT_NEAR(D(i, &TDataIdx::Eld), hi[k] - ema13[k], tolEld) << i;
    EXPECT_NEAR(D(i, &TDataIdx::EldBear), lo[k] - ema13[k], tolEld) << i;
  }
}

// The ultimate oscillator's sums are exact money sums of the last N, 2N and
// 4N bars, for the usual period and for the longest whose 4N bars fit a
// window ring; a longer one never fills its longest ring and gives no line.
TEST_F(RangeSampleTest, UltimateOscillatorSumsAreExactUpToTheLongestRing) {
  for (const int n : {7, 100, 101}) {
    SCOPED_TRACE(n);
    SetUp();
    Param.UUo1 = n;
    Param.UUo2 = 5;
    Run();
    for (int i = First(); i <= Last(); ++i) {
      const Currency uo = Bars[size_t(i)].X().Uo1;
      if (4 * n > MaxRingLen) {
        EXPECT_EQ(uo, Currency()) << i;
        continue;
      }
      std::array<Currency, 3> ratio;
      for (int w = 0; w < 3; ++w) {
        Currency bp, tr;
        for (int j = i - (n << w) + 1; j <= i; ++j) {
          const TData& b = Bars[size_t(j)];
          const Currency prev = Bars[size_t(j - 1)].Ed;
          const Currency low = MinCurr(prev, b.Lo);
          bp += b.Ed - low;
          tr += MaxCurr(prev, b.Hi) - low;
        }
        ratio[size_t(w)] = Div4(bp, tr);
      }
      EXPECT_EQ(uo, Div4(Hundredfold(ratio[0] * int64_t(4) + ratio[1] * int64_t(2) + ratio[2]), Currency(7))) << i;
    }
  }
}

class RangeOscTest : public OscillatorTest {};

TEST_F(RangeOscTest, PercentRAtTheEndsOfTheWindow) {
  struct TCase {
    const char* Name;
    double Close;
    double R, ReadOutFactor;
  };
  const TCase cases[] = {
      {"a close at the highest high", 110, 0, 1 + 50.0 / 750},
      {"a close at the lowest low", 90, -100, 1 - 50.0 / 750},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Use({MakeBar(100, 105, 95, 100), MakeBar(100, 110, 96, 104), MakeBar(100, 108, 90, 99),
         MakeBar(100, 110, 90, c.Close)});
    Param.Rr1 = 3;
    Param.Rr2 = 2;
    Run();
    const TData& b = Bars[3];
    EXPECT_EQ(b.X().R1.ToDouble(), c.R);
    EXPECT_EQ(b.X().RLine2.ToDouble(), c.R);
    EXPECT_NEAR(b.X().RU.ToDouble(), b.X().RBase.ToDouble() * c.ReadOutFactor, HalfUnit);
  }
}

TEST_F(RangeOscTest, UltimateOscillatorStartsOnTheTwentyEighthBarWithAClose) {
  std::vector<double> closes;
  for (int i = 0; i < 40; ++i) closes.push_back(100 + (i * 7) % 11);
  Use(BarsFromCloses(closes));
  Param.UUo1 = 7;
  Param.UUo2 = 3;
  Run();
  // Bar 0 has no close before it: bars 1..28 are the 28 bars.
  EXPECT_EQ(D(27, &TDataIdx::Uo1), 0);
  EXPECT_EQ(D(27, &TDataIdx::UoBase), 0);
  EXPECT_NE(D(28, &TDataIdx::Uo1), 0);
  EXPECT_NE(D(28, &TDataIdx::UoBase), 0);
}

TEST_F(RangeOscTest, AnUnchangedCloseAddsNothingToTheAccumulation) {
  Use({MakeBar(100, 102, 98, 100), MakeBar(100, 105, 99, 104), MakeBar(104, 107, 101, 104),
       MakeBar(104, 106, 100, 101)});
  Param.Wad1 = 3;
  Param.Wad2 = 5;
  Run();
  EXPECT_EQ(D(1, &TDataIdx::WADSum), 5);  // 104 - min(100, 99)
  EXPECT_EQ(D(2, &TDataIdx::WADSum), 5);
  EXPECT_EQ(D(3, &TDataIdx::WADSum), 0);  // 101 - max(104, 106)
}

TEST_F(RangeOscTest, CandlePowerModeOneIsSmoothedAndModeTwoExponential) {
  struct TCase {
    const char* Name;
    int Mode;
    Currency (*Average)(int N, Currency X, Currency Seed, Currency Prev);
  };
  for (const TCase& c : {TCase{"mode 1 smoothed", 1, &CalcSmma}, TCase{"mode 2 exponential", 2, &CalcEma}}) {
    SCOPED_TRACE(c.Name);
    Use({MakeBar(100, 103, 99, 102), MakeBar(101, 106, 100, 105), MakeBar(106, 107, 102, 103),
         MakeBar(102, 108, 101, 107)});
    Param.Cc1 = 3;
    Param.Cc1Md = c.Mode;
    Run();
    // Bar 1: gap 101 - 102, shadows 1 and 1, body 4: power 3, 2.8571 percent.
    EXPECT_EQ(D(1, &TDataIdx::C1Sum), 2.8571);
    for (int i = 2; i <= 3; ++i) {
      const TData& b = Bars[size_t(i)];
      const TData& p = Bars[size_t(i - 1)];
      EXPECT_EQ(b.X().C1, c.Average(3, b.X().C1Sum, p.X().C1Sum, p.X().C1)) << i;
    }
  }
}

TEST_F(RangeOscTest, CandlePowerWithVolumeWeighsEachBarByItsVolume) {
  Use({MakeBar(100, 103, 99, 102, 1), MakeBar(101, 106, 100, 105, 3), MakeBar(106, 107, 102, 103, 1)});
  C.HasDk = true;
  C.Stats.DspAveDk = Currency(2);
  Param.Cc1 = 2;
  Param.Cc2 = 2;
  Run();
  // Bar 1: power 3 at a volume 1.5 times the average.
  EXPECT_EQ(D(1, &TDataIdx::C2Sum), 4.2857);
  // Bar 2: gap 1, upper shadow 1, lower shadow 1, body -3: power -2 at half
  // the average volume.
  EXPECT_EQ(Bars[2].X().C2Sum, Currency(4.2857) - Currency(0.9709));
  EXPECT_EQ(Bars[2].X().C2, (Bars[1].X().C2Sum + Bars[2].X().C2Sum) / Currency(2));
  EXPECT_EQ(Bars[2].X().C2Rate, GetDiffRate(1000, false, Bars[1].X().C2, Bars[2].X().C2));
  const TRangeOscState& s = C.Pass.State<TRangeOscState>();
  EXPECT_EQ(s.C2Max, std::max(Bars[1].X().C2, Bars[2].X().C2));
  EXPECT_EQ(s.C1Min, std::min(Bars[1].X().C1, Bars[2].X().C1));
}

TEST_F(RangeOscTest, ElderReadOutsStretchThePowerOnItsSide) {
  struct TCase {
    const char* Name;
    double Hi, Lo;
    double U, L, Rate;  // read-outs against the base 100
  };
  const TCase cases[] = {
      {"high above, low below the base", 104, 97, 105.2, 96.1, 4},
      {"the whole bar above the base", 104, 101, 105.2, 100, 4},
      {"the whole bar below the base", 99, 95, 100, 93.5, -5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Use({MakeBar(100, 100, 100, 100), MakeBar(100, c.Hi, c.Lo, 100)});
    C.CalcStart = 1;  // the pass starts at bar 1: its average starts at the close before
    Param.Eld1 = 3;
    Run();
    const TData& b = Bars[1];
    ASSERT_EQ(b.X().EldBase, Currency(100));
    EXPECT_EQ(b.X().EldU.ToDouble(), c.U);
    EXPECT_EQ(b.X().EldL.ToDouble(), c.L);
    EXPECT_EQ(b.X().EldRate.ToDouble(), c.Rate);
  }
}

}  // namespace
