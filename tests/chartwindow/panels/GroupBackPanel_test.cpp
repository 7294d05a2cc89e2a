// The side panel: the colour lists change the visible panes' bar kinds only,
// the defaults, the groups of the stock, opening and closing, and contents
// made while it is closed.

#include "chartwindow/panels/GroupBackPanel.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "controls/buttons/GrpButton.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

// Stands in for the main window. GetCdGrp answers with Group whatever the code, SetCdGrp records
// "code:group", and SetStyleColors counts how often the panel asks for a repaint in new colours.
class TGrpRec : public TMainWindowLink {
 public:
  QString Group = "AB";
  QStringList Sets;
  int Colors = 0;
  QString GetCdGrp(const QString&) const override { return Group; }
  void SetCdGrp(const QString& code, const QString& group) override { Sets << code + ":" + group; }
  void SetStyleColors() override { ++Colors; }
};

// Members are constructed in the order written, before the constructor body: the data modules
// exist before Window, and Saved precedes them all. Destruction runs backwards, so Window goes
// first, while the modules and Pages are still there.
class GroupBackPanelTest : public ::testing::Test {
 protected:
  TSettingsGuard Saved;
  GroupBackPanelTest() {
    libDm.DataModuleCreate();
    LoadAll();
    // Set after LoadAll, so the layout numbers used by the tests mean the default layouts whatever
    // was loaded.
    Layouts = DefLayouts;
    SetMainWindowLink(&Pages);
    Window.resize(1000, 662);
    Window.show();
  }
  // The body runs before the members are destroyed, so Window is torn down without a link and no
  // pointer to Pages outlives it.
  ~GroupBackPanelTest() override { SetMainWindowLink(nullptr); }
  TScopedProgramFolder Home;
  TKvChartDmF KvChartDm;
  TLibDmF libDm;
  TGrpRec Pages;
  TKBChartF Window;
};

TEST_F(GroupBackPanelTest, TheColourListsChangeOnlyTheVisibleBarKinds) {
  Window.SetLayout(2);  // one daily pane
  // A copy of all rows, against which the bar kinds without a visible pane are compared.
  TPerStyle<TStyleIni> before = StyleInis;
  TGroupBackPanel& p = *Window.cstLayout;
  // The row clicked is the preset number stored: row 1 gives BkColorNo 1.
  p.lstBkColorClick(1);  // "青　系"
  EXPECT_EQ(StyleInis[chtDay].BkColorNo, 1);
  for (TChartStyle s : {chtFun, chtWeek, chtMon}) EXPECT_EQ(StyleInis[s].BkColorNo, before[s].BkColorNo) << int(s);
  // One click leads to exactly one request to the main window.
  EXPECT_EQ(Pages.Colors, 1);
  p.lstBkLineClick(2);
  p.lstCandleNoClick(4);
  EXPECT_EQ(StyleInis[chtDay].BkLineNo, 2);
  EXPECT_EQ(StyleInis[chtDay].CandleNo, 4);
  EXPECT_EQ(StyleInis[chtWeek].CandleNo, before[chtWeek].CandleNo);
  EXPECT_EQ(p.lstCandleNo->currentRow(), 4);

  // The defaults are presets 3, 1 and 0. The lists must follow, or they would still mark the rows
  // clicked before.
  p.btnDefLayoutClick();
  EXPECT_EQ(StyleInis[chtDay].BkColorNo, 3);
  EXPECT_EQ(StyleInis[chtDay].BkLineNo, 1);
  EXPECT_EQ(StyleInis[chtDay].CandleNo, 0);
  EXPECT_EQ(p.lstBkColor->currentRow(), 3);
}

TEST_F(GroupBackPanelTest, TheGroupsAreTheStocksAndAChangeIsStored) {
  Window.SetLayout(2);
  Window.Code = "1332";
  // The group string is a run of characters, one per group, so this stock belongs to groups 1 and
  // 2.
  Pages.Group = GrpNoToChar(1, expEx80) + GrpNoToChar(2, expEx80);
  TGroupBackPanel& p = *Window.cstLayout;
  // Code was assigned directly, so the panel is refreshed by hand to fetch the stock's groups.
  p.RefreshLayoutPanel();
  p.ShowLayoutPanel(true);
  EXPECT_EQ(p.GrpButton->GetChecked(), Pages.Group);
  ASSERT_TRUE(p.GrpButton->OnChange);
  // Calls the handler as the button would. The single record expected below also proves that
  // refreshing and opening the panel stored nothing.
  p.GrpButton->OnChange(*p.GrpButton, "A");
  EXPECT_EQ(Pages.Sets, QStringList{"1332:A"});
}

// Closed, the panel is a box of 22 by 20, and open it is 161 by 361. Pinning leaves an open panel
// open, while releasing the pin also closes it.
TEST_F(GroupBackPanelTest, ItOpensAndClosesAndThePinKeepsItOpen) {
  Window.SetLayout(2);
  TGroupBackPanel& p = *Window.cstLayout;
  EXPECT_FALSE(p.LayoutPanelOpen);
  EXPECT_EQ(p.size(), QSize(22, 20));
  p.ShowLayoutPanel(true);
  EXPECT_EQ(p.size(), QSize(161, 361));
  EXPECT_FALSE(p.CapL->isHidden());
  // QRect::right() is the last pixel inside, so the panel ends one pixel beyond the client area's
  // right edge.
  EXPECT_EQ(p.geometry().right(), Window.pnlClient->geometry().right() + 1);
  p.ToggleLayoutPin();
  EXPECT_TRUE(p.LayoutPanelPinned);
  EXPECT_TRUE(p.LayoutPanelOpen);
  p.ToggleLayoutPin();
  EXPECT_FALSE(p.LayoutPanelPinned);
  EXPECT_FALSE(p.LayoutPanelOpen);
  EXPECT_TRUE(p.CapL->isHidden());
}

// The panel creates its contents when they are first needed. Qt shows a parent together with its
// children unless these were hidden explicitly, so contents made while the panel is closed need
// their own hide, or they would appear with the page.
TEST_F(GroupBackPanelTest, ContentsBuiltWhileClosedStayHiddenUntilItOpens) {
  Window.SetLayout(2);
  TGroupBackPanel& p = *Window.cstLayout;
  EXPECT_EQ(p.CapL, nullptr) << "never opened: the shaded box alone";
  // A change that refreshes the lists while the page is hidden and the
  // panel closed; showing the page then shows no part of them.
  Window.hide();
  p.lstBkLineClick(2);
  // The click alone must have created the list. The assertion stops the test before a null pointer
  // is used.
  ASSERT_NE(p.lstBkLine, nullptr);
  EXPECT_EQ(p.lstBkLine->currentRow(), 2);
  Window.show();
  EXPECT_FALSE(p.LayoutPanelOpen);
  EXPECT_EQ(p.size(), QSize(22, 20));
  // Direct children are enough, since anything nested deeper stays invisible with its parent.
  for (const QWidget* w : p.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  // Opening must undo the explicit hiding, including that of the list built while closed.
  p.ShowLayoutPanel(true);
  EXPECT_FALSE(p.CapL->isHidden());
  EXPECT_FALSE(p.lstBkLine->isHidden());
}

}  // namespace
