// Candle shapes by their rule table, the two- and three-bar patterns and
// where they can first appear, the close positions, the dominant shadow and
// the runs of gaps and colours.

#include "indicators/candles/CandleShapes.h"

#include "CandleFixture.h"

namespace {

TEST(CandleShapeTest, ShapesFollowTheRuleTable) {
  struct TCase {
    const char* Name;
    double O, H, L, C, Ave;
    int Shape;
  };
  // With an average body of 100 a price difference is its percent directly.
  const TCase cases[] = {
      {"an average body of 0 makes every candle four-price", 100, 120, 80, 150, 0, 13},
      {"no body, small shadows", 1000, 1003, 997, 1000, 100, 13},
      {"no body, only a long upper shadow", 1000, 1060, 1000, 1000, 100, 20},
      {"no body, only a long lower shadow", 1000, 1000, 940, 1000, 100, 7},
      {"no body, two middling shadows", 1000, 1030, 970, 1000, 100, 14},
      {"B 250, U 10, W 60: the lower shadow is not long", 1000, 1260, 940, 1250, 100, 10},
      {"B 250, U 10, W 100: long lower shadow", 1000, 1260, 900, 1250, 100, 4},
      {"B 250 without shadows", 1000, 1250, 1000, 1250, 100, 9},
      {"small white, small upper and long lower shadow", 1000, 1012, 900, 1010, 100, 8},
      {"small black, small lower and long upper shadow", 1000, 1100, 978, 980, 100, 19},
      {"B -100 with a long upper shadow", 1100, 1250, 998, 1000, 100, 22},
      {"B -250 without shadows", 1250, 1250, 1000, 1000, 100, 18},
      {"B -250 with small shadows either side", 1250, 1260, 990, 1000, 100, 17},
      {"a body of 10000 average bodies", 1000, 11000, 1000, 11000, 100, 0},
      {"a body that overflows an Integer", 100, 100000, 100, 100000, 0.0001, 13},
      {"a shadow that overflows an Integer: both shadows 0", 100, 200000, 100, 100.0001, 0.0001, 11},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CandleShape(Cur(c.O), Cur(c.H), Cur(c.L), Cur(c.C), Cur(c.Ave)), c.Shape) << c.Name;
}

class CandlePatternTest : public CandleTest {
 protected:
  void UseBars(TDatas bars, double aveBody = 100) {
    Use(std::move(bars));
    C.Stats.AveBody = Cur(aveBody);
    RunCandles();
  }
};

TEST_F(CandlePatternTest, TwoBarPatternsInRuleOrder) {
  struct TCase {
    const char* Name;
    TData Pre, P, N;
    int Code;
  };
  const TData flat = MakeBar(1000, 1000, 1000, 1000);
  const TCase cases[] = {
      // Also a harami (5): the same low is tried first.
      {"a big black candle and the same low", flat, MakeBar(1300, 1300, 1000, 1000), MakeBar(1100, 1200, 1000, 1150),
       1},
      {"a harami after a big black candle", flat, MakeBar(1300, 1300, 1000, 1000), MakeBar(1100, 1200, 1050, 1150), 5},
      {"a big white engulfing a black candle", flat, MakeBar(1100, 1110, 1000, 1050), MakeBar(990, 1330, 990, 1320), 2},
      {"a small white piercing a big black candle, shallow", flat, MakeBar(1300, 1300, 1000, 1000),
       MakeBar(950, 1100, 950, 1020), 17},
      {"a white candle with a wider body, shallow", flat, MakeBar(1300, 1300, 1000, 1000),
       MakeBar(900, 1100, 900, 1100), 15},
      {"a big black candle on the high of a big white one", flat, MakeBar(1000, 1300, 1000, 1300),
       MakeBar(1290, 1300, 1100, 1100), 21},
      {"two white candles above the bar before, opening alike", MakeBar(900, 950, 900, 950),
       MakeBar(1000, 1050, 1000, 1050), MakeBar(1005, 1060, 1005, 1060), 7},
      {"nothing", flat, MakeBar(1000, 1010, 990, 1005), MakeBar(1005, 1020, 1000, 1015), 0},
  };
  for (const TCase& c : cases) {
    UseBars({c.Pre, c.P, c.N});
    EXPECT_EQ(Bars[2].X().CanPat2, c.Code) << c.Name;
  }
}

TEST_F(CandlePatternTest, ThreeBarPatternsByTheMoveOverThreeBars) {
  struct TCase {
    const char* Name;
    double Step, Body;  // each white candle opens Step higher than the one before
    int Code;
  };
  const TCase cases[] = {
      {"a small rise", 30, 40, 9},
      {"a small rise ending on a small white candle", 30, 30, 12},
      {"a middling rise", 100, 50, 10},
      {"a large rise", 300, 50, 11},
  };
  for (const TCase& c : cases) {
    TDatas bars;
    for (int k = 0; k < 5; ++k) {
      const double o = 1000 + c.Step * k;
      bars.push_back(MakeBar(o, o + c.Body, o, o + c.Body));
    }
    UseBars(bars);
    EXPECT_EQ(Bars[4].X().CanPat3, c.Code) << c.Name;
    EXPECT_EQ(Bars[3].X().CanPat3, 0) << c.Name << ": four bars are too few";
  }
}

TEST_F(CandlePatternTest, PatternsStartAtTheThirdAndFifthBar) {
  // Big black candles on one low: every bar from index 2 matches the
  // same-low rule, and none before; the gaps of the closes are too small for
  // a three-bar pattern.
  TDatas bars(6, MakeBar(1300, 1300, 1000, 1000));
  UseBars(bars);
  EXPECT_EQ(Bars[1].X().CanPat2, 0);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(Bars[size_t(i)].X().CanPat2, 1) << i;
}

TEST_F(CandlePatternTest, ClosePositionsAndTheDominantShadow) {
  UseBars({MakeBar(1000, 1000, 1000, 1000), MakeBar(1000, 1000, 1000, 1000), MakeBar(1000, 1060, 960, 1010),
           MakeBar(1010, 1100, 1000, 1080), MakeBar(1080, 1090, 950, 1040)},
          100);
  const TData& b = Bars[3];
  EXPECT_EQ(b.X().CanPos1, Cur(30));           // (1080 - 1050) x 100 / 100
  EXPECT_EQ(b.X().CanPos2, Cur(25));           // (1080 - 1030), halved
  EXPECT_EQ(b.X().HigeMax, Cur(1.85));         // upper 20 / 1080 = 0.0185 beats the lower 10 / 1080
  EXPECT_EQ(Bars[4].X().HigeMax, Cur(-8.65));  // lower (1040 - 950) / 1040 = 0.0865
  EXPECT_EQ(Bars[4].X().CanPos3, Cur(5));  // (1040 - 1025) x 100 / 100 / 3
  EXPECT_EQ(Bars[0].X().HigeMax, Cur(0));

  UseBars({MakeBar(1000, 1060, 960, 1010), MakeBar(1010, 1100, 1000, 1080)}, 0);
  EXPECT_EQ(Bars[1].X().CanPos1, Cur(0));
  EXPECT_EQ(Bars[1].X().CanShape, 13);
}

TEST_F(CandlePatternTest, RunsOfGapsAndColours) {
  TDatas up;
  for (int k = 0; k < 12; ++k) up.push_back(MakeBar(1000 + 20 * k, 1010 + 20 * k, 1000 + 20 * k, 1010 + 20 * k));
  UseBars(up);
  EXPECT_EQ(Bars[11].X().MadoCnt, 10) << "eleven gaps up";
  EXPECT_EQ(Bars[3].X().MadoCnt, 3);
  EXPECT_EQ(Bars[11].X().HeiCnt, 10);

  UseBars({MakeBar(1000, 1010, 990, 1005), MakeBar(980, 985, 970, 975), MakeBar(960, 965, 950, 955),
           MakeBar(955, 958, 950, 955), MakeBar(955, 960, 940, 945)});
  EXPECT_EQ(Bars[2].X().MadoCnt, -2);
  EXPECT_EQ(Bars[2].X().HeiCnt, -2);
  EXPECT_EQ(Bars[3].X().HeiCnt, 0) << "a doji";
  EXPECT_EQ(Bars[4].X().HeiCnt, -1) << "a doji ends the run";

  Param.Mado1 = 3;
  Param.Hei1 = 3;
  UseBars(up);
  EXPECT_EQ(Bars[3].X().MadoCnt, 0) << "not yet counted";
  EXPECT_EQ(Bars[4].X().MadoCnt, 4);
}

// The pass keeps the candles it measured for the bars after: over the sample
// bars, with an unpriced bar and a bar changed between two runs, and with a
// second average body, every bar's shape and patterns are those measured
// afresh.
TEST_F(SampleCandleTest, ShapesAndPatternsOfThePassAreThoseMeasuredAfresh) {
  Bars[size_t(First() + 100)].Ed = Currency();
  for (const double aveBody : {12.5, 40.0}) {
    C.Stats.AveBody = Cur(aveBody);
    Bars[size_t(First() + 200)].Hi += Cur(aveBody);
    RunCandles();
    for (int i = First(); i <= Last(); ++i) {
      if (Bars[size_t(i)].Ed <= Currency()) continue;
      const TData& b = Bars[size_t(i)];
      EXPECT_EQ(b.X().CanShape, CandleShape(b.St, b.Hi, b.Lo, b.Ed, C.Stats.AveBody)) << i;
      EXPECT_EQ(b.X().CanPat2, CandlePattern2(C, i)) << i;
      EXPECT_EQ(b.X().CanPat3, CandlePattern3(C, i)) << i;
    }
  }
}

}  // namespace
