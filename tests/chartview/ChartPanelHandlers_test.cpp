// The right strip's colour and legend handlers, the pane-height popup and
// the shift-candle buttons of a shown chart, offscreen.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "chartview/ChartAWidget.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"

namespace {

// Counts beeps, so a refused action can be checked by number.
class TBeepingWidget : public TChartAWidget {
 public:
  using TChartAWidget::TChartAWidget;
  void Beep() override { ++Beeps; }
  int Beeps = 0;
};

// The tests call the handlers directly, so an item's mark changes only when a handler or popup
// routine sets it, except where a test triggers the item.
class ChartPanelHandlersTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before SetUp writes to the global settings and destroyed
  // after the window and the chart are gone.
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    StyleInis[chtDay].TxtCount = 0;
    // The window owns the chart as its Qt parent and deletes it, so the fixture must not.
    W = new TBeepingWidget(&Window);
    Window.resize(800, 600);
  }
  QAction* Item(TChartMenuId menu, int tag) { return FindMenuTag(W->Menus[menu], tag); }
  TStyleIni& Daily() { return StyleInis[chtDay]; }
  TScopedProgramFolder Home;
  QWidget Window;
  TBeepingWidget* W = nullptr;
};

// One handler serves two senders: the button itself advances the scheme by one, while an item sets
// the value its tag stands for.
TEST_F(ChartPanelHandlersTest, ColourButtonStepsTheSchemeAndItemsSetColours) {
  Daily().BkColorNo = 4;
  W->BtnColorClick(W->FBtnColor);
  EXPECT_EQ(Daily().BkColorNo, 5);
  TColor back = 0, diary = 0, panel = 0;
  // The expected colours come from the preset function, so changing a preset's colours does not
  // break the test.
  GetBkPreset(Daily(), 5, back, diary, panel);
  EXPECT_EQ(W->ChartA().BackColor, back);
  EXPECT_EQ(W->FTxtBase->palette().color(QPalette::Window), ColorToQColor(diary)) << "the diary strip";
  Daily().BkColorNo = 9;
  W->BtnColorClick(W->FBtnColor);
  EXPECT_EQ(Daily().BkColorNo, 9) << "the last scheme stays";
  // Tags count from the first item of their group: 13 - 11 gives line colour 2, and 19 - 16 below
  // gives candle colour 3.
  W->BtnColorClick(Item(cmColor, 13));
  EXPECT_EQ(Daily().BkLineNo, 2);
  W->BtnColorClick(Item(cmColor, 19));
  EXPECT_EQ(Daily().CandleNo, 3);
  // The popup routine sets the marks from the settings, here 9, 2 and 3, which map back to tags 9,
  // 11 + 2 and 16 + 3.
  W->BtnColorPopup(W->FBtnColor);
  for (int tag : {9, 13, 19}) EXPECT_TRUE(Item(cmColor, tag)->isChecked()) << tag;
  W->BtnColorClick(Item(cmColor, 24));
  EXPECT_EQ(Daily().BkColorNo, 3);
  EXPECT_EQ(Daily().BkLineNo, 1);
  EXPECT_EQ(Daily().CandleNo, 0);
}

