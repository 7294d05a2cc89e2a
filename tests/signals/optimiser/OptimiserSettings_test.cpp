// The optimiser's settings values and the questions that follow from them.

#include "signals/optimiser/OptimiserSettings.h"

#include <gtest/gtest.h>

#include "chart/ChartA.h"
#include "datastore/services/JobSettings.h"

namespace {

// Pins the optimiser settings' starting values, their copy from the settings globals, and the
// answers derived from them. The label lists and the two normalising functions depend on a stored
// number alone, while the later predicates combine a settings value with a chart or a signal. The
// table-driven predicate tests build a new TOptimiserSettings for each case, so the fields they do
// not set stay at their defaults and nothing carries over between cases.
TEST(OptimiserSettingsTest, DefaultsAreTheStoredDefaults) {
  const TOptimiserSettings s;
  EXPECT_EQ(s.CalcIdx, 0);
  EXPECT_EQ(s.CalcKey, 0);
  EXPECT_TRUE(s.CalcTickFun);
  EXPECT_TRUE(s.CalcSameVal);
  EXPECT_EQ(s.CalcSessions, "1,2,3");
  EXPECT_EQ(s.CalcSetSess, 0);
  EXPECT_EQ(s.CalcUKCnt, 1);
  EXPECT_EQ(s.CalcCorr, Currency(0.5));
  EXPECT_EQ(s.CalcProfit, Currency(0.5));
  EXPECT_EQ(s.CalcRisk, Currency(0.5));
  EXPECT_EQ(s.CalcSetSim, 0);
}

// The values differ from the defaults asserted above, so a field left out of the copy would keep
// its default and fail here. The three Currency values also differ from one another, which exposes
// a swap among them.
TEST(OptimiserSettingsTest, TakenFromTheSettingsCopy) {
  TSettingsGlobalsCopy g{};
  g.CalcIdx = 5, g.CalcKey = 3, g.CalcTickFun = false, g.CalcSameVal = false, g.CalcSessions = "2,4";
  g.CalcSetSess = 2, g.CalcUKCnt = 7, g.CalcCorr = Currency(0.1), g.CalcProfit = Currency(0.2);
  g.CalcRisk = Currency(0.3), g.CalcKaIndex = 2, g.CalcJoIndex = 1, g.CalcSetSim = 6;
  const TOptimiserSettings s = OptimiserSettingsOf(g);
  EXPECT_EQ(s.CalcIdx, 5);
  EXPECT_EQ(s.CalcKey, 3);
  EXPECT_FALSE(s.CalcTickFun);
  EXPECT_FALSE(s.CalcSameVal);
  EXPECT_EQ(s.CalcSessions, "2,4");
  EXPECT_EQ(s.CalcSetSess, 2);
  EXPECT_EQ(s.CalcUKCnt, 7);
  EXPECT_EQ(s.CalcCorr, Currency(0.1));
  EXPECT_EQ(s.CalcProfit, Currency(0.2));
  EXPECT_EQ(s.CalcRisk, Currency(0.3));
  EXPECT_EQ(s.CalcKaIndex, 2);
  EXPECT_EQ(s.CalcJoIndex, 1);
  EXPECT_EQ(s.CalcSetSim, 6);
}

// A choice is stored as its position in the list, so inserting or reordering labels changes what
// saved numbers mean; sizes and sample positions are pinned together for that reason.
TEST(OptimiserSettingsTest, ChoiceTextsByValue) {
  EXPECT_EQ(CalcModeLabels().size(), 7);
  EXPECT_EQ(CalcModeLabels()[4], "全指標");
  EXPECT_EQ(ScoreKeyLabels().size(), 5);
  EXPECT_TRUE(ScoreKeyLabels()[4].endsWith("// リスク"));
  EXPECT_EQ(SessionModeLabels()[1], "1：加算ｾｯｼｮﾝ　0,1,2 / 1,3,5");
  EXPECT_EQ(KaIndexLabels().size(), 3);
  EXPECT_EQ(JoIndexLabels()[1], "好成績");
  EXPECT_EQ(SetSimLabels().size(), 8);
  EXPECT_EQ(SetSimLabels()[7], "11-20");
}

// An invalid key is not clamped to the nearest end: -1 becomes 4, just as 5 and 99 do.
TEST(OptimiserSettingsTest, ScoreKeyOutsideTheListBecomesRisk) {
  struct TCase {
    const char* Name;
    int Stored, Want;
  };
  const TCase cases[] = {{"first", 0, 0}, {"last", 4, 4}, {"below", -1, 4}, {"above", 5, 4}, {"far above", 99, 4}};
  for (const TCase& c : cases) EXPECT_EQ(NormalScoreKey(c.Stored), c.Want) << c.Name;
}

// Mode 0 hands back the list passed in; modes 1 and 2 ignore it and return a fixed list.
TEST(OptimiserSettingsTest, SessionPickSetsTheSessionList) {
  EXPECT_EQ(SessionsForMode(0, "2,4"), "2,4");
  EXPECT_EQ(SessionsForMode(1, "2,4"), "1,3,5");
  EXPECT_EQ(SessionsForMode(2, "2,4"), "3");
}

TEST(OptimiserSettingsTest, MinuteTickModeAndFirstRow) {
  struct TCase {
    const char* Name;
    TChartStyle Style;
    bool TickFun;
    bool Minute, Tick;
    int First;
  };
  // With its second argument false, IsMinute asks just about the chart style; with true it also
  // needs CalcTickFun. The first index is 0 where both hold, because parameter 0 is the bar
  // length, and 1 otherwise.
  const TCase cases[] = {
      {"daily chart", chtDay, true, false, false, 1},
      {"weekly chart", chtWeek, true, false, false, 1},
      {"minute chart varying the bar length", chtFun, true, true, true, 0},
      {"minute chart keeping the bar length", chtFun, false, true, false, 1},
  };
  for (const TCase& c : cases) {
    TChartA chart(true);
    chart.Style = c.Style;
    TOptimiserSettings s;
    s.CalcTickFun = c.TickFun;
    EXPECT_EQ(IsMinute(chart, false, s), c.Minute) << c.Name;
    EXPECT_EQ(IsMinute(chart, true, s), c.Tick) << c.Name;
    EXPECT_EQ(FirstParamIndex(chart, s), c.First) << c.Name;
  }
}

TEST(OptimiserSettingsTest, CandleShapeSignalsOnlyInTheParameterModes) {
  struct TCase {
    const char* Name;
    TSimItem Sim;
    int Mode;
    bool Want;
  };
  // Two conditions must hold together: a candle-shape buy signal, and CalcIdx 0 or 1. The sell
  // counterpart smAsAu fails even in mode 0.
  const TCase cases[] = {
      {"shape A, single", smAsAk, 0, true},   {"shape B, shown", smAsBk, 1, true},
      {"shape C, single", smAsCk, 0, true},   {"shape A, adding", smAsAk, 2, false},
      {"shape A, ranking", smAsAk, 4, false}, {"RSI, single", smRs1k, 0, false},
      {"shape A's sell", smAsAu, 0, false},
  };
  for (const TCase& c : cases) {
    TOptimiserSettings s;
    s.CalcIdx = c.Mode;
    EXPECT_EQ(IsCandleShapeSim(c.Sim, s), c.Want) << c.Name;
  }
}

TEST(OptimiserSettingsTest, SessionModesOutsideTheAddingModes) {
  struct TCase {
    const char* Name;
    int SetSess, Mode;
    bool Want;
  };
  // A nonzero CalcSetSess is not enough: modes 2 and 3 switch sessions off, yet mode 4 allows them
  // again, so this is no simple upper limit on CalcIdx.
  const TCase cases[] = {{"no sessions", 0, 0, false},     {"adding sessions", 1, 0, true},
                         {"running sessions", 2, 1, true}, {"mode 2", 1, 2, false},
                         {"mode 3", 2, 3, false},          {"mode 4", 1, 4, true}};
  for (const TCase& c : cases) {
    TOptimiserSettings s;
    s.CalcSetSess = c.SetSess;
    s.CalcIdx = c.Mode;
    EXPECT_EQ(IsSessionMode(s), c.Want) << c.Name;
  }
}

}  // namespace
