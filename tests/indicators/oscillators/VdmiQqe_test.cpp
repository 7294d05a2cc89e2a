// VDMI's period beyond the bar and QQE's trailing rule.

#include "indicators/oscillators/VdmiQqe.h"

#include "OscillatorFixture.h"

namespace {

TEST(QqeTrail, FollowsTheLineAtTheStepAndNeverBacksOff) {
  struct TCase {
    const char* Name;
    double PrevTrail, PrevValue, Value, Expected;
  };
  // Step 2 x 2 = 4.
  const TCase cases[] = {
      {"above line and previous line: comes down to line + step", 60, 55, 50, 54},
      {"above both and within the step: stays", 52, 51, 50, 52},
      {"above the line, not above the previous: restarts at line + step", 52, 53, 50, 54},
      {"below line and previous line: comes up to line - step", 40, 45, 50, 46},
      {"below both and within the step: stays", 48, 49, 50, 48},
      {"below the line, not below the previous: restarts at line - step", 48, 47, 50, 46},
      {"on the line: stays", 50, 45, 50, 50},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(QqeTrail(Currency(c.PrevTrail), Currency(c.PrevValue), Currency(c.Value), Currency(2), Currency(2)),
              Currency(c.Expected));
  }
}

TEST_F(OscillatorTest, VdmiPeriodBeyondTheBarLeavesTheLineButMovesItsSignal) {
  struct TCase {
    const char* Name;
    int Period;  // VDmiA3: the period at a usual spread
    bool Written;
  };
  for (const TCase& c : {TCase{"a short period reaches back", 2, true}, TCase{"a period beyond bar 5", 50, false}}) {
    SCOPED_TRACE(c.Name);
    Use(BarsFromCloses({100, 102, 101, 103, 100, 104, 101}));
    Bars[5].X().Vd1 = Currency(30);  // left from an earlier run
    Param.VDmiA1 = 2;
    Param.VDmiA2 = 2;
    Param.VDmiA3 = c.Period;
    Param.VDmiA4 = 3;
    Run();
    // The spread window is full from bar 4, the window of spreads from bar 5.
    EXPECT_EQ(D(4, &TDataIdx::Vd1Sg), 0);
    EXPECT_EQ(Bars[4].X().Vd1Base, Currency(101.5));
    const TData& b = Bars[5];
    EXPECT_EQ(b.X().Vd1 == Currency(30), !c.Written);
    EXPECT_EQ(b.X().Vd1Sg, CalcEma(3, b.X().Vd1, Bars[4].X().Vd1, Bars[4].X().Vd1Sg));
    EXPECT_EQ(b.X().Vd1U, CalcAdj750(50, b.X().Vd1, b.X().Vd1Base));
  }
}

}  // namespace
