// The indicator panel's work on a whole mode, bound to a chart without
// bars: the initialise menu and its guard, the automatic search's kind, and
// the presets and tools of the parameter pages.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>
#include <stdexcept>

#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "common/SettingsGuard.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/services/ServiceLinks.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/ModeReset.h"
#include "indicatorwindow/PageTools.h"

namespace {

// Counts the searches the panel asks for. It is the registered receiver from construction to
// destruction and leaves none behind, so two of them must not overlap.
class TSearchRecorder : public TChartSignals {
 public:
  TSearchRecorder() { SetChartSignals(this); }
  ~TSearchRecorder() override { SetChartSignals(nullptr); }
  void SearchSimulation(TChartA&) override { ++Searches; }
  int Searches = 0;
};

// Stands in for the chart page and throws on redisplay, which makes a panel command fail after its
// reset work is done.
class TFailingPage : public TChartPageLink {
 public:
  TFailingPage() { SetChartPageLink(this); }
  ~TFailingPage() override { SetChartPageLink(nullptr); }
  void ReDsp(bool) override { throw std::runtime_error("page failed"); }
};

// Gives each test a daily chart in mode 8 and a panel that is not bound yet. Members go in reverse
// order: the panel before the chart it may point to, and the settings guard last.
class ModePanelTest : public ::testing::Test {
 protected:
  ModePanelTest() {
    InitSimNames();
    chart.Style = chtDay;
    chart.IniMode = 8;
  }
  // Style and mode are set before SetChart, so the panel meets them in place. To move to another
  // mode, the tests call Unbind first.
  void Bind(TChartStyle style, int mode) {
    chart.Style = style;
    chart.IniMode = mode;
    panel.SetChart(&chart);
  }
  // This body runs before the members are destroyed, so the flag is already off when the chart
  // goes.
  ~ModePanelTest() override { chart.CodeIniChanged = false; }
  TSettingsGuard Saved;
  TChartA chart;
  TChartIndexAF panel{false};
};

// The built-in parameters, fetched anew on each call and so not affected by what a test writes to
// ChartParams.
TChartParam DefParam(TChartStyle style, int mode) {
  TChartParam p;
  GetDefChartParam(style, mode, p);
  return p;
}

}  // namespace

TEST_F(ModePanelTest, TheMenuNamesTheModeAndTheToolWindowHidesTheReload) {
  Bind(chtDay, 8);
  EXPECT_EQ(panel.mnuAllInit->text(), QStringLiteral("＜%1＞全初期化(&A)").arg(SimNames[1][8]));
  EXPECT_TRUE(panel.popDef->findChild<QAction*>(QStringLiteral("mnuReLoad"))->isVisible());
  EXPECT_FALSE(panel.btnSim->isEnabled()) << "the indicator calculation serves modes 0 and 1";
  EXPECT_EQ(panel.btnSim->menu(), nullptr);
  panel.Unbind(&chart);
  // Mode 0 brings both the enabled button and the menu of search kinds; in mode 8 the button had
  // neither.
  Bind(chtDay, 0);
  EXPECT_TRUE(panel.btnSim->isEnabled());
  EXPECT_EQ(panel.btnSim->menu(), panel.popAutoMode) << "the search's kinds belong to mode 0";
  TChartIndexAF tool(true);
  EXPECT_FALSE(tool.popDef->findChild<QAction*>(QStringLiteral("mnuReLoad"))->isVisible());
  EXPECT_FALSE(tool.popDef->findChild<QAction*>(QStringLiteral("mnuSimClearSep"))->isVisible());
}

TEST_F(ModePanelTest, AFailedCommandLeavesLaterEditsWorking) {
  Bind(chtDay, 8);
  {
    TFailingPage page;
    // A value that is no default, so the check after the failure can tell that the reset took
    // place.
    ChartParams[chtDay][8].Ave1 = 999;
    // The exception must reach the caller. By then the parameters are reset, and the running mark
    // has to be cleared on the way out, or the panel would go on refusing edits.
    EXPECT_THROW(panel.PopMnuClick(panel.btnDef), std::runtime_error);
  }
  EXPECT_EQ(ChartParams[chtDay][8].Ave1, DefParam(chtDay, 8).Ave1);
  EXPECT_FALSE(ModeResetRunning());
  // Toggled from whatever the default is, so the box really changes and sends its signal.
  const bool fit = panel.CurParam().Fitting;
  panel.chkFit->setChecked(!fit);
  EXPECT_EQ(panel.CurParam().Fitting, !fit) << "the panel still takes edits";
}

