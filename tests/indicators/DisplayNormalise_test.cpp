/*
 * Checks how raw indicator values on the bars are turned into the values the chart shows:
 * percentages of a scale, positions in a range, bands at a threshold and a trailing stop. Tests
 * that need bars put their raw inputs on them, and the conversion tests also put the largest and
 * smallest values into the pass's states, as earlier steps of a run would. NormaliseBars or
 * ThresholdBands then rewrites the bars in place, and the results are read back from the same
 * bars. The quotient test needs no bars and compares the shared divisor and range with the plain
 * functions.
 */
#include "indicators/DisplayNormalise.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "IndicatorFixture.h"
#include "indicators/bands/Bands.h"
#include "indicators/candles/VolumeCandleBoxes.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "indicators/volume/VolumeIndicators.h"

namespace {

// Flat bars closing at 100, so each one is priced. LastIdx is set after Bind, which computes
// EIndex but leaves LastIdx alone.
struct TNormFixture : TIndicatorFixture {
  explicit TNormFixture(int ABars = 4) {
    for (int i = 0; i < ABars; ++i) Add({100, 101, 99, 100});
    Bind();
    C.LastIdx = C.EIndex;
  }
};

// The untouched state gives zero; with 4.5 and 10 the centre is (10 + 4.5) / 2 = 7.25.
TEST(DisplayNormalise, VolumeCentreIsTheMiddleOfThePositiveRange) {
  TNormFixture f;
  EXPECT_EQ(DekiCenterOf(f.C), Currency()) << "no positive volume average";
  TVolumeCandleState& v = f.C.Pass.State<TVolumeCandleState>();
  v.DekiMax = Cur(10);
  v.DekiMin = Cur(4.5);
  EXPECT_EQ(DekiCenterOf(f.C), Cur(7.25));
}

TEST(DisplayNormalise, EdgeTable) {
  TNormFixture f;
  // Display starts at bar 2, yet bar 1 must be converted too, while bar 0 keeps its old value.
  f.C.SIndex = 2;
  f.Param.MacdD = 2;
  f.Param.KltBoD = 1;
  f.Param.CanAD1 = 1;
  f.C.Pass.State<TBandsState>().KeltWdMax = Cur(3);
  TVolumeCandleState& vc = f.C.Pass.State<TVolumeCandleState>();
  vc.DkAv1Min = Cur(10);
  vc.DkAv1Max = Cur(20);
  TVolumeState& vol = f.C.Pass.State<TVolumeState>();
  vol.AdLo = Cur(-5);
  vol.AdHi = Cur(5);
  // The MACD of bar 0 as an earlier run left it; bar 1 starts the pass.
  f.Datas[0].X().MacdPct = Cur(5);
  for (int i = 1; i <= 3; ++i) {
    TData& b = f.Datas[size_t(i)];
    b.MacdMid = Cur(i == 3 ? 0 : 3);
    b.MacdLine = Cur(1);
    b.X().MACD = Cur(2);
    b.X().KeltWd = Cur(1);
    b.X().KeltBoWd = Cur(2);
    b.X().CaAv[1].Diff = Cur(4);
    b.X().SVR = Cur(7);
    b.X().Ad = Cur(5);
    b.X().DkAv2 = Cur(25);
  }
  NormaliseBars(f.C);
  const TData& b1 = f.Datas[1];
  const TData& b3 = f.Datas[3];
  struct TCase {
    const char* Name;
    Currency Got, Want;
  };
  // The Keltner widths 1 and 2 are measured against the maximum 3. The second volume average may
  // exceed 100: (25 - 10) / (20 - 10) gives 150.
  const TCase cases[] = {
      {"bar 0 is before the pass", f.Datas[0].X().MacdPct, Cur(5)},
      {"MACD in percent of its own centre, two decimals", b1.X().MacdLinePct, Cur(33.33)},
      {"first bar's change against the kept value", b1.X().MacdPctChg, Cur(66.67) - Cur(5)},
      {"MacdD 2 on a zero centre gives 0", b3.X().MacdPct, Cur(0)},
      {"the converted line", b3.MacdLine, Cur(0)},
      {"Keltner in percent of the scale, four decimals", b1.X().KeltWd, Cur(33.3333)},
      {"Keltner squeeze width", b1.X().KltBo, Cur(66.6667) - Cur(33.3333)},
      {"CanAD1 1 with a zero largest Diff", b1.X().CaAv[1].Diff, Cur(0)},
      {"and its percent", b1.X().CaAv[1].DiffPct, Cur(0)},
      {"no SVR range leaves the raw value", b1.X().SVR, Cur(7)},
      {"A/D converted regardless", b1.X().Ad, Cur(100)},
      {"second volume average above the first's range", b1.X().DkAv2, Cur(150)},
      {"its raw value kept", b1.X().DkAv2Raw, Cur(25)},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Want) << c.Name;
  EXPECT_EQ(f.C.Pass.State<TNormaliseScales>().MacdHistMax, Cur(66.67));
}

// A divisor or range shared by many quotients gives what the single
// quotient gives, its throw included, on both signs of ties, on a dividend
// whose scaled value leaves 64 bits, and on divisors of 0 and below.
TEST(DisplayNormalise, SharedDivisorsGiveTheSingleQuotients) {
  // An overflow becomes nullopt, so two sides that both throw compare equal, while a throw on one
  // side only fails the test.
  const auto outcome = [](auto AFn) -> std::optional<int64_t> {
    try {
      return AFn().Raw();
    } catch (const std::overflow_error&) {
      return std::nullopt;
    }
  };
  const int64_t big = int64_t{1} << 62;
  const int64_t dividends[] = {0, 1, -1, 3, -3, 5000, -5000, 12345, -98765, 1000000000000LL, big, -big};
  const int64_t divisors[] = {20000, 2, 1, 3, 7, 30000, 123456789, big, 0, -20000, -3};
  for (const int64_t b : divisors)
    for (const int64_t a : dividends) {
      const Currency A = Currency::FromRaw(a), B = Currency::FromRaw(b);
      // Built outside outcome, so construction itself must not throw, even for a zero or negative
      // divisor.
      const TSharedDivisor shared(B);
      EXPECT_EQ(outcome([&] { return shared.Quot(A); }), outcome([&] { return Div4(A, B); })) << a << " / " << b;
      EXPECT_EQ(outcome([&] { return shared.Pct(A); }), outcome([&] { return Pct(A, B); })) << a << " / " << b;
      // The range Lo..Hi with Hi - Lo = b (and one whose span leaves the money range).
      for (const Currency lo : {Currency::FromRaw(-7), Currency::FromRaw(b < 0 ? big : -big)}) {
        // The large lo has the opposite sign to b, which keeps this sum within 64 bits: -2^62 +
        // 2^62 is 0.
        const int64_t hi = lo.Raw() + b;
        const TSharedRange range(lo, Currency::FromRaw(hi));
        // Halved so that x - lo fits 64 bits: 2^61 + 2^62 does, whereas 2^62 + 2^62 would be 2^63.
        const Currency x = Currency::FromRaw(a / 2);
        EXPECT_EQ(outcome([&] { return range.Pos(x); }), outcome([&] { return Pos(x, lo, Currency::FromRaw(hi)); }))
            << a << " in " << lo.Raw() << " + " << b;
        EXPECT_EQ(outcome([&] { return range.Sym(x); }), outcome([&] { return Sym(x, lo, Currency::FromRaw(hi)); }))
            << a << " in " << lo.Raw() << " + " << b;
      }
    }
  // A span that leaves the money range takes Pos itself, which throws.
  const TSharedRange wide(Currency::Min(), Currency::Max());
  EXPECT_THROW(wide.Pos(Currency()), std::overflow_error);
}

// The lower threshold carries its own sign and is added: 100 + 2 * 1.5 = 103 and 100 - 2 * 1.5 =
// 97.
TEST(DisplayNormalise, ThresholdBandsAtTwoSigma) {
  TNormFixture f(2);
  f.SimThs.SimBo1u = Cur(2);
  f.SimThs.SimBo1k = Cur(-2);
  for (TData& b : f.Datas) {
    b.X().BoAMid = Cur(100);
    b.X().BoASg = Cur(1.5);
  }
  ThresholdBands(f.C);
  EXPECT_EQ(f.Datas[1].X().BoAUpSim, Cur(103));
  EXPECT_EQ(f.Datas[1].X().BoALoSim, Cur(97));
}

TEST(DisplayNormalise, VolatilityStopMovesTowardsThePriceAndRestartsAfterATurn) {
  // Closes fall, then jump above the stop; the stop U = ATR + low, D = high.
  struct TBar {
    double Ed, Lo, Hi;
    int Dir;
    double Upper, Lower;
  };
  const TBar bars[] = {
      {100, 100, 110, 1, 104, 0},  // middle 105 above the close: falling
      {98, 102, 108, 1, 104, 0},   // U 106 stays at 104
      {97, 99, 104, 1, 103, 0},    // U 103 moves down
      {105, 99, 104, 2, 0, 104},   // close above 103: rising, D itself
      {106, 99, 103, 2, 0, 104},   // D 103 stays at 104
  };
  TNormFixture f(5);
  f.Param.VvsD1 = true;
  // The factors scale the ATR of 4, so bar 0 has U = 100 + 1 * 4 = 104, and a factor of 0 leaves D
  // at the high.
  f.Param.SimVvsu = Cur(1);
  f.Param.SimVvsk = Cur(0);
  for (size_t i = 0; i < 5; ++i) {
    f.Datas[i].Ed = Cur(bars[i].Ed);
    f.Datas[i].X().VvsLo = Cur(bars[i].Lo);
    f.Datas[i].X().VvsHi = Cur(bars[i].Hi);
    f.Datas[i].X().VvsAtr = Cur(4);
  }
  ThresholdBands(f.C);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(f.Datas[i].X().VvsDir, bars[i].Dir) << i;
    EXPECT_EQ(f.Datas[i].X().VvsUpper, Cur(bars[i].Upper)) << i;
    EXPECT_EQ(f.Datas[i].X().VvsLower, Cur(bars[i].Lower)) << i;
  }
  // Bars 0 to 2 all fall, yet the count at bar 2 is 2; the rising bars 3 and 4 also give 2, the
  // turning bar included.
  EXPECT_EQ(f.Datas[2].X().VvsFallCnt, 2);
  EXPECT_EQ(f.Datas[4].X().VvsRiseCnt, 2);
}

}  // namespace
