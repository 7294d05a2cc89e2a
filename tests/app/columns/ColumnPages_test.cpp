/*
 * Checks how list columns are assigned to slots, reset, swapped and sorted. The functions under
 * test act on shared globals: Columns holds the slots by page, ColumnId the current page, and
 * ColumnSorts and ColumnSortStats the sort by slot position. The fixture therefore puts back
 * default layouts, page 0 and no sorts before each test, and a test then changes the globals
 * directly to build its starting case.
 */
#include "app/columns/ColumnPages.h"

#include <gtest/gtest.h>

#include "common/SettingsGuard.h"

namespace {

class ColumnPagesTest : public ::testing::Test {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so its lifetime covers
  // every change a test makes to the globals.
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    for (int page = 0; page < ColumnSetCount; ++page) InitColumnLayout(page);
    ColumnId = 0;
    ResetColumnSorts();
    // Each name carries its own index, so a grid text such as モード8 proves that sub-index 8 was
    // looked up.
    for (int i = 0; i < 34; ++i) Ctx.ModeNames << QStringLiteral("モード%1").arg(i);
  }
  void TearDown() override {
    ResetColumnSorts();
  }
  TColumnContext Ctx;
};

TEST_F(ColumnPagesTest, PickTakesTheSlotFromEveryOtherKind) {
  ColumnId = 2;
  // The test needs another kind in the slot beforehand; otherwise the -1 expected for kind 9 below
  // would prove nothing.
  ASSERT_EQ(Columns[2][2], (TColumnSlot{9, 0}));
  const TColumnPick r = PickColumnSlot(2, 2, 10, 1, QStringLiteral("週足"));
  EXPECT_FALSE(r.Refused);
  EXPECT_EQ(Columns[2][2], (TColumnSlot{10, 1}));
  // The grid value is the sub-index if the slot holds that kind, and -1 if it holds another one.
  EXPECT_EQ(ColumnGridValue(2, 2, 10), 1);
  EXPECT_EQ(ColumnGridValue(2, 2, 9), -1) << "the kind that held the slot shows nothing there";
  PickColumnSlot(2, 3, 10, -1, QString());
  EXPECT_EQ(Columns[2][3], TColumnSlot{}) << "no item empties the slot";
}

TEST_F(ColumnPagesTest, UnsupportedPickIsRefusedAndEmptiesTheSlot) {
  // The sub-index 0 is in range, yet the pick is refused. The slot's earlier content is lost too:
  // it ends up empty, not unchanged.
  const TColumnPick r = PickColumnSlot(0, 4, 67, 0, QStringLiteral("---非対応---"));
  EXPECT_TRUE(r.Refused);
  EXPECT_EQ(Columns[0][4], TColumnSlot{});
}

TEST_F(ColumnPagesTest, SortedSlotThatChangesKindIsUnsorted) {
  ColumnSorts[5] = 2;
  ColumnSortStats[5] = {10, 2, 2};
  const TColumnPick r = PickColumnSlot(0, 5, 22, 0, QStringLiteral("日足"));
  EXPECT_TRUE(r.WasSorted);
  EXPECT_EQ(ColumnSorts[5], 0);
  // Slot 6 had no sort, so WasSorted stays false; callers can use the flag to decide whether the
  // list must be sorted again.
  EXPECT_FALSE(PickColumnSlot(0, 6, 22, 1, QStringLiteral("週足")).WasSorted);
}

TEST_F(ColumnPagesTest, InitAllKeepsPageLEmptyAndInitOrClearActOnTheCurrentPage) {
  ColumnId = 3;
  // Three pages are spoiled first: one that is empty by default, one that is not current, and the
  // current one.
  Columns[11][0] = {1, 0};
  Columns[0][0] = {5, 5};
  Columns[3][0] = {5, 5};
  InitColumnPages(TColumnInit::All);
  EXPECT_EQ(Columns[11], DefColumnLayout(11));
  // Comparing with the default layout alone would not show that this page's default is empty.
  EXPECT_EQ(Columns[11][0], TColumnSlot{});
  EXPECT_EQ(Columns[0], DefColumnLayout(0));
  EXPECT_EQ(ColumnId, 3);
  InitColumnPages(TColumnInit::Clear);
  for (const TColumnSlot& s : Columns[3]) EXPECT_EQ(s, TColumnSlot{});
  EXPECT_EQ(Columns[2], DefColumnLayout(2));
  InitColumnPages(TColumnInit::Page);
  EXPECT_EQ(Columns[3], DefColumnLayout(3));
  // The letter follows the page index, counted from A at 0: 3 gives D and 11 gives L.
  EXPECT_EQ(ColumnInitCaption(3), QStringLiteral("D：初期値"));
  EXPECT_EQ(ColumnClsCaption(11), QStringLiteral("L：クリア"));
}

