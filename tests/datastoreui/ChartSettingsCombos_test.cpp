/*
 * Fills combo boxes with chart-setting names, periods and shifts, then checks the count, texts and
 * selected index. Each test gets its own program folder and data module from the fixture. One
 * combo is filled several times within a test, so every refill has to replace the earlier items.
 */
#include "datastoreui/ChartSettingsCombos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <memory>

#include "common/TestSupport.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "platform/Exception.h"

namespace {

class ChartSettingsCombosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(Home.Path() + "Dat");
    Dm = std::make_unique<TKvChartDmF>();
  }
  // Declared before Dm, so it is destroyed after the module.
  TScopedProgramFolder Home;
  std::unique_ptr<TKvChartDmF> Dm;
};

}  // namespace

TEST_F(ChartSettingsCombosTest, SetNames) {
  QComboBox combo;
  FillSimComboEx(combo, 2, 0, false, 33, "");
  ASSERT_EQ(combo.count(), 34);
  EXPECT_EQ(combo.itemText(8), "ユーザ設定１");
  EXPECT_EQ(combo.itemText(16), "ユーザ設定９");
  EXPECT_EQ(combo.itemText(17), "ユーザ１０");
  EXPECT_EQ(combo.itemText(27), "ユーザ２０");
  EXPECT_EQ(combo.currentIndex(), 2);
  // With 9 sets the combo holds 11 items: one more than the sets, as above, plus the extra text at
  // the end.
  FillSimCombo(combo, -1, 1, true, 9, "追加");
  ASSERT_EQ(combo.count(), 11);
  EXPECT_EQ(combo.itemText(8), "ユーザ１");
  EXPECT_EQ(combo.itemText(10), "追加");
}

TEST_F(ChartSettingsCombosTest, Periods) {
  QComboBox combo;
  FillKikanCombo(chtDay, combo);
  ASSERT_EQ(combo.count(), 13);
  EXPECT_EQ(combo.itemText(7), "　１年");
  // Refilling with the same chart type must keep the user's selection.
  combo.setCurrentIndex(5);
  FillKikanCombo(chtDay, combo);
  EXPECT_EQ(combo.currentIndex(), 5);
  FillKikanCombo(chtWeek, combo);
  EXPECT_EQ(combo.itemText(0), "６ヶ月");
  FillKikanComboA(chtWeek, combo);
  EXPECT_EQ(combo.itemText(8), " ８年 ");
  EXPECT_THROW(FillKikanCombo(chtNone, combo), Exception);
}

TEST_F(ChartSettingsCombosTest, Shifts) {
  QComboBox combo;
  FillShiftCombo(combo, chtDay, chtYear);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(0), "週シフト");
  EXPECT_EQ(combo.itemText(2), "年シフト");
  EXPECT_EQ(combo.currentIndex(), 2);
  FillShiftCombo(combo, chtMon, chtYear);
  EXPECT_EQ(combo.itemText(0), "年シフト");
}