TEST_F(ChartPanelHandlersTest, LegendMenu) {
  Daily().DspLegend = 2;
  // Page lines go in steps of two from tag 100, so 14 lines belong to tag 107. Memo rows count
  // singly from tag 200, so 3 belongs to 203.
  Daily().TxtGyoCnt = 14;
  Daily().TxtCount = 3;
  W->BtnLegendItemClick(Item(cmLegend, 7));
  EXPECT_EQ(Daily().DspLegend, 0);
  W->BtnLegendPopup(W->FBtnLegend);
  EXPECT_TRUE(Item(cmLegend, 7)->isChecked());
  EXPECT_FALSE(Item(cmLegend, 9)->isChecked());
  EXPECT_EQ(Item(cmLegend, 14)->text(), "単独一頁「日誌」(&N)");
  EXPECT_EQ(Item(cmLegend, 15)->text(), "右側連続「日誌」(&R)");
  EXPECT_FALSE(Item(cmLegend, 3)->isEnabled()) << "parent-bar lists on minute charts only";
  EXPECT_TRUE(Item(cmLegend, 107)->isChecked());
  EXPECT_TRUE(Item(cmLegend, 203)->isChecked());
  W->ChartA().Style = chtWeek;
  W->BtnLegendPopup(W->FBtnLegend);
  EXPECT_EQ(Item(cmLegend, 14)->text(), "単独一頁「週誌」(&N)");

  // The rows below check the daily settings, so the chart goes back to the daily style first.
  W->ChartA().Style = chtDay;
  const struct {
    const char* Name;
    int Tag;
    // A pointer to member lets each row name the setting it checks. The last two rows depend on
    // their order, as the second click undoes the first.
    int TStyleIni::*Field;
    int Want;
  } rows[] = {
      {"page lines from the submenu", 112, &TStyleIni::TxtGyoCnt, 24},
      {"memo rows from the submenu", 205, &TStyleIni::TxtCount, 5},
      {"a legend order", 9, &TStyleIni::DspLegend, 2},
      {"an analysis panel on", 0, &TStyleIni::DspAnalyze, 1},
      {"the same panel again off", 0, &TStyleIni::DspAnalyze, 0},
  };
  for (const auto& r : rows) {
    W->BtnLegendItemClick(Item(cmLegend, r.Tag));
    EXPECT_EQ(Daily().*r.Field, r.Want) << r.Name;
  }
  QAction* ed = Item(cmLegend, 11);
  ed->trigger();  // a check item changes its mark before the handler
  // Compared with the item's mark instead of a fixed value, so the check holds whichever state the
  // item started in.
  EXPECT_EQ(Daily().DspEd, ed->isChecked());
}

TEST_F(ChartPanelHandlersTest, PaneHeights) {
  TChartA& c = W->ChartA();
  c.SetIniMode(1);
  W->PopHeightClick(Item(cmHeight, 1));
  EXPECT_EQ(W->Beeps, 1) << "no user heights in the built-in sets";
  EXPECT_FALSE(c.GetParam().bVSplit);
  W->PopHeightPopup(W->FPopHeight);
  EXPECT_TRUE(Item(cmHeight, 0)->isChecked());
  EXPECT_FALSE(Item(cmHeight, 1)->isEnabled());

  // The same click is accepted in this set. The beep count runs on through the test, so a value
  // still at 1 means no new beep.
  c.SetIniMode(29);
  W->PopHeightClick(Item(cmHeight, 1));
  EXPECT_TRUE(c.GetParam().bVSplit);
  EXPECT_EQ(W->Beeps, 1);
  *AxisHOf(c.GetParam(), chiMACD) = Currency(40);
  // The height of 40 set just before gives the reset something to clear.
  W->PopHeightClick(Item(cmHeight, 3));
  EXPECT_EQ(*AxisHOf(c.GetParam(), chiMACD), Currency());
  W->PopHeightClick(Item(cmHeight, 0));
  EXPECT_FALSE(c.GetParam().bVSplit);
}

// At most one stretch is on at a time. The rows share one chart, so each starts from the state the
// previous one left.
TEST_F(ChartPanelHandlersTest, ShiftButtonsToggleOneStretch) {
  const struct {
    const char* Name;
    int Button;
    std::array<bool, 3> Want;
  } rows[] = {
      {"first click on", 1, {false, true, false}},
      {"second click off", 1, {false, false, false}},
      {"on again", 0, {true, false, false}},
      {"another button takes over", 2, {false, false, true}},
  };
  for (const auto& r : rows) {
    W->ShiftButtonClick(W->ShiftButtons[size_t(r.Button)]);
    EXPECT_EQ(W->ChartA().PaneCandle, r.Want) << r.Name;
    // The buttons' marks must follow the chart's flags, including on the buttons that were not
    // clicked.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(W->ShiftButtons[i]->isChecked(), r.Want[i]) << r.Name << " " << i;
  }
}

TEST_F(ChartPanelHandlersTest, ComparisonWindowPlace) {
  W->FToolBaseL->setGeometry(1, 0, 120, 22);
  QRect r;
  // The place starts at the toolbar's right edge, 1 + 120 = 121, and ends 4 pixels short of the
  // given width: 300 - 4 - 121 = 175.
  W->GetExCdRect(300, r);
  EXPECT_EQ(r, QRect(121, 0, 175, 21));
  // The same sum gives 180 - 4 - 121 = 55, under the limit. The rectangle still holds the earlier
  // result, so the call has to empty it.
  W->GetExCdRect(180, r);
  EXPECT_TRUE(r.isEmpty()) << "narrower than 60 pixels";
}

}  // namespace
