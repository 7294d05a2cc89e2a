// The initialise commands of the indicator panel as one table of what each
// resets in the settings store and in the bound chart, without a window.

#include "indicatorwindow/ModeReset.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "chart/ChartA.h"
#include "common/SettingsGuard.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/settings/Settings.h"

namespace {

// The tests write straight into the global tables ChtSlots, ChartParams and ChtSimThs, so each one
// holds a settings guard for its whole length.
class ModeResetTest : public ::testing::Test {
 protected:
  TSettingsGuard Saved;
};

// A mode's store entries changed away from every default.
void Spoil(TChartStyle style, int mode) {
  // chiRSI1 is allowed on each bar style, chiMoon on daily bars alone, so a weekly reset has
  // something to drop.
  ChtSlots[style][size_t(mode)].ChtIndexs = TChtItems{chiRSI1, chiMoon};
  ChtSlots[style][size_t(mode)].Simulations = TSimItems{smRs1k, smRs1u};
  ChartParams[style][size_t(mode)].Ave1 = 999;
  ChtSimThs[style][size_t(mode)].SimBo1k = Currency(77);
}

// The built-in parameters to compare with, independent of what Spoil wrote.
TChartParam DefParam(TChartStyle style, int mode) {
  TChartParam p;
  GetDefChartParam(style, mode, p);
  return p;
}

// The same for the signal thresholds.
TSimThRec DefThs(TChartStyle style, int mode) {
  TSimThRec r;
  GetDefSimParams(style, mode, r);
  return r;
}

}  // namespace

TEST_F(ModeResetTest, CommandsByTheirMenuNames) {
  const struct {
    const char* Name;
    bool Known;
    TResetCmd Cmd;
  } cases[] = {
      {"btnDef", true, TResetCmd::AllInit},     {"btnDef2", true, TResetCmd::AllInit},
      {"mnuZenInit", true, TResetCmd::ZenInit}, {"mnuChtClear", true, TResetCmd::ChtClear},
      {"mnuReLoad", true, TResetCmd::ReLoad},   {"mnuIniCopy", false, TResetCmd::AllInit},
  };
  for (const auto& c : cases) {
    // An unknown name leaves no meaningful command, so cmd is compared for known names alone.
    TResetCmd cmd = TResetCmd::AllInit;
    EXPECT_EQ(ResetCmdOfName(QLatin1String(c.Name), cmd), c.Known) << c.Name;
    if (c.Known) EXPECT_EQ(cmd, c.Cmd) << c.Name;
  }
}

