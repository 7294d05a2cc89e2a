// The optimiser's state without its window: the first activation, applying
// a result row to the caller's chart and taking it back, and the working
// chart prepared for a run.

#include "signals/optimiser/CalcIndexState.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "chart/ChartFixture.h"

namespace {

// Result rows kept by name and row.
class TTableRows : public TResultRows {
 public:
  QVariant Cell(const QString& AName, int ARow) const override {
    // A cell that was never set reads as an invalid QVariant, which toInt turns into 0, so a test
    // fills in only the cells it is about.
    const auto it = Cells.find({AName, ARow});
    return it == Cells.end() ? QVariant() : it->second;
  }
  // SetCell takes the code's own writes as well as the tests', so values put back into a row, such
  // as "nNow" and "No", can be read through Cell afterwards.
  void SetCell(const QString& AName, int ARow, const QVariant& AValue) override { Cells[{AName, ARow}] = AValue; }
  std::map<std::pair<QString, int>, QVariant> Cells;
};

// Rows that fail on every read.
class TBrokenRows : public TResultRows {
 public:
  QVariant Cell(const QString&, int) const override { throw std::runtime_error("壊れた行"); }
  void SetCell(const QString&, int, const QVariant&) override {}
};

// Keeps the latest text of each kind instead of drawing it. Applied is keyed by the flag and the
// row together, so label 1 with true and label 1 with false stay apart.
class TRecordingCalcView : public TCalcIndexView {
 public:
  void ShowChtSimText(const QString& AText) override { ChtSim = AText; }
  void ShowAppliedValue(bool AKikan, int ARow, const QString& AText) override { Applied[{AKikan, ARow}] = AText; }
  void ShowResultTotals(const TChartTotalsTexts& ATexts) override { Totals = ATexts.And; }
  // The marker word lets a test tell an explicit clearing from totals that were shown with some
  // text or never touched.
  void ClearResultTotals() override { Totals = QStringLiteral("cleared"); }
  QString ChtSim, Totals;
  std::map<std::pair<bool, int>, QString> Applied;
};

class CalcIndexStateTest : public ChartTest {
 protected:
  // Src is declared before State because State is given its address in Open. Members are destroyed
  // in reverse order, so the chart outlives the state that points to it.
  TChartA Src;
  TCalcIndexState State;
  TTableRows Rows;
  TRecordingCalcView View;

