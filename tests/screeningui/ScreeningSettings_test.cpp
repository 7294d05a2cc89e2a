// The screening form's settings logic: input checks, edit ranges, the grid
// rows, the base set and the presets.

#include "screeningui/ScreeningSettings.h"

#include <gtest/gtest.h>

#include "common/SettingsGuard.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/Settings.h"

namespace {

class ScreeningSettingsTest : public ::testing::Test {
 protected:
  // The settings under test are globals, so the guard puts them back after each test, while
  // InitChartDefaults gives each one the same starting values.
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitChartDefaults();
  }
};

TEST_F(ScreeningSettingsTest, InputChecks) {
  // The styles are day, week and month in that order, and at least one must be on. The dates count
  // only when OldLim is set: 45000 to 44999 then fails, equal dates pass, and with OldLim off even
  // 45000 to 1 is accepted.
  const struct {
    const char* Name;
    TScrStyles Styles;
    bool OldLim;
    int S, E;
    const char* Msg;
    TScrInputFocus Focus;
  } cases[] = {
      {"no style", {}, false, 0, 0, "[日足/週足/月足]を選んで下さい", TScrInputFocus::Styles},
      {"end before start",
       {true},
       true,
       45000,
       44999,
       "[期間指定]の「開始日」と「終了日」が異常です",
       TScrInputFocus::StartDate},
      {"equal dates pass", {false, true}, true, 45000, 45000, "", TScrInputFocus::None},
      {"dates unchecked without the period", {false, false, true}, false, 45000, 1, "", TScrInputFocus::None},
  };
  for (const auto& c : cases) {
    // Starting from None lets the passing cases prove that no focus target is reported.
    TScrInputFocus focus = TScrInputFocus::None;
    EXPECT_EQ(ScreeningInputError(c.Styles, c.OldLim, c.S, c.E, &focus), QString::fromUtf8(c.Msg)) << c.Name;
    EXPECT_EQ(focus, c.Focus) << c.Name;
  }
}

TEST_F(ScreeningSettingsTest, EditRangesRefuseAndKeep) {
  const struct {
    const char* Name;
    bool (*Set)(int);
    int* Setting;
    int Lo, Hi;
  } edits[] = {
      {"ScrAutoCnt", &SetScrAutoCnt, &ScrAutoCnt, 1, 50},
      {"ScrTasuCnt", &SetScrTasuCnt, &ScrTasuCnt, 3, 100},
      {"ScrTasuAnd", &SetScrTasuAnd, &ScrTasuAnd, 1, 20},
  };
  // Both limits are accepted and the values just outside are refused without touching the setting.
  // ScrAutoCnt takes 1 and 50, refuses 0 and 51, and still holds 50 at the end.
  for (const auto& e : edits) {
    EXPECT_TRUE(e.Set(e.Lo)) << e.Name;
    EXPECT_TRUE(e.Set(e.Hi)) << e.Name;
    EXPECT_FALSE(e.Set(e.Lo - 1)) << e.Name;
    EXPECT_FALSE(e.Set(e.Hi + 1)) << e.Name;
    EXPECT_EQ(*e.Setting, e.Hi) << e.Name;
  }
}

TEST_F(ScreeningSettingsTest, GridRowsBaseSetAndPickList) {
  // Choosing set 8 as the base also makes its row show choice 1, with no separate call to
  // SetScrMyFit.
  SetScrBaseSet(8);
  for (int set = 0; set < ChtSetCount; ++set) {
    const TScrGridRow row = ScrGridRow(set);
    EXPECT_EQ(row.Base, set == 8) << set;
    EXPECT_EQ(row.BaseHelp, set == 8 ? "銘柄リスト項目値" : "") << set;
    EXPECT_EQ(row.MyFit, set == 8 ? 1 : 0) << set;
    EXPECT_EQ(row.Name, SimNames[1][size_t(set)]);
  }
  // The middle choice is worded per set: set 0 can be optimised, set 5 is only calculated
  // individually.
  EXPECT_EQ(ScrGridRow(0).MyFitItems, (QStringList{"何もしない", "最適化する", "基準値を流用"}));
  EXPECT_EQ(ScrGridRow(5).MyFitItems, (QStringList{"何もしない", "個別計算する", "基準値を流用"}));

  SetScrMyFit(8, 0);  // the base row stays searched
  EXPECT_EQ(SimSelect[8], 1);
  // Choice 2 is the third entry of the pick list, which reuses the base value.
  SetScrMyFit(3, 2);
  EXPECT_EQ(ScrGridRow(3).MyFit, 2);
  EXPECT_EQ(ScrGridRow(3).MyFitHelp, "売買マーク有効");
  SimSelect[4] = 7;  // a stored value outside the list shows as "nothing"
  EXPECT_EQ(ScrGridRow(4).MyFit, 0);
  EXPECT_EQ(ScrGridRow(4).MyFitHelp, "");
}

TEST_F(ScreeningSettingsTest, Presets) {
  ApplyScrSample(1);
  EXPECT_EQ(DefMyFitKey, 0);
  EXPECT_EQ(SimSelect[0], 1);
  EXPECT_EQ(SimSelect[8], 0);

  ApplyScrSample(2);
  EXPECT_EQ(DefMyFitKey, 8);
  EXPECT_EQ(SimSelect[8], 1);
  EXPECT_EQ(SimSelect[9], 1);
  EXPECT_EQ(SimSelect[0], 0);

  // Week and month are switched on first so that preset 3 has something to turn off. It shares
  // base 8 with preset 2 but drops set 9 and leaves only the daily style.
  ScrWeek = ScrMon = true;
  ApplyScrSample(3);
  EXPECT_EQ(DefMyFitKey, 8);
  EXPECT_EQ(SimSelect[9], 0);
  EXPECT_TRUE(ScrDay);
  EXPECT_FALSE(ScrWeek);
  EXPECT_FALSE(ScrMon);
}

TEST_F(ScreeningSettingsTest, SourceCaptions) {
  EXPECT_EQ(ScrSrcCaption(2), " スクリーニング市場の「スクリーニング(指標計算)」");
  EXPECT_EQ(ScrSrcCaption(3), " サムネイルの「スクリーニング(指標計算)」");
  EXPECT_EQ(ScrSrcCaption(6), " チャートの「指標計算」");
  // A source without a caption of its own gets an error text rather than an empty title.
  EXPECT_EQ(ScrSrcCaption(4), " *** Program Error ***");
}

}  // namespace
