/*
 * Drives the check rows of the indicator tree as a plain value, without a view, and checks how
 * they turn into item and signal sets and back. The tests set a row's flags directly or through
 * CheckRow, ToggleCell, SetRowFlag and FromItemSets, then read the rows again or the sets that
 * ToItemSets fills. Those sets also carry state in: what was shown before can decide which items
 * survive. Rows are looked up by item where the item's own box is meant and by fixed number where
 * a signal row is.
 */
#include "indicatorwindow/IndexTreeRows.h"

#include <gtest/gtest.h>

#include "MessageRecorder.h"

namespace {

// An item can stand on several rows, as chiIchi does on 12 and 14 below; this gives the first of
// them.
int RowOf(TChtItem item) { return FirstRowOfItem(item); }

// The shown set written back from Rows, starting from Before.
TChtItems WriteBack(const TIndexTreeRows& rows, TChtItems before, TChartStyle style = chtDay, bool sim = false) {
  // ToItemSets compares the rows with the set it finds here before replacing it, so the earlier
  // items must be loaded first. With an empty set, a bar kind checked long ago would count as
  // newly added.
  TItemSetRec sets;
  sets.ChtIndexs = before;
  bool drawAll = false;
  rows.ToItemSets(sets, style, sim, drawAll);
  return sets.ChtIndexs;
}

}  // namespace

TEST(IndexTreeRowsTest, CheckingOneOfAnExclusivePairUnchecksTheOther) {
  struct TCase {
    const char* Name;
    TChtItem Checked, Partner;
  } cases[] = {
      {"the RSI two-line cross unchecks the RSI", chiRSI2, chiRSI1},
      {"the RSI unchecks its two-line cross", chiRSI1, chiRSI2},
      {"the sell band unchecks the buy band", chiHLu, chiHLk},
      {"the Shinohara cross unchecks the ratio", chiShin2, chiShino},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TIndexTreeRows rows;
    // Set directly, past CheckRow, so that the call under test is the one that meets the partner.
    rows[RowOf(c.Partner)].Shown = true;
    const TCheckOutcome out = rows.CheckRow(RowOf(c.Checked), true, chtDay);
    EXPECT_TRUE(rows[RowOf(c.Checked)].Shown);
    EXPECT_FALSE(rows[RowOf(c.Partner)].Shown);
    // The partner's flag is already off in rows; Uncheck repeats its row number so that a caller
    // can bring its own boxes into line.
    EXPECT_EQ(out.Uncheck, std::vector<int>{RowOf(c.Partner)});
    EXPECT_FALSE(out.Beep);
  }
  // Unchecking leaves the partner alone.
  TIndexTreeRows rows;
  // Both halves of a pair on at once is a state CheckRow would not leave; set by hand, it shows
  // that unchecking touches one row.
  rows[RowOf(chiRSI1)].Shown = true;
  rows[RowOf(chiRSI2)].Shown = true;
  EXPECT_TRUE(rows.CheckRow(RowOf(chiRSI2), false, chtDay).Uncheck.empty());
  EXPECT_TRUE(rows[RowOf(chiRSI1)].Shown);
}

TEST(IndexTreeRowsTest, UncheckingAnItemWithoutARowIsReported) {
  TMessageRecorder rec;
  TIndexTreeRows rows;
  // Neither item has a row, so the result is -1 and a message naming the item. The recorder has to
  // exist before these calls, because its constructor is what registers it as the receiver.
  EXPECT_EQ(rows.UncheckItem(chiNB), -1);
  EXPECT_EQ(rows.UncheckItem(chiCandle), -1);
  EXPECT_EQ(rec.Messages, QStringList({"SetChecked(chiNB, )Error", "SetChecked(chiCandle, )Error"}));
  rows[RowOf(chiRSI1)].Shown = true;
  EXPECT_EQ(rows.UncheckItem(chiRSI1), RowOf(chiRSI1));
  EXPECT_FALSE(rows[RowOf(chiRSI1)].Shown);
}

TEST(IndexTreeRowsTest, GenerationBarsAreRefusedWithABeepOffDailyBars) {
  for (TChartStyle style : {chtFun, chtWeek, chtMon}) {
    TIndexTreeRows rows;
    const int row = RowOf(chiSedai);
    const TCheckOutcome out = rows.CheckRow(row, true, style);
    EXPECT_TRUE(out.Beep);
    EXPECT_FALSE(rows[row].Shown);
    // The refused row names itself in Uncheck, which lets a caller take back a tick that the click
    // has already drawn.
    EXPECT_EQ(out.Uncheck, std::vector<int>{row});
  }
  TIndexTreeRows rows;
  EXPECT_FALSE(rows.CheckRow(RowOf(chiSedai), true, chtDay).Beep);
  EXPECT_TRUE(rows[RowOf(chiSedai)].Shown);
  // Showing chiPvDn succeeds like any other row but also asks the caller to reset the pivot base.
  EXPECT_TRUE(rows.CheckRow(RowOf(chiPvDn), true, chtDay).ResetPivotBase);
}