TEST_F(ModePanelTest, TheSearchKindIsStoredAndTheSearchRunsOnlyOnAChart) {
  TSearchRecorder search;
  QAction* kind3 = panel.popAutoMode->findChild<QAction*>(QStringLiteral("AutoMode3"));
  ASSERT_NE(kind3, nullptr);
  ScrAutoMode = 1;
  // No chart is bound yet: the kind is stored, but there is nothing to search.
  panel.AutoModeClick(kind3);
  EXPECT_EQ(ScrAutoMode, 3);
  EXPECT_EQ(search.Searches, 0);
  Bind(chtDay, 0);
  panel.AutoModeClick(panel.popAutoMode->findChild<QAction*>(QStringLiteral("AutoMode2")));
  EXPECT_EQ(ScrAutoMode, 2);
  EXPECT_EQ(search.Searches, 1);
  // Opening the menu moves the tick to the entry that matches ScrAutoMode.
  panel.popAutoModePopup();
  EXPECT_TRUE(panel.popAutoMode->findChild<QAction*>(QStringLiteral("AutoMode2"))->isChecked());
}

TEST_F(ModePanelTest, SqueezeAndFullTimePresets) {
  struct TCase {
    const char* Name;
    TChartStyle Style;
    // The preset button under test as a member pointer; its bool argument is ClearOnly.
    void (TChartIndexAF::*Click)(bool);
    bool ClearOnly;
    const char* ModeName;  // null: the built-in name
    std::function<void(TChartIndexAF&)> Check;
  };
  const TCase cases[] = {
      {"squeeze", chtDay, &TChartIndexAF::btnSqueezeClick, false, SqueezeModeName,
       [](TChartIndexAF& p) {
         const TItemSetRec& s = p.CurItemSets();
         for (TChtItem i : {chiBoA, chiKelt, chiKltBo, chiSRoc1}) EXPECT_TRUE(s.ChtIndexs.Contains(i));
         EXPECT_TRUE(s.Simulations == (TSimItems{smSqz1k, smSqz1u}));
         // chiRSI1 was put into the store before the click, so its absence proves that the preset
         // started from an initialised mode.
         EXPECT_FALSE(s.ChtIndexs.Contains(chiRSI1)) << "the mode was initialised first";
         EXPECT_EQ(p.CurParam().BoriA1, 20);
         EXPECT_EQ(p.CurParam().BoriAD, 1);
         EXPECT_EQ(p.CurParam().SRoc2, 12);
         // The thresholds mirror the channel width: plus KltBo for buying, minus KltBo for
         // selling. They are compared with the parameter, not with a number, so the pair has to
         // stay in step.
         EXPECT_EQ(p.CurSimThs().SimBo1k, p.CurParam().KltBo);
         EXPECT_EQ(p.CurSimThs().SimBo1u, -p.CurParam().KltBo);
       }},
      {"squeeze cleared: initialised, its built-in name, nothing added", chtDay, &TChartIndexAF::btnSqueezeClick, true,
       nullptr,
       [](TChartIndexAF& p) {
         EXPECT_FALSE(p.CurItemSets().ChtIndexs.Contains(chiKelt));
         EXPECT_FALSE(p.CurItemSets().ChtIndexs.Contains(chiRSI1));
         EXPECT_EQ(p.CurParam().Ave1, DefParam(chtDay, 8).Ave1);
       }},
      {"full time on daily bars keeps the minute length", chtDay, &TChartIndexAF::btnFullTimeClick, false,
       FullTimeModeName,
       [](TChartIndexAF& p) {
         // On daily bars FunId keeps its default; the minute-bar case below expects FullTimeFunId
         // instead.
         EXPECT_EQ(p.CurParam().FunId, DefParam(chtDay, 8).FunId);
         EXPECT_TRUE(p.CurItemSets().Simulations.IsEmpty());
         EXPECT_TRUE(p.CurItemSets().ChtIndexs.Contains(chiMACD));
         EXPECT_EQ(p.CurParam().Ave3, 200);
         EXPECT_EQ(p.CurParam().Rsi2, 35);
       }},
      {"full time on minute bars", chtFun, &TChartIndexAF::btnFullTimeClick, false, FullTimeModeName,
       [](TChartIndexAF& p) { EXPECT_EQ(p.CurParam().FunId, FullTimeFunId); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts with the built-in names again, then gets a name of its own, an extra item,
    // a changed average and Fitting on, all of which the preset must remove.
    InitSimNames();
    SimNames[1][8] = QStringLiteral("自分の名");
    ChtSlots[c.Style][8].ChtIndexs = TChtItems{chiRSI1};
    ChartParams[c.Style][8].Ave1 = 999;
    ChartParams[c.Style][8].Fitting = true;
    Bind(c.Style, 8);
    (panel.*c.Click)(c.ClearOnly);
    EXPECT_FALSE(panel.CurParam().Fitting);
    // The user's name is lost either way: a preset writes its own, and clearing goes back to the
    // built-in one.
    EXPECT_EQ(SimNames[1][8], c.ModeName ? QString::fromUtf8(c.ModeName) : DefSimNames[8]);
    c.Check(panel);
    // Lets the next case bind the same panel with another style.
    panel.Unbind(&chart);
  }
}

TEST_F(ModePanelTest, BollingerPeriodsAndWildersDmi) {
  Bind(chtDay, 8);
  const struct {
    int Tag;
    std::array<int, 4> Want;
  } bo4[] = {{0, {10, 20, 40, 80}}, {1, {5, 10, 20, 40}}, {2, {20, 40, 80, 160}}};
  for (const auto& c : bo4) {
    // Each period is twice the one before; the tag picks the first. Tag 1 starts at 5 and gives 5,
    // 10, 20, 40.
    panel.btnBo4Click(c.Tag);
    const TChartParam& p = panel.CurParam();
    EXPECT_EQ((std::array<int, 4>{p.Bo4KiA, p.Bo4KiB, p.Bo4KiC, p.Bo4KiD}), c.Want) << c.Tag;
  }
  panel.CurParam().Dmi10 = panel.CurParam().Dmi11 = 9;
  panel.CurParam().DmiD1 = panel.CurParam().DmiD2 = 0;
  // The values were written past the page, so its controls are refreshed before the click.
  // Starting from 9 and 0 makes the change to 14 and 2 visible.
  panel.ShowParams();
  panel.btnWilderDMIClick();
  EXPECT_EQ(panel.CurParam().Dmi10, 14);
  EXPECT_EQ(panel.CurParam().Dmi11, 14);
  EXPECT_EQ(panel.CurParam().DmiD1, 2);  // "ＲＭＡ"
  EXPECT_EQ(panel.CurParam().DmiD2, 2);
}

TEST_F(ModePanelTest, AShownFigureBecomesADrawingOfItsKind) {
  const struct {
    const char* Name;
    int Tag;
    TChtItem Item;
    // Style is shared by the three Fibonacci figures, and SubKind, compared with Style_, tells
    // them apart.
    int Style, SubKind;
  } cases[] = {
      {"retracement", 55, chiFibo, 5, 4},
      {"channel", 56, chiFiboC, 5, 5},
      {"fan", 57, chiFiboF, 5, 6},
      {"Gann angles", 60, chiGann, 6, 0},
  };
  // Ten rising bars give the figures something to stand on: bar 2 has the low 92, bar 7 the high
  // 117.
  chart.Datas.resize(10);
  for (size_t i = 0; i < chart.Datas.size(); ++i) {
    chart.Datas[i].Dt = 46000 + int(i);
    chart.Datas[i].Hi = Currency(110 + int(i));
    chart.Datas[i].Lo = Currency(90 + int(i));
  }
  chart.TrendDatas.resize(1);
  // Both ends of the trend must lie within the ten bars, 0 to 9.
  chart.TrendDatas[0].SegStart = 2;
  chart.TrendDatas[0].SegEnd = 7;
  chart.TrendDatas[0].IsPeak = true;
  Bind(chtDay, 8);
  for (const auto& c : cases) {
    chart.TrLines.clear();
    // The figure has to be shown first, since the button turns a shown figure into a drawing; the
    // last part covers the other case.
    panel.CurItemSets().ChtIndexs.Include(c.Item);
    panel.btnAddLineClick(c.Tag);
    ASSERT_EQ(chart.TrLines.size(), 1u) << c.Name;
    EXPECT_EQ(chart.TrLines[0].Style, c.Style) << c.Name;
    EXPECT_EQ(chart.TrLines[0].Style_, c.SubKind) << c.Name;
    // The figure is handed over, not doubled: once the line is stored, its item leaves the shown
    // set.
    EXPECT_FALSE(panel.CurItemSets().ChtIndexs.Contains(c.Item)) << c.Name;
  }
  // A fan not shown: nothing stored, nothing taken away.
  chart.TrLines.clear();
  const TItemSetRec before = panel.CurItemSets();
  // The loop has already taken chiFiboF out, so tag 57 finds nothing to turn into a line.
  panel.btnAddLineClick(57);
  EXPECT_TRUE(chart.TrLines.empty());
  EXPECT_TRUE(panel.CurItemSets() == before);
}