  // The caller's chart of sixty daily bars on indicator mode AMode,
  // showing the RSI with its signal, then the first activation for ASim.
  void Open(TSimItem ASim, TChtItem AItem, int AMode, int ACalcIdx = 0) {
    Write(QStringLiteral("1301"), chtDay, DailyRecs(60));
    Src.Style = chtDay;
    Src.IniMode = AMode;
    Src.ShowKabuka(QStringLiteral("1301"), true, false);
    Src.SetChtIndexs(TChtItems{chiRSI1});
    Src.SetSimulations(TSimItems{smRs1k, smRs1u});
    // These values have to be in place before FirstActivate, which records them. The 14, 0 and 30
    // come back in FOrgKikan[2], FOrgKikan[1] and FOrgRange[1], and taking a row back restores
    // them.
    Src.GetParam().Rsi1 = 14;
    Src.GetParam().Rsi1GJ = 0;
    Src.GetSimThs().SimRs1k = 30;
    State.Settings.CalcIdx = ACalcIdx;
    // A predictable label made of the two item numbers, so the text that reaches the view can be
    // rebuilt exactly in a test.
    State.MarkItemsText = [](TChtItem AI, TSimItem AS) { return QStringLiteral("指標%1 / 印%2").arg(AI).arg(AS); };
    State.SetChart(&Src);
    State.SetSimItem(ASim);
    State.FChtItem = AItem;
    State.FirstActivate();
  }
};

// Each case gets a fresh chart and state, so no mode carries over to the next. The stored mode
// goes in before FirstActivate, which may overwrite it: smKt3k turns a stored 2 into 1, while
// smKt2k leaves 5 alone.
TEST_F(CalcIndexStateTest, FirstActivationChoosesTheModeOfTheSignal) {
  struct TCase {
    const char* Name;
    TSimItem Sim;
    int Stored, Want;
  };
  const TCase cases[] = {
      {"divergence 1 ranks all indicators", smDv1k, 0, 4},
      {"divergence 3 ranks all indicators whatever was stored", smDv3k, 6, 4},
      {"an exit computes its own parameters", smKt1k, 3, 1},
      {"an exit keeps the trend-following ranking", smKt2k, 5, 5},
      {"an exit leaves mode 2 for mode 1", smKt3k, 2, 1},
      {"another signal keeps the stored mode", smRs1k, 3, 3},
  };
  for (const TCase& c : cases) {
    TChartA chart;
    chart.IniMode = 29;
    TCalcIndexState s;
    s.Settings.CalcIdx = c.Stored;
    s.SetChart(&chart);
    s.SetSimItem(c.Sim);
    s.FirstActivate();
    EXPECT_EQ(s.Settings.CalcIdx, c.Want) << c.Name;
    EXPECT_EQ(s.FLastRow, 0) << c.Name;
    // Compares addresses, not contents: the parameter chart must be the working chart itself.
    EXPECT_EQ(s.FParamChart, s.FCalcChart.get()) << c.Name;
  }
}

TEST_F(CalcIndexStateTest, FirstActivationCopiesTheCallerIntoTheWorkingChart) {
  Open(smRs1k, chiRSI1, 8);
  TChartA& calc = State.CalcChart();
  EXPECT_TRUE(calc.CalcOnly);
  EXPECT_EQ(calc.View(), nullptr);
  EXPECT_EQ(calc.Code, QStringLiteral("1301"));
  EXPECT_EQ(calc.IniMode, 8);
  EXPECT_EQ(calc.GetParam().Rsi1, 14);
  EXPECT_EQ(calc.GetSimThs().SimRs1k, 30);
  EXPECT_EQ(calc.GetItemSets().ChtIndexs, Src.GetItemSets().ChtIndexs);
  EXPECT_EQ(State.FIniMode, 8);
  // The descriptors of the first activation: rule mode and period; the
  // buy and sell thresholds.
  EXPECT_EQ(State.FOrgKikan[1], Currency(0));
  EXPECT_EQ(State.FOrgKikan[2], Currency(14));
  EXPECT_EQ(State.FOrgRange[1], Currency(30));
  // Open sets no sell threshold, so the expected value is read from the caller instead of being
  // written as a number.
  EXPECT_EQ(State.FOrgRange[2], Currency(Src.GetSimThs().SimRs1u));
  EXPECT_TRUE(State.FMinuteUnit.isEmpty());

  // The working chart has sets of its own: what a run writes there stays there.
  calc.GetParam().Rsi1 = 40;
  // The copy must be deep for this to pass: with shared sets, the 40 and chiMACD written here
  // would show up in Src.
  calc.SetChtIndexs(TChtItems{chiMACD});
  EXPECT_EQ(Src.GetParam().Rsi1, 14);
  EXPECT_EQ(Src.GetItemSets().ChtIndexs, TChtItems{chiRSI1});
}

TEST_F(CalcIndexStateTest, MinuteCallerGivesTheMinuteUnit) {
  TChartA chart;
  chart.Style = chtFun;
  chart.IniMode = 29;
  State.SetChart(&chart);
  State.SetSimItem(smRs1k);
  State.FirstActivate();
  EXPECT_EQ(State.FMinuteUnit, QStringLiteral("分"));
  EXPECT_EQ(State.CalcChart().Style, chtFun);
}

// In mode 0 the row's cells go to the caller's parameters: "Para1" of row 3 becomes Rsi1GJ and
// "Para2" becomes Rsi1. ComboVal starts at 120 so that its reset to 0 can be seen.
TEST_F(CalcIndexStateTest, ParameterRowIsWrittenIntoTheCaller) {
  Open(smRs1k, chiRSI1, 29);
  Src.GetParam().ComboVal = 120;
  Rows.SetCell("Para1", 3, 3);
  Rows.SetCell("Para2", 3, 26);
  const Currency total = State.SetKikanSim(3, false, Rows, View);

  EXPECT_EQ(Src.GetParam().Rsi1GJ, 3);
  EXPECT_EQ(Src.GetParam().Rsi1, 26);
  EXPECT_TRUE(State.FChtIndexs.Contains(chiSim));
  EXPECT_EQ(Src.GetParam().ComboVal, 0);
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces. A label that was never shown is inserted by operator[] as an empty string
  // and fails the comparison.
  EXPECT_EQ((View.Applied[{true, 1}]), QStringLiteral("[  3 ]"));
  EXPECT_EQ((View.Applied[{true, 2}]), QStringLiteral("[  26 ]"));
  EXPECT_EQ(View.Totals, ChartTotalsTexts(Src).And);
  // The returned total is also written back into the applied row, so the table and the caller
  // agree.
  EXPECT_EQ(Rows.Cell("nNow", 3).value<Currency>(), total);
  // The user-setting number of the indicator mode.
  EXPECT_EQ(Rows.Cell("No", 3).toInt(), 29 - 7);
}

TEST_F(CalcIndexStateTest, OnlyFirstShowsTheLabelsOfRowOneAlone) {
  Open(smRs1k, chiRSI1, 29);
  Rows.SetCell("Para2", 2, 20);
  State.SetKikanSim(2, true, Rows, View);
  // This check has to come before any lookup with operator[], which would itself add an entry and
  // make the map non-empty.
  EXPECT_TRUE(View.Applied.empty());
  Rows.SetCell("Para2", 1, 21);
  State.SetKikanSim(1, true, Rows, View);
  EXPECT_EQ((View.Applied[{true, 2}]), QStringLiteral("[  21 ]"));
}

TEST_F(CalcIndexStateTest, RankingRowReplacesTheCallersSignals) {
  // The daily default set. Its chiDeki joins the row's own indicator on the caller's chart below,
  // while the caller's chiRSI1 drops out.
  ChtItemSets[chtDay] = TChtItems{chiDeki};
  Open(smRs1k, chiRSI1, 8, 4);
  Rows.SetCell("iSim", 1, int(smMo1k));
  Rows.SetCell("iCht", 1, int(chiMoMaD));
  Rows.SetCell("GJ", 1, 2);
  State.SetKikanSim(1, false, Rows, View);

  // The row names only smMo1k; its counterpart smMo1u is added by the state.
  EXPECT_EQ(Src.GetItemSets().Simulations, (TSimItems{smMo1k, smMo1u}));
  EXPECT_EQ(Src.GetItemSets().ChtIndexs, (TChtItems{chiSim, chiMoMaD, chiDeki}));
  EXPECT_EQ(State.FSimItem, smMo1k);
  EXPECT_EQ(State.FChtItem, chiMoMaD);
  EXPECT_EQ(View.ChtSim, QStringLiteral("指標%1 / 印%2").arg(int(chiMoMaD)).arg(int(smMo1k)));

  // Taken back, the caller has its own sets and signal again.
  State.FLastRow = 1;
  // Row 0 means no row applied. FLastRow is set by hand first, so the request arrives with row 1
  // as the last one.
  State.SetKikanSim(0, false, Rows, View);
  EXPECT_EQ(Src.GetItemSets().Simulations, (TSimItems{smRs1k, smRs1u}));
  EXPECT_EQ(Src.GetItemSets().ChtIndexs, TChtItems{chiRSI1});
  EXPECT_EQ(State.FSimItem, smRs1k);
}

TEST_F(CalcIndexStateTest, RowZeroTakesBackAddedIndicatorsAndEveryValue) {
  Open(smRs1k, chiRSI1, 29, 2);
  Rows.SetCell("iSim", 1, int(smMa1k));
  Rows.SetCell("iCht", 1, int(chiMACD));
  Rows.SetCell("GJ", 1, 1);
  State.SetKikanSim(1, false, Rows, View);
  EXPECT_TRUE(Src.GetItemSets().Simulations.Contains(smMa1k));
  EXPECT_TRUE(Src.GetItemSets().ChtIndexs.Contains(chiMACD));
  // Mode 2 adds the row's signal to those of the caller, unlike mode 4, where the row replaces
  // them.
  EXPECT_TRUE(Src.GetItemSets().Simulations.Contains(smRs1k));

  // Values changed since the first activation come back as well.
  Src.GetParam().Rsi1 = 40;
  Src.GetParam().Rsi1GJ = 4;
  Src.GetSimThs().SimRs1k = 10;
  State.FLastRow = 1;
  const Currency total = State.SetKikanSim(0, false, Rows, View);

  EXPECT_EQ(Src.GetItemSets().Simulations, (TSimItems{smRs1k, smRs1u}));
  EXPECT_EQ(Src.GetItemSets().ChtIndexs, TChtItems{chiRSI1});
  // Rsi1 returns from 40 to 14, Rsi1GJ from 4 to 0 and SimRs1k from 10 to 30, the values Open had
  // set before the first activation.
  EXPECT_EQ(Src.GetParam().Rsi1, 14);
  EXPECT_EQ(Src.GetParam().Rsi1GJ, 0);
  EXPECT_EQ(Src.GetSimThs().SimRs1k, 30);
  EXPECT_EQ(View.Totals, QStringLiteral("cleared"));
  // Even without a row the call returns a total, the buy and sell profit of the restored chart.
  EXPECT_EQ(total, Src.GetBuyProfit() + Src.GetSellProfit());
}

TEST_F(CalcIndexStateTest, FailureIsLoggedWithTheRowAndSwallowed) {
  Open(smRs1k, chiRSI1, 29);
  TBrokenRows broken;
  // The exception from the first cell read must not leave SetKikanSim; the caller gets a zero
  // Currency, and the log carries both the row number and the exception's text.
  EXPECT_EQ(State.SetKikanSim(7, false, broken, View), Currency());
  EXPECT_FALSE(LogLinesWith(QStringLiteral("TCalcIndexF.SetKikanSim(ARow: 7")).isEmpty());
  EXPECT_FALSE(LogLinesWith(QStringLiteral("壊れた行")).isEmpty());
}

TEST_F(CalcIndexStateTest, PreparedWorkingChartHoldsTheSignalAndTheRequiredItems) {
  ChtItemSets[chtDay] = TChtItems{chiDeki};
  Open(smRs1k, chiRSI1, 8);
  // Fitting is switched on in the caller so that the working chart's false is a real difference
  // and not just two equal defaults.
  Src.SetFitting(true);
  State.PrepareCalcChart();
  TChartA& calc = State.CalcChart();
  EXPECT_EQ(calc.GetItemSets().ChtIndexs, (TChtItems{chiDeki, chiRSI1}));
  EXPECT_EQ(calc.GetItemSets().Simulations, (TSimItems{smRs1k, smRs1u}));
  EXPECT_FALSE(calc.GetFitting());
  // The caller keeps its sets.
  EXPECT_EQ(Src.GetItemSets().ChtIndexs, TChtItems{chiRSI1});
  EXPECT_TRUE(Src.GetFitting());

  // Other modes run on the caller's current sets.
  State.Settings.CalcIdx = 2;
  // The reference calc is still used after this second call, so the test relies on the working
  // chart being refilled in place, not replaced. chiDeki is gone again because mode 2 does not
  // merge the default set.
  State.PrepareCalcChart();
  EXPECT_EQ(calc.GetItemSets().ChtIndexs, TChtItems{chiRSI1});
}

TEST(CalcIndexTotals, TextsOfTheHeader) {
  const TChartTotalsTexts t = ClearedTotalsTexts();
  EXPECT_EQ(t.AndK, QStringLiteral("[ -- ] 件"));
  EXPECT_EQ(t.Sim, QStringLiteral("[ --.-- ] ％"));
  TChartA chart(true);
  chart.SimTotals.BuySigTotal = 4;
  chart.SimTotals.SellSigTotal = 12;
  const TChartTotalsTexts n = ChartTotalsTexts(chart);
  EXPECT_EQ(n.AndK, QStringLiteral("[  4 ] 件"));
  // The overall count is the sum of both sides, 4 + 12 = 16. Counts are padded to two characters,
  // hence the additional space before the 4 above.
  EXPECT_EQ(n.And, QStringLiteral("[ 16 ] 件"));
  EXPECT_EQ(n.SimK, QStringLiteral("[   0.00 ] ％"));
}

}  // namespace