TEST_F(ModeResetTest, TheMatrixOfCommandsTargetsAndModes) {
  struct TCase {
    const char* Name;
    TResetCmd Cmd;
    TChartStyle Style;
    int Mode;
    bool ToolWindow;
    // Receives the chart after the command; the global tables are read directly.
    std::function<void(TChartA&)> Check;
  };
  const TCase cases[] = {
      {"whole mode 0 on the chart panel: the store's candidates stay, its parameters reset, the chart's sets "
       "emptied, comparison codes back to the index alone",
       TResetCmd::AllInit, chtDay, 0, false,
       [](TChartA& c) {
         EXPECT_TRUE(ChtSlots[chtDay][0].ChtIndexs.Contains(chiRSI1));
         EXPECT_TRUE(ChtSlots[chtDay][0].Simulations.Contains(smRs1k));
         EXPECT_EQ(ChartParams[chtDay][0].Ave1, DefParam(chtDay, 0).Ave1);
         // The chart keeps its own set for mode 0 beside the one in the store, and the two are
         // treated differently: the chart's is emptied while the store's stays.
         EXPECT_TRUE(c.ItemSets[0].Simulations.IsEmpty());
         EXPECT_FALSE(c.ItemSets[0].ChtIndexs.Contains(chiRSI1));
         QString code;
         // Slot 2 was given a code before the command. Afterwards slot 1 holds the index and slots
         // 2 to 5 are empty, with CalcUKCnt down from 5 to 1.
         c.GetExCd(1, code);
         EXPECT_EQ(code, QStringLiteral("998407"));
         for (int i = 2; i <= 5; ++i) {
           c.GetExCd(i, code);
           EXPECT_TRUE(code.isEmpty()) << i;
         }
         EXPECT_EQ(CalcUKCnt, 1);
       }},
      {"whole mode 0 in the tool window on weekly bars: the candidates without the daily-only items",
       TResetCmd::AllInit, chtWeek, 0, true,
       [](TChartA& c) {
         TItemSetRec want;
         // The expected set starts as the plain defaults and loses the daily-only items below;
         // what is left must equal the stored signals exactly.
         GetDefChtItems(chtWeek, 0, false, want);
         const TItemSetRec& got = ChtSlots[chtWeek][0];
         for (TChtItem i : {chiMoon, chiSQbi}) EXPECT_FALSE(got.ChtIndexs.Contains(i));
         for (TSimItem s : {smMn1k, smMn1u}) EXPECT_FALSE(got.Simulations.Contains(s));
         want.ChtIndexs -= TChtItems{chiMoon, chiSQbi};
         want.Simulations -= TSimItems{smMn1k, smMn1u};
         EXPECT_TRUE(got.Simulations == want.Simulations);
         EXPECT_TRUE(ChtSimThs[chtWeek][0] == DefThs(chtWeek, 0));
         // The tool window touches no chart.
         EXPECT_TRUE(c.ItemSets[0].Simulations.Contains(smRs1k));
       }},
      {"a per-code mode's shown items cleared: only the chart's set", TResetCmd::ChtClear, chtDay, 30, false,
       [](TChartA& c) {
         EXPECT_FALSE(c.ItemSets[30].ChtIndexs.Contains(chiRSI1));
         // ChtClear removes shown items and leaves the signals of the same set alone.
         EXPECT_TRUE(c.ItemSets[30].Simulations.Contains(smRs1k));
         EXPECT_TRUE(ChtSlots[chtDay][30].ChtIndexs.Contains(chiRSI1));
         EXPECT_EQ(ChartParams[chtDay][30].Ave1, 999);
       }},
      {"thresholds of a table mode: the defaults without any mode's own values", TResetCmd::SimParams, chtDay, 8, false,
       [](TChartA&) {
         // Modes end at 33, so 39 belongs to none of them and asks for the general thresholds.
         // Comparing with mode 8's own defaults would test something else.
         EXPECT_TRUE(ChtSimThs[chtDay][8] == DefThs(chtDay, 39));
         EXPECT_EQ(ChartParams[chtDay][8].Ave1, 999);
         EXPECT_TRUE(ChtSlots[chtDay][8].ChtIndexs.Contains(chiRSI1));
       }},
      {"periods of a per-code mode: the chart's own parameters, the store's stay", TResetCmd::ChartParams, chtDay, 31,
       false,
       [](TChartA& c) {
         // Per-code modes are kept in the chart from mode 29 on, so the index is the mode less 29:
         // mode 31 is CodeParams[2], mode 30 is CodeParams[1].
         EXPECT_EQ(c.CodeParams[2].Ave1, DefParam(chtDay, 31).Ave1);
         EXPECT_EQ(ChartParams[chtDay][31].Ave1, 999);
       }},
      {"signals of the tool window's mode 1 cleared in the store", TResetCmd::SimClear, chtDay, 1, true,
       [](TChartA&) {
         // In the tool window the store's set is the one being edited, so the signals go there;
         // its shown items stay.
         EXPECT_TRUE(ChtSlots[chtDay][1].Simulations.IsEmpty());
         EXPECT_TRUE(ChtSlots[chtDay][1].ChtIndexs.Contains(chiRSI1));
       }},
      {"every mode on the chart panel: the store's candidates stay, the others and all parameters reset, the "
       "stock's file must be written",
       TResetCmd::ZenInit, chtDay, 8, false,
       [](TChartA& c) {
         EXPECT_TRUE(ChtSlots[chtDay][0].Simulations.Contains(smRs1k));
         // Mode 8 loses its signals while mode 0, which holds candidates, keeps them. The
         // parameters are reset in both, and in the chart's own copy for mode 30.
         EXPECT_FALSE(ChtSlots[chtDay][8].Simulations.Contains(smRs1k));
         for (int m : {0, 8, 30}) EXPECT_EQ(ChartParams[chtDay][size_t(m)].Ave1, DefParam(chtDay, m).Ave1) << m;
         EXPECT_EQ(c.CodeParams[1].Ave1, DefParam(chtDay, 30).Ave1);
         EXPECT_TRUE(c.CodeIniChanged);
       }},
      {"the chart options: tablet menu off, lines dragged", TResetCmd::ChartInit, chtDay, 8, false,
       [](TChartA&) {
         // Both options were set to the opposite beforehand, 3 and 0, so neither value can be left
         // over.
         EXPECT_EQ(TabletMenu, 0);
         EXPECT_EQ(TabletDrag, 1);
         EXPECT_EQ(ChartParams[chtDay][8].Ave1, 999);
       }},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    // A new chart for each case; the global tables are not new, so they are spoiled again below.
    TChartA chart;
    chart.Style = t.Style;
    chart.IniMode = t.Mode;
    // Modes 0 and 1 have rules of their own, 8 is an ordinary table mode, 30 and 31 are per-code
    // modes.
    for (int m : {0, 1, 8, 30, 31}) Spoil(t.Style, m);
    for (int m : {0, 1, 30}) {
      chart.ItemSets[size_t(m)].ChtIndexs = TChtItems{chiRSI1};
      chart.ItemSets[size_t(m)].Simulations = TSimItems{smRs1k};
    }
    // The chart's own parameters for modes 30 and 31.
    chart.CodeParams[1].Ave1 = chart.CodeParams[2].Ave1 = 999;
    chart.SetExCd(2, QStringLiteral("1332"));
    CalcUKCnt = 5;
    TabletMenu = 3;
    TabletDrag = 0;
    // What completing the slots adds is no reset.
    ApplyChtItemsToSlots(t.Style, false);
    TResetTarget target;
    target.Style = t.Style;
    target.Mode = t.Mode;
    target.ToolWindow = t.ToolWindow;
    // Passed for the tool window as well; its cases depend on ToolWindow alone keeping the command
    // off the chart.
    target.Chart = &chart;
    EXPECT_TRUE(RunModeReset(t.Cmd, target));
    t.Check(chart);
    // A chart without a code has no file to write its own sets to.
    chart.CodeIniChanged = false;
  }
}

