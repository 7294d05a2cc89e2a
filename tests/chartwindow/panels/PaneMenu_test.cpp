// The pane title menu: its table, the choices on a chart, the free-minute
// input, and the walk from a title click on the chart window.

#include "chartwindow/panels/PaneMenu.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMenu>

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "widgetbase/Windows.h"

namespace {

// Holds the settings guard for the cases that need no window. Saved is a member, so it is built
// before the constructor body runs InitParamSetDefaults and puts the settings back after each
// case, whatever the case changed.
class PaneMenuRules : public ::testing::Test {
 protected:
  TSettingsGuard Saved;
  PaneMenuRules() { InitParamSetDefaults(); }
};

TEST_F(PaneMenuRules, TheSubmenuListsTheLengthsThenTheFreeLengthAndItsInput) {
  // The 25 is the free length and shows up only in the caption of entry 18. Entries 0 to 17 are
  // the fixed lengths, and a checked tag is 50 plus the entry's index: index 10 gives 60. The free
  // length keeps -1 both as tag and as id.
  const std::vector<TPaneMenuItem> items = PaneMenuMinuteItems(25);
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(items[0].Caption, QStringLiteral("１分"));
  EXPECT_EQ(items[0].Tag, 50);
  EXPECT_EQ(items[10].Caption, QStringLiteral("15分"));
  EXPECT_EQ(items[10].Tag, 60);
  EXPECT_EQ(items[17].Caption, QStringLiteral("半日"));
  EXPECT_EQ(items[18].Caption, QStringLiteral("任意 25 分 (&Y)"));
  EXPECT_EQ(items[18].Tag, -1);
  EXPECT_EQ(items[19].Caption, QStringLiteral(" 〃　設定 (&Z)"));
  EXPECT_EQ(items[19].Tag, 99);
  EXPECT_EQ(PaneMenuCheckedTag(10), 60);
  EXPECT_EQ(PaneMenuCheckedTag(-1), -1);
}

TEST_F(PaneMenuRules, EachChoiceSetsTheBarKindAndLength) {
  struct TCase {
    const char* Name;
    int Tag;
    bool Reload;
    TChartStyle Style;
    int FunId;
  };
  const TCase cases[] = {
      {"15 minutes", 60, true, chtFun, 10},      {"half-day bars", 67, true, chtFun, 17},
      {"the free length", -1, true, chtFun, -1}, {"daily", 2, true, chtDay, 4},
      {"monthly", 4, true, chtMon, 4},           {"the input only", 99, false, chtWeek, 4},
  };
  for (const TCase& c : cases) {
    TChartA chart(true);
    // Each case starts from weekly bars with id 4. No reloading case expects chtWeek, so an
    // ignored choice shows. The daily and monthly cases still expect 4, which proves that they
    // leave the minute id alone, and tag 99 must change neither value.
    chart.SetStyle(chtWeek);
    chart.SetFunId(4);
    EXPECT_EQ(ApplyPaneMenuChoice(chart, c.Tag), c.Reload) << c.Name;
    EXPECT_EQ(chart.Style, c.Style) << c.Name;
    EXPECT_EQ(chart.GetFunId(), c.FunId) << c.Name;
  }
}

TEST_F(PaneMenuRules, AFreeLengthOfTheTablePicksItsEntry) {
  struct TCase {
    const char* Name;
    int Minutes, FunId, FunVal;
  };
  // A length found in the table selects its index and leaves FunVal at the 13 set below; 120
  // minutes gives id 15. A length outside it, such as 25, gives id -1 and goes into FunVal itself.
  const TCase cases[] = {{"5 is five minutes", 5, 4, 13},
                         {"7 is seven minutes", 7, 6, 13},
                         {"25 is free", 25, -1, 25},
                         {"120 is two hours", 120, 15, 13}};
  for (const TCase& c : cases) {
    TChartA chart(true);
    chart.SetStyle(chtFun);
    chart.SetFunId(10);
    chart.GetParam().FunVal = 13;
    ApplyFreeMinutes(chart, c.Minutes);
    EXPECT_EQ(chart.GetFunId(), c.FunId) << c.Name;
    EXPECT_EQ(chart.GetFunVal(), c.FunVal) << c.Name;
  }
}

// ---- on the chart window

class TPagesRec : public TMainWindowLink {
 public:
  int Colors = 0;
  void SetStyleColors() override { ++Colors; }
};

// Window is declared last, so it is destroyed first, while the data modules, Pages and the program
// folder still exist. The link to Pages is cleared in the destructor body, before the members go.
class PaneMenuWindow : public ::testing::Test {
 protected:
  TSettingsGuard Saved;
  PaneMenuWindow() {
    libDm.DataModuleCreate();
    LoadAll();
    Layouts = DefLayouts;
    SetMainWindowLink(&Pages);
    Window.resize(1000, 662);
    Window.show();
  }
  ~PaneMenuWindow() override { SetMainWindowLink(nullptr); }
  TScopedProgramFolder Home;
  TKvChartDmF KvChartDm;
  TLibDmF libDm;
  TPagesRec Pages;
  TKBChartF Window;
};

TEST_F(PaneMenuWindow, ATitleClickActivatesThePaneAndAMinuteLengthReloadsIt) {
  Window.SetLayout(1);  // a daily and a minute pane, the minute one active
  int other = -1;
  // Finds a visible pane that is not the active one, because only then does the title click have
  // to change the active chart. Without such a pane the index stays -1 and the assertion below
  // ends the case.
  for (int i = 0; i < ChartPaneCount; ++i)
    if (!Window.GetPane(i)->isHidden() && &Window.GetPane(i)->ChartA() != Window.ActiveChart()) other = i;
  ASSERT_GE(other, 0);
  TChartA& c = Window.GetPane(other)->ChartA();
  Window.PaneMenu->ShowMenus = false;
  Window.PaneMenu->ChartTitlClick(c, 10, 10);
  EXPECT_EQ(Window.ActiveChart(), &c);
  EXPECT_EQ(Pages.Colors, 1);
  // The prepared menu checks the pane's bar kind.
  for (QAction* a : Window.PaneMenu->popStyle->actions())
    if (a->isCheckable()) EXPECT_EQ(a->isChecked(), a->data().toInt() == int(c.Style)) << a->text().toStdString();
  ASSERT_EQ(Window.PaneMenu->SubMenu->actions().size(), 20);

  Window.PaneMenu->popStyleItemClick(60);
  EXPECT_EQ(c.Style, chtFun);
  EXPECT_EQ(c.GetFunId(), 10);
  // The choice must reach the layout record as well as the chart. The slot is looked up through
  // PaneNo, not through the pane index itself.
  EXPECT_EQ(LayoutSlotStyle(Layouts[size_t(ChartLayout)], Window.PaneNo(other)), int(chtFun));

  // The input item only opens the input, with the pane's free length.
  c.GetParam().FunVal = 40;
  // This copy shows that opening the input writes nothing to the layout: the chart keeps id 10
  // although its free length is already 40.
  const TLayoutRec before = Layouts[size_t(ChartLayout)];
  Window.PaneMenu->popStyleItemClick(99);
  EXPECT_FALSE(Window.PaneMenu->pnlKBInputInt->isHidden());
  EXPECT_EQ(Window.PaneMenu->KBIntE->Value().toInt(), 40);
  EXPECT_EQ(c.GetFunId(), 10);
  EXPECT_EQ(Layouts[size_t(ChartLayout)], before);
  Window.PaneMenu->KBIntE->SetValue(25);
  // Confirming 25, which is not in the table, closes the input and turns the chart to the free
  // length.
  Window.PaneMenu->KBIntEValidate();
  EXPECT_TRUE(Window.PaneMenu->pnlKBInputInt->isHidden());
  EXPECT_EQ(c.GetFunId(), -1);
  EXPECT_EQ(c.GetFunVal(), 25);
}

}  // namespace