TEST(IndexTreeRowsTest, ANewlyAddedMainBarKindWinsAndNoneMeansCandles) {
  TIndexTreeRows rows;
  rows[RowOf(chiLine)].Shown = true;
  rows[RowOf(chiBar)].Shown = true;
  // The line chart was shown before; the bar chart is new and stays alone.
  TChtItems shown = WriteBack(rows, TChtItems{chiLine});
  // Both kinds are checked, but chiLine was in the earlier set, which leaves chiBar as the new
  // one; it stays and chiLine is dropped.
  EXPECT_TRUE(shown.Contains(chiBar));
  for (TChtItem other : {chiCandle, chiLine, chiArms, chiCanAv}) EXPECT_FALSE(shown.Contains(other));
  // Unchecking it leaves no main bar kind: the chart draws candles.
  rows[RowOf(chiLine)].Shown = false;
  rows[RowOf(chiBar)].Shown = false;
  // The earlier set is now the {chiBar} written above. Candles are the absence of a kind, so
  // chiCandle is not put into the set either.
  shown = WriteBack(rows, shown);
  for (TChtItem kind : {chiCandle, chiBar, chiLine, chiArms, chiCanAv}) EXPECT_FALSE(shown.Contains(kind));
  // Nothing new: every checked kind stays as it was.
  rows[RowOf(chiArms)].Shown = true;
  rows[RowOf(chiCanAv)].Shown = true;
  // Both kinds were there before, so none is new and the rule that keeps a single kind does not
  // step in.
  shown = WriteBack(rows, TChtItems{chiArms, chiCanAv});
  EXPECT_TRUE(shown.Contains(chiArms));
  EXPECT_TRUE(shown.Contains(chiCanAv));
}

TEST(IndexTreeRowsTest, MoonItemsAndSignalsStayOnDailyBarsOnly) {
  TIndexTreeRows rows;
  const int moon = RowOf(chiMoon);
  // Item, buy signal and sell signal are all switched on, so each of the three can be seen to go
  // on weekly bars.
  rows[moon].Shown = rows[moon].BuyOn = rows[moon].SellOn = true;
  rows[RowOf(chiSQbi)].Shown = true;
  for (TChartStyle style : {chtDay, chtWeek}) {
    // Fresh sets for each style; otherwise the daily result would be the earlier state of the
    // weekly one.
    TItemSetRec sets;
    bool drawAll = false;
    rows.ToItemSets(sets, style, true, drawAll);
    const bool daily = style == chtDay;
    EXPECT_EQ(sets.ChtIndexs.Contains(chiMoon), daily);
    EXPECT_EQ(sets.ChtIndexs.Contains(chiSQbi), daily);
    EXPECT_EQ(sets.Simulations.Contains(smMn1k), daily);
    EXPECT_EQ(sets.Simulations.Contains(smMn1u), daily);
    EXPECT_TRUE(sets.ChtIndexs.Contains(chiSim)) << "chiSim follows the simulation box";
  }
}

TEST(IndexTreeRowsTest, TheConversionLineBuyCellTogglesOnlyItsSignal) {
  TIndexTreeRows rows;
  TItemSetRec sets;
  sets.ChtIndexs = TChtItems{chiIchi};
  rows.FromItemSets(sets, false);
  EXPECT_TRUE(rows[12].Shown);
  // Row 14 belongs to the same item but holds a signal alone, so loading chiIchi marks row 12 and
  // not this one.
  EXPECT_FALSE(rows[14].Shown) << "a row without a box never carries its item";
  // Cell 1 is the buy cell and cell 3, used further down, the mark cell. Row 14's buy signal is
  // smIc1k; its sell partner smIc1u must stay out.
  rows.ToggleCell(14, 1);
  bool drawAll = false;
  rows.ToItemSets(sets, chtDay, false, drawAll);
  EXPECT_TRUE(sets.Simulations.Contains(smIc1k));
  EXPECT_FALSE(sets.Simulations.Contains(smIc1u));
  EXPECT_TRUE(sets.ChtIndexs.Contains(chiIchi));
  // The box of the Ichimoku A decides the item, whatever its signal rows do.
  rows[12].Shown = false;
  // The same sets are written again: chiIchi leaves with its box while smIc1k stays, because row
  // 14 still has BuyOn.
  rows.ToItemSets(sets, chtDay, false, drawAll);
  EXPECT_FALSE(sets.ChtIndexs.Contains(chiIchi));
  EXPECT_TRUE(sets.Simulations.Contains(smIc1k));
  // The mark cell is refused where the row has none.
  rows.ToggleCell(78, 3);
  EXPECT_FALSE(rows[78].MarkOn);
  rows.ToggleCell(0, 3);
  EXPECT_TRUE(rows[0].MarkOn);
}