TEST_F(ColumnPagesTest, LeftClicksCycleWithTheNaturalDirection) {
  // Page A slot 2 is the weekly price change (descending first).
  for (int expected : {1, 2, 0, 1}) {
    EXPECT_EQ(ColumnHeaderClick(2, TColumnButton::Left, false, false, Ctx), TColumnClickAct::SortStepped);
    EXPECT_EQ(ColumnSorts[2], expected);
  }
  // The sort state and the natural direction are separate values: the state has wrapped round to 1
  // while the direction stays 2.
  EXPECT_EQ(ColumnSortStats[2].NatDir, 2);
}

TEST_F(ColumnPagesTest, ColumnWithoutFieldOrDirectionCannotBeSorted) {
  // Makes every field count as missing, so only the natural direction can still allow a sort.
  Ctx.HasField = [](const QString&) { return false; };
  Columns[0][7] = {19, 0};  // a field with natural direction 0, missing from the master
  ColumnHeaderClick(7, TColumnButton::Left, false, false, Ctx);
  EXPECT_EQ(ColumnSorts[7], 0);
  Columns[0][8] = {1, 0};  // missing too, but a natural direction
  ColumnHeaderClick(8, TColumnButton::Left, false, false, Ctx);
  EXPECT_EQ(ColumnSorts[8], 1);
  Columns[0][9] = {};  // an empty slot
  ColumnHeaderClick(9, TColumnButton::Left, false, false, Ctx);
  EXPECT_EQ(ColumnSorts[9], 0);
}

TEST_F(ColumnPagesTest, OtherButtonsAndModifiers) {
  ColumnSorts[1] = 1;
  ColumnSorts[4] = 2;
  // The two flags change what a left click does: the first starts a drag, the second opens the
  // range panel just as the middle button does.
  EXPECT_EQ(ColumnHeaderClick(1, TColumnButton::Left, true, false, Ctx), TColumnClickAct::Drag);
  EXPECT_EQ(ColumnHeaderClick(1, TColumnButton::Middle, false, false, Ctx), TColumnClickAct::RangePanel);
  EXPECT_EQ(ColumnHeaderClick(1, TColumnButton::Left, false, true, Ctx), TColumnClickAct::RangePanel);
  EXPECT_EQ(ColumnSorts[1], 1) << "neither drag nor range panel touches the sort";
  // The click lands on slot 1, but the sort of slot 4 goes as well.
  EXPECT_EQ(ColumnHeaderClick(1, TColumnButton::Right, false, false, Ctx), TColumnClickAct::SortsCleared);
  EXPECT_FALSE(IsColumnSort());
  EXPECT_EQ(ColumnRangeTitle(QStringLiteral("現在値")), QStringLiteral("< 現在値 > 行選択"));
}

TEST_F(ColumnPagesTest, DropSwapsSlotsAndSortsStayWithPositions) {
  ColumnId = 1;
  ColumnSorts[0] = 1;
  // Both slots are copied before the swap, since the globals are overwritten in place.
  const TColumnSlot a = Columns[1][0], b = Columns[1][5];
  SwapColumnSlots(0, 5);
  EXPECT_EQ(Columns[1][0], b);
  EXPECT_EQ(Columns[1][5], a);
  EXPECT_EQ(ColumnSorts[0], 1);
  EXPECT_EQ(ColumnSorts[5], 0);
  EXPECT_EQ(Columns[0], DefColumnLayout(0)) << "only the current page";
}

TEST_F(ColumnPagesTest, PageSelectionClearsSortsAndTheGridShowsTheSlotsSubIndexNames) {
  ColumnSorts[0] = 1;
  SelectColumnPage(3);
  EXPECT_EQ(ColumnId, 3);
  EXPECT_FALSE(IsColumnSort());
  // Slot 0 of page 3 holds kind 67 with sub-index 8, hence the ninth mode name; kind 73 does not
  // hold the slot and gets an empty text.
  EXPECT_EQ(ColumnGridText(3, 0, 67, Ctx), QStringLiteral("モード8"));
  EXPECT_EQ(ColumnGridText(3, 0, 73, Ctx), QString());
  EXPECT_EQ(ColumnGridText(0, 1, 1, Ctx), QStringLiteral("日足"));
  // Page indexes end at 11, so 12 is ignored and the selection stays at 3.
  SelectColumnPage(12);
  EXPECT_EQ(ColumnId, 3) << "no such page";
}

}  // namespace
