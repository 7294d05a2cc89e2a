// The optimiser's parameter rows and result columns worked out without the
// window: ranges and captions, which kind may be chosen, the heads of the
// exit signals, the indicator modes' rows and the text columns.

#include "signals/optimiser/ParamRowsLayout.h"

#include <gtest/gtest.h>

#include "chart/ChartA.h"
#include "signals/optimiser/CalcIndexState.h"

namespace {

// Builds the layout of the parameter rows and result columns from a chart and a calculation state,
// and checks the ranges, captions, enabled flags and column titles it returns. Open carries a test
// through the needed order: the state gets the chart, then the signal, then is activated, and only
// then is the layout computed from it. The mode is written again after activation so that the
// layout sees the requested one whatever the earlier calls leave there. Chart parameters have to
// be set before Open, because the rows are worked out from them. Tests that need a second signal
// build a fresh state beside the shared one.
class ParamRowsLayoutTest : public ::testing::Test {
 protected:
  // Declared before State, which is handed its address in Open, so that it is destroyed after
  // State.
  TChartA Src{true};
  TCalcIndexState State;

  void SetUp() override { Src.IniMode = CodeSetFirst; }
  // AKikan asks for the period parameters to be varied rather than the ranges. It is only a
  // request: a signal without periods turns it down.
  TParamRowsLayout Open(TSimItem ASim, int AMode = 0, bool AKikan = true) {
    State.Settings.CalcIdx = AMode;
    State.SetChart(&Src);
    State.SetSimItem(ASim);
    State.FirstActivate();
    State.Settings.CalcIdx = AMode;
    return ParamRowsLayout(State, AKikan);
  }
};

TEST_F(ParamRowsLayoutTest, RsiPeriodRowIsDerivedAroundItsValue) {
  Src.GetParam().Rsi1 = 14;
  const TParamRowsLayout L = Open(smRs1k);
  EXPECT_TRUE(L.KikanEnabled);
  EXPECT_TRUE(L.KikanMode);
  EXPECT_EQ(L.Period[2].Caption, QStringLiteral("ＲＳＩ期間 [  14 ]"));
  // The signal has two parameters, so the divisor is 4: 14 / 4 rounds to 4, and the upper end is
  // 14 + 10 = 24.
  EXPECT_EQ(L.Period[2].Range, (TParamRange{Currency(4), Currency(24), Currency(1)}));
  EXPECT_TRUE(L.Period[2].PanelEnabled);
  EXPECT_TRUE(L.Period[2].ButtonEnabled);
  // The rule mode has its fixed choices; rows beyond the signal stay empty.
  EXPECT_EQ(L.Period[1].Range, (TParamRange{Currency(0), Currency(5), Currency(1)}));
  EXPECT_EQ(L.Period[3].Caption, QStringLiteral("[ --- ]"));
  EXPECT_FALSE(L.Period[3].PanelEnabled);
  // A daily chart has no bar-length row.
  EXPECT_EQ(L.Period[0].Caption, QStringLiteral("[ --- ]"));
  EXPECT_FALSE(L.TickButtonEnabled);
  // The range side is chosen by the preset, not by the current thresholds,
  // and is not active while the periods are varied.
  EXPECT_EQ(L.Range[1].Range, (TParamRange{Currency(0), Currency(50), Currency(5)}));
  EXPECT_EQ(L.Range[2].Range, (TParamRange{Currency(50), Currency(100), Currency(5)}));
  EXPECT_FALSE(L.Range[1].PanelEnabled);
  // The rule mode's 0..5 has 6 values and 4..24 has 21, so the run takes 126 evaluations. The
  // default ranges passed for rows 0, 3 and 4 do not change the product.
  EXPECT_EQ(ProgressMax(State, {TParamRange{}, L.Period[1].Range, L.Period[2].Range, {}, {}}), 6 * 21);
}

TEST_F(ParamRowsLayoutTest, KindsASignalDoesNotHaveCannotBeChosen) {
  const TParamRowsLayout noRange = Open(smIc0k);
  EXPECT_FALSE(noRange.ParaEnabled);
  EXPECT_TRUE(noRange.KikanEnabled);
  EXPECT_EQ(noRange.Range[1].Caption, QStringLiteral("[ ----- ]"));

  // A fresh state keeps anything the first signal left in State out of this check.
  TCalcIndexState other;
  other.SetChart(&Src);
  other.SetSimItem(smDv3k);
  other.FirstActivate();
  other.Settings.CalcIdx = 0;
  const TParamRowsLayout noPeriod = ParamRowsLayout(other, true);
  // The period kind was requested with true, yet both the layout and the state report it off, and
  // the range rows become the active ones.
  EXPECT_FALSE(noPeriod.KikanEnabled);
  EXPECT_FALSE(noPeriod.KikanMode);
  EXPECT_FALSE(other.FKikanMode);
  EXPECT_TRUE(noPeriod.Range[1].PanelEnabled);
}

TEST_F(ParamRowsLayoutTest, ExitSignalsNameTheirLimits) {
  // Set before Open, since the signal's parameters are read from the chart.
  Src.GetParam().KtRitu = true;
  const TParamRowsLayout exit = Open(smKt1k, 1);
  EXPECT_EQ(exit.KikanCaption, QStringLiteral("範囲パラメータの計算"));
  EXPECT_EQ(exit.StartHead, QStringLiteral("下限"));
  EXPECT_EQ(exit.EndHead, QStringLiteral("上限"));
  TCalcIndexState other;
  other.SetChart(&Src);
  other.SetSimItem(smRs1k);
  other.FirstActivate();
  const TParamRowsLayout rsi = ParamRowsLayout(other, true);
  EXPECT_EQ(rsi.KikanCaption, QStringLiteral("期間パラメータの計算"));
  EXPECT_EQ(rsi.StartHead, QStringLiteral("開始"));
  EXPECT_EQ(rsi.EndHead, QStringLiteral("終了"));
}

// Each parameter row gets the step -1, the mark of a row that is not varied and counts as one
// value. What remains is the fixed cost of 107 evaluations in mode 4, whichever signal is chosen.
TEST_F(ParamRowsLayoutTest, IndicatorModesVaryNoParameterOfTheSignal) {
  const TParamRowsLayout L = Open(smRs1k, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(L.Period[size_t(i)].Range.Step, Currency(-1)) << i;
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(L.Range[size_t(i)].Range.Step, Currency(-1)) << i;
  EXPECT_FALSE(L.Period[2].PanelEnabled);
  // The layout's own ranges are fed back as if they were the edits, so the count is checked on
  // what the rows would hold.
  std::array<TParamRange, 5> edits{};
  for (int i = 0; i <= 4; ++i) edits[size_t(i)] = L.Period[size_t(i)].Range;
  EXPECT_EQ(ProgressMax(State, edits), 107);
}

// A column that takes over its neighbour's room grows to 146 or 147, and columns left without room
// are hidden. A joined column has an empty title because it continues the one on its left, as
// column 3 does in mode 3.
TEST_F(ParamRowsLayoutTest, ResultColumnsOfTheModes) {
  struct TCase {
    const char* Name;
    TSimItem Sim;
    int Mode;
    int Col;
    const char* Title;
    bool IsText, Visible, Joined;
    int Width;
  };
  const TCase cases[] = {
      {"rule mode reads as text", smRs1k, 0, 2, "逆張／順張", true, true, false, 73},
      {"a period is a number", smRs1k, 0, 3, "ＲＳＩ期間", false, true, false, 73},
      {"an unused parameter column", smRs1k, 1, 4, "", false, true, false, 72},
      {"the cross choice spans two columns", smAvAk, 0, 2, "ＧＣ買い", true, true, false, 147},
      {"its partner reads as text", smAvAk, 0, 3, "ＤＣ売り", true, true, false, 146},
      {"no room for a third", smAvAk, 0, 4, "", false, false, false, 0},
      {"a buy entry level reads as text", smPv1k, 0, 3, "買い仕掛", true, true, false, 73},
      {"a sell entry level reads as text", smPv1k, 0, 4, "売り仕掛", true, true, false, 72},
      {"adding indicators", smRs1k, 2, 2, "　　加算する指標　／　逆張・順張　　　　", true, true, false, 147},
      {"adding both marks", smRs1k, 3, 3, "", true, true, true, 146},
      {"ranking all indicators", smRs1k, 4, 2, "成績上位の指標　／　逆張・順張　　　　", true, true, false, 147},
      {"contrarian ranking hides the rest", smRs1k, 6, 5, "", false, false, false, 0},
  };
  for (const TCase& c : cases) {
    // Chart and state are rebuilt for each case so that no signal or mode carries over into the
    // next.
    TChartA chart(true);
    chart.IniMode = CodeSetFirst;
    TCalcIndexState s;
    s.SetChart(&chart);
    s.SetSimItem(c.Sim);
    s.FirstActivate();
    s.Settings.CalcIdx = c.Mode;
    const TResultColumnLayout col = ParamRowsLayout(s, true).Columns[size_t(c.Col)];
    EXPECT_EQ(col.Title, QString::fromUtf8(c.Title)) << c.Name;
    EXPECT_EQ(col.IsText, c.IsText) << c.Name;
    EXPECT_EQ(col.Visible, c.Visible) << c.Name;
    EXPECT_EQ(col.JoinedLeft, c.Joined) << c.Name;
    // Hidden columns are listed with width 0, but their width is not part of the check.
    if (c.Visible) EXPECT_EQ(col.Width, c.Width) << c.Name;
  }
}

// Only entry 5 is compared across kinds: 12, 13 and 14 give the neighbouring columns 17, 18 and
// 19. An unknown kind such as 99 falls back to the column of kind 13.
TEST(KeyResultColumns, TheKeyCorrelationFollowsItsKind) {
  EXPECT_EQ(KeyResultColumns(2)[5], 14);
  EXPECT_EQ(KeyResultColumns(12)[5], 17);
  EXPECT_EQ(KeyResultColumns(14)[5], 19);
  EXPECT_EQ(KeyResultColumns(13)[5], 18);
  EXPECT_EQ(KeyResultColumns(99)[5], 18);
  EXPECT_EQ(KeyResultColumns(13)[0], 7);
}

}  // namespace
