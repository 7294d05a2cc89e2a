// The per-bar figures of the screening write-back on fixture bars, checked
// against the public definitions computed here in doubles.

#include "signals/BarFigures.h"

#include <cmath>

#include "chart/ChartFixture.h"

namespace {

// Expected values pass through Currency as well, so both sides of a comparison have the same
// four-decimal form.
Currency Cur(double V = 0) { return Currency(V); }

// Four decimals, as money keeps them.
double Round4(double V) { return std::nearbyint(V * 10000) / 10000; }

class BarFiguresTest : public ChartTest {
 protected:
  // Six daily bars, close 100 + i; bars 1..4 displayed, bar 4 the last priced.
  void Fill(TChartA& C) {
    C.Style = chtDay;
    C.Datas.assign(6, TData{});
    for (int i = 0; i < 6; ++i) {
      TData& b = C.Datas[size_t(i)];
      b.Dt = EncodeDate(2025, 1, 6) + i;
      b.Ed = Cur(100 + i);
    }
    // FCdsHigh is the last index of the array, while EIndex is one past the last displayed bar.
    // Bar 5 thus exists but is neither displayed nor priced.
    C.FCdsHigh = 5;
    C.SIndex = 1;
    C.EIndex = 5;
    C.LastIdx = 4;
  }
};

TEST_F(BarFiguresTest, MaSlopeByKind) {
  TChartA chart;
  Fill(chart);
  TData& b2 = chart.Datas[2];
  TData& b3 = chart.Datas[3];
  // Slopes compare bar 3 with bar 2. For kind 1 that is 2 x 1000 / 101 = 19.802, for kind 2 -0.5 x
  // 1000 / 49.75 = -10.0503.
  b2.X().Av1 = Cur(100), b3.X().Av1 = Cur(102);
  b2.X().Av2 = Cur(50), b3.X().Av2 = Cur(49.5);
  b2.X().Av3 = Cur(0), b3.X().Av3 = Cur(10);  // not yet defined before
  // Kind 4 is fed through Av4B, the line of the fourth average, and not through a plain average
  // field like kinds 1 to 3.
  b2.X().Av4B = Cur(3), b3.X().Av4B = Cur(3);
  b2.X().Av5 = Cur(1.25), b3.X().Av5 = Cur(-0.5);  // not above 0 now
  // Bars 0 and 5 get real averages so that their zero slopes come from the missing neighbour: bar
  // 0 has none before it, and bar 4's Av1 was never set.
  chart.Datas[0].X().Av1 = Cur(99);
  chart.Datas[5].X().Av1 = Cur(103);
  // (new - old) x 1000 / ((|new| + |old|) / 2)
  const auto rate = [](double now, double before) { return Round4((now - before) * 1000 / ((now + before) / 2)); };
  struct TCase {
    const char* Name;
    int Kind, Index;
    double Want;
  };
  const TCase cases[] = {
      {"average 1 rising", 1, 3, rate(102, 100)},
      {"average 2 falling", 2, 3, rate(49.5, 50)},
      {"average 3 undefined before", 3, 3, 0},
      {"fourth average's line flat", 4, 3, 0},
      {"Av5 not above 0", 5, 3, 0},
      {"kind 0", 0, 3, 0},
      {"kind 6", 6, 3, 0},
      {"first bar: no bar before", 1, 0, 0},
      {"past the array", 1, 6, 0},
      {"newest bar of the array", 1, 5, 0},  // bar 4's Av1 is 0
  };
  for (const TCase& c : cases) EXPECT_EQ(GetMaSlope(chart, c.Kind, c.Index), Cur(c.Want)) << c.Name;
  // With both values above 0, kind 5 follows the common formula: 0.25 x 1000 / 1.375 = 181.8182.
  b2.X().Av5 = Cur(1.25), b3.X().Av5 = Cur(1.5);
  EXPECT_EQ(GetMaSlope(chart, 5, 3), Cur(rate(1.5, 1.25)));
}

TEST_F(BarFiguresTest, MaDeviationChangeByKind) {
  TChartA chart;
  Fill(chart);
  TData& b3 = chart.Datas[3];
  TData& b4 = chart.Datas[4];
  // Changes run from bar 3 to bar 4, so deviation 1 gives -0.25 - 1.5 = -1.75, already a
  // percentage and not divided again.
  b3.X().Av1B = Cur(1.5), b4.X().Av1B = Cur(-0.25);
  b3.X().Av2B = Cur(2), b4.X().Av2B = Cur(2.75);
  b3.X().Av3B = Cur(-1), b4.X().Av3B = Cur(-3);
  b3.X().Av4B = Cur(10), b4.X().Av4B = Cur(11.5);
  b3.X().Av5 = Cur(4), b4.X().Av5 = Cur(3);
  // Bar 5 differs clearly from bar 4, so its zero result shows that bars after LastIdx are left
  // out.
  chart.Datas[5].X().Av1B = Cur(7);
  struct TCase {
    const char* Name;
    int Kind, Index;
    double Want;
  };
  // Kinds 4 and 5: the change over the close, kept to four decimals, then
  // in percent.
  const TCase cases[] = {
      {"deviation 1", 1, 4, -1.75},
      {"deviation 2", 2, 4, 0.75},
      {"deviation 3", 3, 4, -2},
      {"fourth average in percent of the close", 4, 4, Round4(1.5 / 104) * 100},
      {"Av5 in percent of the close", 5, 4, Round4(-1.0 / 104) * 100},
      {"after the last priced bar", 1, 5, 0},
      {"no bar before", 1, 0, 0},
      {"kind 6", 6, 4, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(GetMaDevChange(chart, c.Kind, c.Index), Cur(c.Want)) << c.Name;
  // Kinds 4 and 5 divide by the close, so a zero close must give 0; the plain deviations are
  // unaffected.
  b4.Ed = Cur(0);
  EXPECT_EQ(GetMaDevChange(chart, 4, 4), Cur(0)) << "zero close";
  EXPECT_EQ(GetMaDevChange(chart, 1, 4), Cur(-1.75)) << "kinds 1..3 need no close";
}

TEST_F(BarFiguresTest, AveragedCandleSlots) {
  TChartA chart;
  Fill(chart);
  chart.GetParam().CanAvS = 3;
  // Each slot gets its own figures, so a read from the wrong slot is noticed. Slots outside 1 to 9
  // fall back to CanAvS, here 3, hence run 30, value 3.5 and previous value -3.
  for (int k = 1; k <= 9; ++k) {
    chart.Datas[4].X().CaAv[size_t(k)].Run = 10 * k;
    chart.Datas[4].X().CaAv[size_t(k)].Diff = Cur(k + 0.5);
    chart.Datas[3].X().CaAv[size_t(k)].Diff = Cur(-k);
  }
  struct TCase {
    const char* Name;
    int Slot;
    int Run;
    double Value, Prev;
  };
  const TCase cases[] = {
      {"slot 1", 1, 10, 1.5, -1},
      {"slot 9", 9, 90, 9.5, -9},
      {"slot 0 reads CanAvS", 0, 30, 3.5, -3},
      {"slot 10 reads CanAvS", 10, 30, 3.5, -3},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(GetCanAvRun(chart, c.Slot), c.Run) << c.Name;
    EXPECT_EQ(GetCanAvValue(chart, c.Slot, false), Cur(c.Value)) << c.Name;
    EXPECT_EQ(GetCanAvValue(chart, c.Slot, true), Cur(c.Prev)) << c.Name;
  }
  // The bar before the last priced bar not displayed.
  chart.SIndex = 4;
  EXPECT_EQ(GetCanAvValue(chart, 1, true), Cur(0));
  EXPECT_EQ(GetCanAvValue(chart, 1, false), Cur(1.5));
  // The last priced bar not displayed; a CanAvS outside 1..9 reads nothing.
  chart.SIndex = 5;
  EXPECT_EQ(GetCanAvRun(chart, 1), 0);
  EXPECT_EQ(GetCanAvValue(chart, 1, false), Cur(0));
  // The display range is restored first, so the zero below is caused by CanAvS alone: slot 0 falls
  // back to it and finds 0, which is no slot either.
  chart.SIndex = 1;
  chart.GetParam().CanAvS = 0;
  EXPECT_EQ(GetCanAvRun(chart, 0), 0);
}

TEST_F(BarFiguresTest, StopLineColourPerSide) {
  // StopLineColors is a global, with the long side's colour first, so it is saved here and put
  // back at the end for later tests.
  const std::array<TColor, 2> keep = StopLineColors;
  EXPECT_EQ(GetStopLineColor(true), clBlue) << "the long side's stop is a sell";
  EXPECT_EQ(GetStopLineColor(false), clRed);
  StopLineColors = {0x123456, 0x654321};
  EXPECT_EQ(GetStopLineColor(true), TColor(0x123456));
  EXPECT_EQ(GetStopLineColor(false), TColor(0x654321));
  StopLineColors = keep;
}

}  // namespace