TEST_F(ModeResetTest, ASecondCommandWhileOneRunsDoesNothing) {
  TChartA chart;
  TResetTarget target;
  target.Chart = &chart;
  target.Mode = 8;
  // Starts as true, so the false seen at the end must come from the refused inner call.
  bool inner = true;
  // The callback runs inside the command, after the parameters have been reset. The 999 written
  // there is still present at the end, so neither the refused call nor the rest of the outer one
  // touched it.
  EXPECT_TRUE(RunModeReset(TResetCmd::AllInit, target, [&] {
    EXPECT_TRUE(ModeResetRunning());
    ChartParams[chtDay][8].Ave1 = 999;
    inner = RunModeReset(TResetCmd::ChartParams, target);
  }));
  EXPECT_FALSE(inner);
  EXPECT_EQ(ChartParams[chtDay][8].Ave1, 999);
  EXPECT_FALSE(ModeResetRunning());
}

TEST_F(ModeResetTest, AFailedCommandLeavesTheNextOneFree) {
  TChartA chart;
  TResetTarget target;
  target.Chart = &chart;
  target.Mode = 8;
  // The exception passes through RunModeReset, which must still drop its running mark; otherwise
  // the next command would be refused like the inner one in the test above.
  EXPECT_THROW(RunModeReset(TResetCmd::AllInit, target, [] { throw std::runtime_error("redisplay failed"); }),
               std::runtime_error);
  EXPECT_FALSE(ModeResetRunning());
  ChartParams[chtDay][8].Ave1 = 999;
  EXPECT_TRUE(RunModeReset(TResetCmd::ChartParams, target));
  EXPECT_EQ(ChartParams[chtDay][8].Ave1, DefParam(chtDay, 8).Ave1);
}