TEST(IndexTreeRowsTest, SetsRoundTripThroughTheRows) {
  TItemSetRec sets;
  sets.ChtIndexs = TChtItems{chiAv1, chiRSI1, chiIchi, chiDraw};
  sets.Simulations = TSimItems{smRs1k, smRs1u, smAvAk, ysAvAu};
  sets.SimMarks = TSimItems{smRs1k};
  TIndexTreeRows rows;
  // The second argument switches the drawing row on and comes back below as drawAll.
  rows.FromItemSets(sets, true);
  EXPECT_TRUE(rows[RowOf(chiDraw)].Shown) << "the drawing row follows DspTrAll";
  // The two average signals sit on neighbouring rows: smAvAk is the buy side of row 44, ysAvAu the
  // sell side of row 45.
  EXPECT_TRUE(rows[44].BuyOn);
  EXPECT_TRUE(rows[45].SellOn);
  TItemSetRec back;
  // Simulations and SimMarks start empty here, so whatever they hold after the call came from the
  // rows.
  back.ChtIndexs = sets.ChtIndexs;
  bool drawAll = false;
  rows.ToItemSets(back, chtDay, false, drawAll);
  EXPECT_TRUE(drawAll);
  EXPECT_EQ(back.ChtIndexs, sets.ChtIndexs);
  EXPECT_EQ(back.Simulations, sets.Simulations);
  EXPECT_EQ(back.SimMarks, sets.SimMarks);
}

TEST(IndexTreeRowsTest, SetRowFlagWritesTheFirstMatchingRowByKind) {
  TIndexTreeRows rows;
  // The name matches whatever its letter case. Rows 12 and 14 both carry the item, and the search
  // stops at the first.
  EXPECT_TRUE(rows.SetRowFlag("ChtIndex", "CHIICHI", 0, 0, false, true));
  EXPECT_TRUE(rows[12].Shown);
  EXPECT_FALSE(rows[14].Shown);
  // The last two arguments are sell, then buy: true, false gives SellOn without BuyOn. For shown
  // items and marks the last one is the flag.
  EXPECT_TRUE(rows.SetRowFlag("Simulation", "smRs1", 0, 0, true, false));
  EXPECT_FALSE(rows[158].BuyOn);
  EXPECT_TRUE(rows[158].SellOn);
  EXPECT_TRUE(rows.SetRowFlag("Marks", "smRs1", 0, 0, false, true));
  EXPECT_TRUE(rows[158].MarkOn);
  // The counts keep the same order, sell before buy: 4, 7 ends as SellCnt 4 and BuyCnt 7.
  EXPECT_TRUE(rows.SetRowFlag("nSim", "smRs1", 4, 7, false, false));
  EXPECT_EQ(rows[158].BuyCnt, 7);
  EXPECT_EQ(rows[158].SellCnt, 4);
  // An unknown name under a known kind and a known name under an unknown kind both return false.
  EXPECT_FALSE(rows.SetRowFlag("nSim", "smNothing", 1, 1, false, false));
  EXPECT_FALSE(rows.SetRowFlag("Other", "smRs1", 1, 1, false, false));
  rows.Clear();
  EXPECT_FALSE(rows[158].MarkOn);
  EXPECT_EQ(rows[158].BuyCnt, 0);
}

TEST(IndexTreeRowsTest, OnlyTheConversionAndAdjustedChartsReadThePricesAgain) {
  struct TCase {
    const char* Name;
    TChtItems Loaded, Now;
    bool Reload;
  } cases[] = {
      {"an indicator added", TChtItems{chiCandle}, TChtItems{chiCandle, chiRSI1}, false},
      {"dollar-yen switched on", TChtItems{}, TChtItems{chiCnv}, true},
      {"adjusted close switched off", TChtItems{chiAdjCh}, TChtItems{}, true},
      {"both kept", TChtItems{chiCnv, chiAdjCh}, TChtItems{chiCnv, chiAdjCh, chiAv1}, false},
  };
  // What counts is a change of chiCnv or chiAdjCh between the two sets, in either direction. In
  // the last case both are on each side and the added chiAv1 does not matter, so the result is
  // false.
  for (const TCase& c : cases) EXPECT_EQ(NeedsPriceReload(c.Loaded, c.Now), c.Reload) << c.Name;
}

TEST(IndexTreeRowsTest, MarkItemsTextJoinsTheSimulatedBuySignals) {
  const TSimItems simulated{smRs1k, smAv1u, smMa1k, smMa1u};
  auto name = [](TSimItem s) { return SimItemToStr(s); };
  // Buy signals are listed, so smAv1u and smMa1u drop out. The current signal smMa1u is a sell,
  // yet it puts the brackets round its buy partner smMa1k.
  EXPECT_EQ(MarkItemsText(simulated, smMa1u, name), QStringLiteral("<smMa1k> / smRs1k"));
  // With smNone as the current signal the list is the same, without brackets.
  EXPECT_EQ(MarkItemsText(simulated, smNone, name), QStringLiteral("smMa1k / smRs1k"));
  EXPECT_EQ(MarkItemsText(TSimItems{}, smRs1k, name), QString());
}
