// The indicator button: the arrow's place and its bounded steps, the pin
// turned on once, the pane made active.

#include "chartwindow/panels/IndexArrow.h"

#include <gtest/gtest.h>

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

// A shown panel is reached exactly: 1000 - 300 - 600 = 100. The length never falls below 100 in
// these cases, even where 1000 - 298 - 700 leaves 2. For a hidden panel it is half the panel's
// width, 150 for 300. With width 0 the arrow gets length 100 and starts at 500, so that it ends at
// 600. Y is Top plus 4.
TEST(IndexArrowRules, TheArrowReachesThePanelOrHalfItsWidth) {
  struct TCase {
    const char* Name;
    int Right, Top, WindowW;
    bool Visible;
    int PanelW;
    TIndexArrowPlace Want;
  };
  const TCase cases[] = {
      {"to the shown panel", 600, 20, 1000, true, 300, {600, 24, 100}},
      {"shown panel right beside", 700, 20, 1000, true, 298, {700, 24, 100}},
      {"shown panel farther", 400, 20, 1000, true, 300, {400, 24, 300}},
      {"hidden panel", 600, 20, 1000, false, 300, {600, 24, 150}},
      {"hidden panel of no width", 600, 20, 1000, false, 0, {500, 24, 100}},
  };
  for (const TCase& c : cases) {
    const TIndexArrowPlace a = IndexArrowPlace(c.Right, c.Top, c.WindowW, c.Visible, c.PanelW);
    EXPECT_EQ(a.X, c.Want.X) << c.Name;
    EXPECT_EQ(a.Y, c.Want.Y) << c.Name;
    EXPECT_EQ(a.Length, c.Want.Length) << c.Name;
  }
}

// RunIndexArrow takes the button test, the drawing step and the wait, and returns the number of
// steps. Passing them in lets this run without a mouse or real delays: a button held forever ends
// after 101 steps of 200 ms, 20200 ms in all.
TEST(IndexArrowRules, AHeldButtonStepsAtMost101Times) {
  int shown = 0, waited = 0;
  EXPECT_EQ(RunIndexArrow([] { return true; }, [&] { ++shown; }, [&](int ms) { waited += ms; }), 101);
  EXPECT_EQ(shown, 101);
  EXPECT_EQ(waited, 101 * 200);
  int left = 3;
  // The lambda answers true for 3, 2 and 1 and false at 0, so the release is noticed before a
  // fourth step.
  EXPECT_EQ(RunIndexArrow([&] { return left-- > 0; }, [] {}, [](int) {}), 3);
  EXPECT_EQ(RunIndexArrow([] { return false; }, [] {}, [](int) {}), 0);
}

// Flips the global IndexPin as well as counting, so a second press finds the panel already pinned.
class TPinRec : public TMainWindowLink {
 public:
  int Toggles = 0;
  void ToggleIndexPin() override {
    ++Toggles;
    IndexPin = !IndexPin;
  }
};

// The data modules are declared before Window and so outlive it. The destructor body removes the
// link first, so Window is destroyed without a pointer to Pages in use.
class IndexArrowWindow : public ::testing::Test {
 protected:
  TSettingsGuard Saved;
  IndexArrowWindow() {
    libDm.DataModuleCreate();
    LoadAll();
    Layouts = DefLayouts;
    SetMainWindowLink(&Pages);
    Window.resize(1000, 662);
    Window.show();
  }
  ~IndexArrowWindow() override { SetMainWindowLink(nullptr); }
  TScopedProgramFolder Home;
  TKvChartDmF KvChartDm;
  TLibDmF libDm;
  TPinRec Pages;
  TKBChartF Window;
};

TEST_F(IndexArrowWindow, TheButtonMakesItsPaneActiveAndPinsThePanelOnce) {
  Window.SetLayout(1);
  // The press must find the panel unpinned, or there would be nothing to toggle.
  IndexPin = false;
  // Looks for a visible pane that is not the active one, because pressing the button in the active
  // pane would not show that the active pane changes. The last match is kept, and -1 fails the
  // assertion.
  int other = -1;
  for (int i = 0; i < ChartPaneCount; ++i)
    if (!Window.GetPane(i)->isHidden() && &Window.GetPane(i)->ChartA() != Window.ActiveChart()) other = i;
  ASSERT_GE(other, 0);
  int held = 0;
  // The button reads as held for up to 1000 queries, far more than the limit, so the run ends by
  // the step limit and not by a release.
  Window.IndexArrow->ButtonDown = [&] { return held++ < 1000; };
  // An empty wait keeps the 101 steps from taking real time.
  Window.IndexArrow->Wait = [](int) {};
  TChartA& c = Window.GetPane(other)->ChartA();
  Window.IndexArrow->ChartBtnIndex(c);
  EXPECT_EQ(Window.ActiveChart(), &c);
  // The layout remembers the active pane by the number from PaneNo, not by its position in the
  // window.
  EXPECT_EQ(Layouts[size_t(ChartLayout)].Index, Window.PaneNo(other));
  EXPECT_EQ(Pages.Toggles, 1);
  EXPECT_EQ(Window.IndexArrow->LastSteps, 101);
  EXPECT_TRUE(Window.IndexArrow->isHidden());
  // IndexPin is now true, so a second press must leave the pin alone; toggling again would unpin
  // the panel.
  Window.IndexArrow->ChartBtnIndex(c);
  EXPECT_EQ(Pages.Toggles, 1);
}

}  // namespace
