// The psychological line and the RSI family: Wilder's and Cutler's RSI on
// the sample bars against the public definitions, the edge cases of the sum
// form, the stochastic RSI's own window, and the RSI band.

#include "indicators/oscillators/RsiFamily.h"

#include <algorithm>

#include "OscillatorFixture.h"
#include "common/XorShift.h"
#include "indicators/MoneyRoot.h"
#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

using RsiSampleTest = SampleOscillatorTest;

TEST_F(RsiSampleTest, WilderAndCutlerRsiAreThePublicDefinitions) {
  const std::vector<double> close = Closes();
  const size_t n = close.size();
  std::vector<double> gain(n), loss(n);
  for (size_t i = 1; i < n; ++i) {
    gain[i] = std::max(close[i] - close[i - 1], 0.0);
    loss[i] = std::max(close[i - 1] - close[i], 0.0);
  }
  struct TCase {
    const char* Name;
    int Mode;
  };
  for (const TCase& c : {TCase{"Wilder: gains and losses smoothed", 2}, TCase{"Cutler: sums over the window", 0}}) {
    SCOPED_TRACE(c.Name);
    SetUp();
    Param.Rsi1 = 14;
    Param.RsiD0 = c.Mode;
    Run();
    const std::vector<double> up = RefWilder(gain, 14), dn = RefWilder(loss, 14);
    for (int i = First(); i <= Last(); ++i) {
      double u = 0, d = 0, tol = HalfUnit;
      if (c.Mode == 2) {
        // Smoothing rounds each step, 14 x 0.00005 in all at most; the RSI
        // moves by at most 100 x (|du| + |dv|) / (u + d).
        u = up[size_t(i)], d = dn[size_t(i)];
        tol += 100 * 2 * 14 * 0.00005 / (u + d);
      } else {
        // Exact sums; only the quotient rounds.
        for (int k = i - 13; k <= i; ++k) u += gain[size_t(k)], d += loss[size_t(k)];
      }
      EXPECT_NEAR(D(i, &TDataIdx::RSI1), 100 * u / (u + d), tol) << i;
    }
  }
}

TEST_F(RsiSampleTest, RsiOfTheAverageIsCutlersRsiOfTheSimpleAverage) {
  Param.RsiMa = 14;
  Param.RsiMa1 = 9;
  Param.RsMaD0 = 0;
  Param.RsMaD1 = 0;
  Run();
  const std::vector<double> close = Closes();
  const size_t n = close.size();
  std::vector<double> ma(n), rsi(n), tol(n);
  for (size_t i = 13; i < n; ++i) {
    for (size_t k = i - 13; k <= i; ++k) ma[i] += close[k];
    ma[i] /= 14;
  }
  for (size_t i = 27; i < n; ++i) {
    double u = 0, d = 0;
    for (size_t k = i - 13; k <= i; ++k) u += std::max(ma[k] - ma[k - 1], 0.0), d += std::max(ma[k - 1] - ma[k], 0.0);
    rsi[i] = 100 * u / (u + d);
    // The average rounds to 0.00005, so a rise or fall is off by 0.0001 and
    // their averages by 0.00015; the RSI moves by 100 x (0.00015 + 0.00015)
    // / (u + d) per 14 bars, and rounds itself.
    tol[i] = 100 * 0.0003 / ((u + d) / 14) + HalfUnit;
  }
  for (int i = First(); i <= Last(); ++i) {
    const size_t k = size_t(i);
    EXPECT_NEAR(D(i, &TDataIdx::RSIMU), ma[k], HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::RsiMaRsi), rsi[k], tol[k]) << i;
    double sig = 0, tolSig = 0;
    for (size_t j = k - 8; j <= k; ++j) sig += rsi[j] / 9, tolSig = std::max(tolSig, tol[j]);
    EXPECT_NEAR(D(i, &TDataIdx::RsiMaSg), sig, tolSig + HalfUnit) << i;
    EXPECT_EQ(Bars[k].X().RsiMaD, Bars[k].X().RsiMaRsi - Bars[k].X().RsiMaSg) << i;
  }
}

