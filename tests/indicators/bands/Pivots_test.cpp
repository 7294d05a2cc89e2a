// The place of the close among the classic and Fibonacci pivot levels, the
// reference bars of the pivots, and the pivot-pane candle with its range.

#include "indicators/bands/Pivots.h"

#include "BandsFixture.h"
#include "indicators/IndicatorHelpers.h"

namespace {

TEST(PivotPosition, ContinuousAmongTheSevenLevels) {
  // P 100, R1 110, R2 120, HBOP 130, S1 90, S2 80, LBOP 70.
  struct TCase {
    const char* Name;
    double Close, Pos;
  };
  const TCase cases[] = {
      {"at HBOP", 130, 3},        {"above HBOP", 135, 3.5},   {"halfway R1 to R2", 115, 1.5}, {"at P", 100, 0},
      {"just below P", 99, -0.1}, {"at S2", 80, -2},          {"halfway S2 to S1", 85, -1.5}, {"at LBOP", 70, -3},
      {"below LBOP", 65, -3.5},   {"far below LBOP", 50, -5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PivotPosition(Cur(c.Close), Cur(100), Cur(110), Cur(120), Cur(130), Cur(90), Cur(80), Cur(70)),
              Cur(c.Pos));
  }
  // Equal levels (a bar without range) give whole zones, never a division.
  EXPECT_EQ(PivotPosition(Cur(100), Cur(100), Cur(100), Cur(100), Cur(100), Cur(100), Cur(100), Cur(100)), Cur(3));
  // Levels in reverse order (a reference low above its high): the first
  // level reached from HBOP down decides, 3 + (95 - 70) / (70 - 80).
  EXPECT_EQ(PivotPosition(Cur(95), Cur(100), Cur(90), Cur(80), Cur(70), Cur(110), Cur(120), Cur(130)), Cur(0.5));
}

TEST(FibPivotPosition, PlacesTheCloseAmongTheNineLevels) {
  // P 1000, R 100: 1138.2, 1100, 1061.8, 1050, 1000, 950, 938.2, 900, 861.8.
  const Currency l[9] = {Cur(1138.2), Cur(1100),  Cur(1061.8), Cur(1050), Cur(1000),
                         Cur(950),    Cur(938.2), Cur(900),    Cur(861.8)};
  struct TCase {
    const char* Name;
    double Close, Pos;
  };
  const TCase cases[] = {
      {"on P", 1000, 0},       {"halfway to P + 0.5 R", 1025, 0.5},
      {"on L0", 1138.2, 4},    {"above L0 by a level width", 1176.4, 5},
      {"on P + R", 1100, 3},   {"on L8", 861.8, -4},
      {"below L8", 823.6, -5}, {"between P - 0.618 R and P - R", 919.1, -2.5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FibPivotPosition(Cur(c.Close), l), Cur(c.Pos));
  }
}

class PivotsTest : public BandsTest {};

TEST_F(PivotsTest, ReferenceBarsOfThePivots) {
  // Bar 3's pivots come from bar 2 alone with Pivo0 = 1 and from bars 1..2
  // with 2; the Fibonacci pivots the same by FbPv0.
  const TDatas bars{MakeBar(100, 130, 80, 100), MakeBar(100, 110, 90, 105), MakeBar(105, 108, 102, 106),
                    MakeBar(106, 109, 104, 107)};
  struct TCase {
    const char* Name;
    int Ref;
    double H, L;
  };
  const TCase cases[] = {{"the bar before", 1, 108, 102}, {"the two bars before", 2, 110, 90}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Use(bars);
    Param.Pivo0 = c.Ref;
    Param.FbPv0 = c.Ref;
    RunBands();
    Currency hbop, r2, r1, s1, s2, lbop;
    const Currency p = CalcPivot(Cur(c.H), Cur(c.L), Cur(106), hbop, r2, r1, s1, s2, lbop);
    const TData& b = Bars[3];
    EXPECT_EQ(b.X().PivoP, p);
    EXPECT_EQ(b.X().PivoR1, r1);
    EXPECT_EQ(b.X().PivoLBOP, lbop);
    EXPECT_EQ(b.X().PivoD, PivotPosition(Cur(107), p, r1, r2, hbop, s1, s2, lbop));
    EXPECT_EQ(b.X().FbPvL4, (Cur(c.H) + Cur(c.L) + Cur(106)) / Cur(3));
    EXPECT_EQ(b.X().FbPvL0, b.X().FbPvL4 + Cur(1.382) * Cur(c.H - c.L));
    EXPECT_EQ(b.X().FbPvL8, b.X().FbPvL4 - Cur(1.382) * Cur(c.H - c.L));
    // Pivo0 must lie below the bar: bar 2 gets pivots only from one bar.
    EXPECT_EQ(Bars[2].X().PivoP == Cur(0), c.Ref == 2);
  }
}

TEST_F(PivotsTest, PivotPaneCandle) {
  const TDatas bars{MakeBar(100, 110, 90, 100), MakeBar(100, 110, 90, 100), MakeBar(101, 108, 96, 104),
                    MakeBar(105, 112, 100, 108)};
  struct TCase {
    const char* Name;
    int Mode;
    double St, Hi, Lo, Ed;  // of bar 3
  };
  const TCase cases[] = {
      {"less the close before", 1, 1, 8, -4, 4},
      {"less the own open", 2, 0, 7, -5, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Use(bars);
    Param.Pivo0 = 1;
    Param.PivoD2 = c.Mode;
    RunBands();
    const TData& b = Bars[3];
    EXPECT_EQ(b.X().PivoSt, Cur(c.St));
    EXPECT_EQ(b.X().PivoHi, Cur(c.Hi));
    EXPECT_EQ(b.X().PivoLo, Cur(c.Lo));
    EXPECT_EQ(b.X().PivoEd, Cur(c.Ed));
    const TPivotsState& s = C.Pass.State<TPivotsState>();
    EXPECT_EQ(s.PivoPaneHi, std::max(Bars[2].X().PivoHi, b.X().PivoHi));
    EXPECT_EQ(s.PivoPaneLo, std::min(Bars[2].X().PivoLo, b.X().PivoLo));
  }
  // Mode 0: the four prices as zones, the close's zone being PivoD.
  Use(bars);
  Param.Pivo0 = 1;
  Param.PivoD2 = 0;
  RunBands();
  const TData& b = Bars[3];
  EXPECT_EQ(b.X().PivoEd, b.X().PivoD);
  EXPECT_EQ(b.X().PivoHi, PivotPosition(Cur(112), b.X().PivoP, b.X().PivoR1, b.X().PivoR2, b.X().PivoHBOP, b.X().PivoS1, b.X().PivoS2, b.X().PivoLBOP));
  // A bar outside the displayed range keeps an empty candle.
  Use(bars, 3);
  Param.PivoD2 = 1;
  RunBands();
  EXPECT_NE(Bars[2].X().PivoP, Cur(0));
  EXPECT_EQ(Bars[2].X().PivoHi, Cur(0));
  EXPECT_EQ(C.Pass.State<TPivotsState>().PivoPaneHi, Bars[3].X().PivoHi);
}

}  // namespace