TEST_F(OscillatorTest, PsychologicalLineCountsAnUnchangedCloseAsHalf) {
  // 6 rises, 4 falls, 2 unchanged closes over 12 bars.
  Use(BarsFromCloses({100, 101, 102, 101, 101, 102, 103, 102, 104, 104, 103, 104, 103}));
  Param.Psy1 = 12;
  Run();
  EXPECT_EQ(D(11, &TDataIdx::Psyc), 0);
  EXPECT_EQ(D(12, &TDataIdx::Psyc), 58.33);
  EXPECT_EQ(Bars[12].X().PsycU, CalcAdj750(50, Currency(58.33), Bars[12].X().PsycBase));
}

TEST_F(OscillatorTest, SumFormRsiEdges) {
  struct TCase {
    const char* Name;
    std::vector<double> Closes;
    int Period, Bar;
    double Rsi;
  };
  std::vector<double> rising;
  for (int i = 0; i <= 14; ++i) rising.push_back(100 + i);
  const TCase cases[] = {
      {"fourteen rises give 100", rising, 14, 14, 100},
      {"the window is not full one bar earlier", rising, 14, 13, 0},
      {"two rises and a fall", {100, 101, 103, 102}, 3, 3, 75},
      {"a window without change keeps the value before", {100, 102, 101, 103, 103, 103}, 2, 5, 100},
      {"a period beyond the ring gives nothing", rising, 402, 14, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Use(BarsFromCloses(c.Closes));
    Param.Rsi1 = c.Period;
    Param.RsiD0 = 0;
    Run();
    EXPECT_EQ(D(c.Bar, &TDataIdx::RSI1), c.Rsi);
  }
}

TEST_F(OscillatorTest, StochasticRsiLineTwoSumsItsOwnPeriod) {
  Use(BarsFromCloses({100, 104, 103, 105, 101, 102, 106, 104, 103, 107}));
  Param.Rsi2 = 5;
  Param.SRsi2 = 3;
  Param.SRsi2k = 4;
  Param.SRsiD0 = 0;
  Run();
  // Bar 9: changes -2, -1, +4 over the last three closes.
  EXPECT_EQ(D(9, &TDataIdx::SRsiRsi2), 57.1429);
  // Its RSI over bars 6..9 runs from 55.5556 to 71.4286.
  EXPECT_EQ(D(6, &TDataIdx::SRsiRsi2), 55.5556);
  EXPECT_EQ(D(7, &TDataIdx::SRsiRsi2), 71.4286);
  EXPECT_EQ(D(9, &TDataIdx::SRsiLine2), 10);
  EXPECT_EQ(D(2, &TDataIdx::SRsiRsi2), 0);  // three changes from bar 3 on
}

TEST_F(OscillatorTest, RsiBandMeasuresTheRsiInDeviationsFromItsAverage) {
  Use(BarsFromCloses({100, 102, 101, 104, 103, 101, 105, 104, 106, 103, 107}));
  Param.RsiB1 = 2;
  Param.RsiBD = 0;
  Param.RsiB2 = 3;
  Param.RsiBM = 0;
  Ths.SimRsBu = Currency(2);
  Ths.SimRsBk = Currency(-2);
  Run();
  const TData& b = Bars[10];
  const double v[] = {D(8, &TDataIdx::RsiB), D(9, &TDataIdx::RsiB), D(10, &TDataIdx::RsiB)};
  const double ave = Currency((v[0] + v[1] + v[2]) / 3).ToDouble();
  double var = 0;
  for (double x : v) var += (x - ave) * (x - ave);
  const double dev = std::sqrt(var / 3);
  EXPECT_EQ(b.X().RsiBAv.ToDouble(), ave);
  EXPECT_EQ(b.X().RSIBB, b.X().RsiB - b.X().RsiBAv);
  EXPECT_NEAR(b.X().RsiBZ.ToDouble(), (v[2] - ave) / dev, 0.0002);
  EXPECT_NEAR(b.X().RsiBBand1.ToDouble(), 2 * dev, 0.0002);
  EXPECT_EQ(b.X().RsiBBand2, -b.X().RsiBBand1);
}

// The band's RSI line is the same whatever the first line's period and mode,
// its own period among them (where the two lines sum the same window): on
// every bar, and where a window without change keeps the value before, the
// band line's own (set apart here from the first line's before the run).
TEST_F(OscillatorTest, BandLineIsItsOwnWhateverTheFirstLine) {
  const std::vector<double> closes{100, 100, 100, 100, 101, 103, 103, 103, 103, 102, 104, 101, 101, 101, 101, 105, 99};
  const auto band = [&](int rsi1, int mode) {
    Use(BarsFromCloses(closes));
    for (TData& b : Bars) {
      b.X().RsiB = Currency(7);
      b.X().RSI1 = Currency(9);
    }
    Param.Rsi1 = rsi1;
    Param.RsiD0 = mode;
    Param.RsiB1 = 3;
    Param.RsiBD = 0;
    Param.RsiB2 = 4;
    Param.RsiBM = 0;
    Ths.SimRsBu = Currency(2);
    Ths.SimRsBk = Currency(-2);
    Run();
    std::vector<int64_t> out;
    for (const TData& b : Bars)
      for (Currency TDataIdx::*f : {&TDataIdx::RsiB, &TDataIdx::RsiBAv, &TDataIdx::RsiBZ, &TDataIdx::RsiBBand1})
        out.push_back((b.X().*f).Raw());
    return out;
  };
  const std::vector<int64_t> alone = band(0, 0);
  EXPECT_EQ(D(3, &TDataIdx::RsiB), 7);  // the first full window is flat
  EXPECT_EQ(D(14, &TDataIdx::RsiB), D(13, &TDataIdx::RsiB));
  EXPECT_NE(D(16, &TDataIdx::RsiB), 7);
  struct TCase {
    const char* Name;
    int Rsi1, Mode;
  };
  for (const TCase& c : {TCase{"the same period and sums", 3, 0}, TCase{"another period", 5, 0},
                         TCase{"the same period, averaged", 3, 1}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(band(c.Rsi1, c.Mode), alone);
  }
}

// The stochastic RSI lines are their own whatever the plain lines' periods
// and mode, where they sum the same windows among them: on every bar, and
// where a window without change keeps the value before, the stochastic
// line's own (set apart here from the plain lines' before the run).
TEST_F(OscillatorTest, StochasticLinesAreTheirOwnWhateverThePlainLines) {
  const std::vector<double> closes{100, 100, 100, 100, 100, 101, 103, 103, 103, 103,
                                   102, 104, 101, 101, 101, 101, 101, 105, 99};
  const Currency TDataIdx::*fields[] = {&TDataIdx::SRsiRsi1, &TDataIdx::SRsi1, &TDataIdx::SRsiRsi2,
                                        &TDataIdx::SRsiLine2};
  const auto lines = [&](int rsi1, int rsi2, int mode) {
    Use(BarsFromCloses(closes));
    for (TData& b : Bars) {
      b.X().SRsiRsi1 = Currency(7);
      b.X().SRsiRsi2 = Currency(8);
      b.X().RSI1 = Currency(9);
      b.X().RsiLine2 = Currency(10);
    }
    Param.Rsi1 = rsi1;
    Param.Rsi2 = rsi2;
    Param.RsiD0 = mode;
    Param.SRsi1 = 3;
    Param.SRsi1k = 3;
    Param.SRsi2 = 4;
    Param.SRsi2k = 2;
    Param.SRsiD0 = 0;
    Run();
    std::vector<int64_t> out;
    for (const TData& b : Bars)
      for (const auto f : fields) out.push_back((b.X().*f).Raw());
    return out;
  };
  const std::vector<int64_t> alone = lines(0, 0, 0);
  EXPECT_EQ(D(3, &TDataIdx::SRsiRsi1), 7);  // the first full windows are flat
  EXPECT_EQ(D(4, &TDataIdx::SRsiRsi2), 8);
  EXPECT_EQ(D(15, &TDataIdx::SRsiRsi1), D(14, &TDataIdx::SRsiRsi1));
  EXPECT_EQ(D(16, &TDataIdx::SRsiRsi2), D(15, &TDataIdx::SRsiRsi2));
  EXPECT_NE(D(18, &TDataIdx::SRsiRsi2), 8);
  struct TCase {
    const char* Name;
    int Rsi1, Rsi2, Mode;
  };
  for (const TCase& c : {TCase{"the same periods and sums", 3, 4, 0}, TCase{"the periods crossed", 4, 3, 0},
                         TCase{"one the same", 3, 5, 0}, TCase{"the same periods, averaged", 3, 4, 1}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(lines(c.Rsi1, c.Rsi2, c.Mode), alone);
  }
}

// The display pass reads the RSI band's window from its columns; the lines
// are the ones of a run without them, on every bar.
TEST_F(RsiSampleTest, LinesFromThePassColumnsAreTheLinesFromTheBars) {
  const Currency TDataIdx::*fields[] = {&TDataIdx::SRsi1, &TDataIdx::SRsiLine2, &TDataIdx::RsiBAv, &TDataIdx::RsiBZ,
                                        &TDataIdx::RsiBBand1};
  // The band's average simple (its sum moved on from bar to bar) and
  // exponential.
  struct TCase {
    int Window, BandMode;
  };
  for (const TCase& c : {TCase{7, 1}, TCase{20, 1}, TCase{7, 0}, TCase{20, 0}}) {
    const int window = c.Window, bandMode = c.BandMode;
    SCOPED_TRACE(testing::Message() << window << " " << bandMode);
    const auto set = [&] {
      SetUp();
      Param.SRsi1 = 14;
      Param.SRsi1k = window;
      Param.SRsi2 = 9;
      Param.SRsi2k = window + 3;
      Param.SRsiD0 = 0;
      Param.RsiB1 = 14;
      Param.RsiBD = 0;
      Param.RsiB2 = window;
      Param.RsiBM = bandMode;
      Ths.SimRsBu = Currency(2);
    };
    set();
    Run();
    const TDatas walked = Bars;
    // The same run with the pass's columns open, as the display opens them.
    set();
    C.Pass.Reset();
    MacdPhase(C);
    CciCoppockPhase(C);
    {
      const TWindowSumsScope sums(C);
      for (int i = C.CalcStart; i < int(Bars.size()); ++i) {
        const TData prev = i == 0 ? TData{} : Bars[size_t(i - 1)];
        if (Bars[size_t(i)].Ed <= Currency()) continue;
        for (auto steps : {MacdStcSteps(), OscillatorSteps(), DmiVectorSteps(), RangeOscSteps()})
          for (const TIndicatorStep& s : steps) s.Run(C, i, prev, prev.Ed > Currency());
      }
    }
    int shown = 0;
    for (int i = First(); i <= Last(); ++i)
      for (const auto f : fields) {
        EXPECT_EQ(Bars[size_t(i)].X().*f, walked[size_t(i)].X().*f) << i;
        shown += (Bars[size_t(i)].X().*f).Raw() != 0;
      }
    EXPECT_GT(shown, 0);
  }
}

// The band keeps its line's window from bar to bar and takes it anew after
// a bar without a close: on every bar its average (the simple one) and its
// deviation are the ones of the window's values on the bars, the deviation
// the root of the mean of the rounded squares.
TEST_F(OscillatorTest, RsiBandIsTheOneOfItsWindowOnTheBars) {
  std::vector<double> closes;
  for (int i = 0; i < 240; ++i) closes.push_back(i == 120 ? 0 : 100 + (i * 7) % 5 + (i % 11 == 0 ? 3 : 0));
  struct TCase {
    int Window, Mode;
  };
  for (const TCase& c : {TCase{3, 0}, TCase{20, 0}, TCase{20, 1}}) {
    SCOPED_TRACE(testing::Message() << c.Window << " " << c.Mode);
    Use(BarsFromCloses(closes));
    Param.RsiB1 = 5;
    Param.RsiBD = 0;
    Param.RsiB2 = c.Window;
    Param.RsiBM = c.Mode;
    Ths.SimRsBu = Currency(2);
    C.Pass.Reset();
    {
      const TWindowSumsScope sums(C);
      for (int i = 0; i < int(Bars.size()); ++i) {
        const TData prev = i == 0 ? TData{} : Bars[size_t(i - 1)];
        if (Bars[size_t(i)].Ed > Currency()) RsiBar(C, i, prev, prev.Ed > Currency());
      }
    }
    int banded = 0;
    for (int i = c.Window + 1; i < int(Bars.size()); ++i) {
      if (i == 120 || i == 121) continue;  // no band without a close and one before
      const TDataIdx& x = Bars[size_t(i)].X();
      Currency sum;
      for (int k = i - c.Window + 1; k <= i; ++k) sum += Bars[size_t(k)].X().RsiB;
      if (c.Mode == 0) ASSERT_EQ(x.RsiBAv, sum / Currency(c.Window)) << i;
      Currency squares;
      for (int k = i - c.Window + 1; k <= i; ++k) squares += Squared(Bars[size_t(k)].X().RsiB - x.RsiBAv);
      ASSERT_EQ(x.RsiBBand1, Currency(2) * MoneyRoot(squares / Currency(c.Window))) << i;
      banded += x.RsiBBand1 != Currency();
    }
    EXPECT_GT(banded, 100);
  }
}

// A stochastic RSI line's window answers the extremes of the field over the
// N bars ending at the bar asked (fewer at the start of the bars), also where
// the line skips bars (their fields hold other values), the window changes
// within a run, or the state is put back to a copy taken on the way; a
// window outside the ring lengths is left to the caller.
TEST(RsiWindow, AnswersTheExtremesOfTheBarsFields) {
  struct {
    const char* Name;
    int FirstN, LaterN, SwitchAt;  // -1: never
    int SkipEvery, CopyAt;         // 0 / -1: never
  } cases[] = {
      {"one bar", 1, 1, -1, 0, -1},
      {"the usual short window", 7, 7, -1, 0, -1},
      {"a long window", 42, 42, -1, 0, -1},
      {"the longest window", MaxRingLen, MaxRingLen, -1, 0, -1},
      {"bars skipped", 7, 7, -1, 13, -1},
      {"a long window, bars skipped", 42, 42, -1, 97, -1},
      {"a shorter window after the first", 42, 7, 300, 0, -1},
      {"put back to a copy", 9, 9, -1, 0, 250},
      {"a window beyond the ring", MaxRingLen + 1, MaxRingLen + 1, -1, 0, -1},
      {"no window", 0, 0, -1, 0, -1},
  };
  constexpr int bars = 3 * MaxRingLen;
  TDatas data(bars);
  TXorShift next;
  for (TData& b : data) b.X().SRsiRsi1 = Currency::FromRaw(int64_t(next() % 1000001));
  TIndicatorContext c;
  c.Datas = &data;
  for (const auto& t : cases) {
    SCOPED_TRACE(t.Name);
    TRsiWindow window, copy;
    bool putBack = false;
    for (int i = 0; i < bars; ++i) {
      if (t.SkipEvery > 0 && i % t.SkipEvery == 0) continue;
      if (i == t.CopyAt) copy = window;
      const int n = t.SwitchAt < 0 || i < t.SwitchAt ? t.FirstN : t.LaterN;
      Currency lo, hi;
      const bool answered = window.Extremes<&TDataIdx::SRsiRsi1>(c, i, n, lo, hi);
      ASSERT_EQ(answered, n >= 1 && n <= MaxRingLen) << i;
      if (answered) {
        Currency wantLo = Currency::Max(), wantHi = Currency::Min();
        for (int k = std::max(0, i - n + 1); k <= i; ++k) {
          wantLo = std::min(wantLo, data[size_t(k)].X().SRsiRsi1);
          wantHi = std::max(wantHi, data[size_t(k)].X().SRsiRsi1);
        }
        ASSERT_EQ(lo, wantLo) << i;
        ASSERT_EQ(hi, wantHi) << i;
      }
      // Twenty bars on, the state before the copied bar comes back and the
      // run takes those bars again.
      if (t.CopyAt >= 0 && i == t.CopyAt + 20 && !putBack) {
        window = copy;
        putBack = true;
        i = t.CopyAt - 1;
      }
    }
  }
}

}  // namespace
