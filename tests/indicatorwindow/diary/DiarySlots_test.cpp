// The memo strip's geometry and cursor slot without widgets.

#include "indicatorwindow/diary/DiarySlots.h"

#include <gtest/gtest.h>

namespace {

// Exercises the memo strip as pure arithmetic on bars, slots and pixels. DiaryCursorSlot picks the
// slot for the cursor bar from the marker position and the previous TDiaryCursor, LayoutDiarySlots
// turns a size and line count into memo rectangles, and DiarySlotBar maps a slot back to a bar.
// The caller has to carry the slot and the loaded bar from one step to the next, because position
// 0 compares the new bar with the loaded one.
struct TSlotCase {
  const char* Name;
  int Pos;
  // The values are the last slot, the bar loaded with it and the slot of the entered memo, with -1
  // for no bar and no memo. An entered memo wins over the marker position.
  TDiaryCursor Cursor;
  int CursorBar;
  int Count;
  int Want;
};

}  // namespace

TEST(DiarySlotsTest, TheCursorSlotFollowsTheMarkerPosition) {
  const TSlotCase cases[] = {
      {"none starts in the middle", 0, {0, -1, -1}, 40, 12, 6},
      {"none moves down when the cursor moves forward", 0, {3, 40, -1}, 41, 12, 4},
      {"none moves down one slot for a jump too", 0, {3, 40, -1}, 60, 12, 4},
      {"none moves up when the cursor moves back", 0, {3, 40, -1}, 39, 12, 2},
      {"none sticks at the last slot", 0, {11, 40, -1}, 41, 12, 11},
      {"none sticks at the first slot", 0, {0, 40, -1}, 39, 12, 0},
      {"none keeps its slot on the same bar", 0, {5, 40, -1}, 40, 12, 5},
      {"position 1 is the first slot", 1, {7, 40, -1}, 41, 12, 0},
      {"position 3 is the third slot", 3, {7, 40, -1}, 41, 12, 2},
      {"position 5 is the fifth slot", 5, {0, -1, -1}, 41, 12, 4},
      {"end minus one with 12 memos is slot 10", 6, {0, -1, -1}, 41, 12, 10},
      {"end is the last slot", 7, {0, -1, -1}, 41, 12, 11},
      {"an entered memo keeps its slot", 7, {2, 40, 4}, 41, 12, 4},
      {"position 5 clamped to three memos", 5, {0, -1, -1}, 41, 3, 2},
      {"end minus one clamped to one memo", 6, {0, -1, -1}, 41, 1, 0},
      {"no memos at all", 7, {0, -1, -1}, 41, 0, 0},
      {"a focus slot beyond the memos is clamped", 0, {0, 40, 20}, 41, 12, 11},
  };
  for (const TSlotCase& c : cases) EXPECT_EQ(DiaryCursorSlot(c.Pos, c.Cursor, c.CursorBar, c.Count), c.Want) << c.Name;
}

TEST(DiarySlotsTest, NoneWalksDownOneSlotPerStepAndSticksAtTheLast) {
  TDiaryCursor cursor;
  cursor.Slot = DiaryCursorSlot(0, cursor, 100, 5);
  cursor.LoadedBar = 100;
  std::vector<int> seen;
  for (int bar = 101; bar <= 106; ++bar) {
    // The slot has to be worked out before LoadedBar is updated; the other way round both bars
    // would be equal and the slot would never move. It starts at 5 / 2 = 2, goes to 3 and then
    // stays at 4.
    cursor.Slot = DiaryCursorSlot(0, cursor, bar, 5);
    cursor.LoadedBar = bar;
    seen.push_back(cursor.Slot);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 4, 4, 4, 4}));
}

TEST(DiarySlotsTest, WithoutLinesEveryRowIsItsBandOfThirtyPixels) {
  const TDiarySlots s = LayoutDiarySlots(280, 300, 0, 12);
  EXPECT_FALSE(s.MemosShown);
  // A height of 300 holds ten bands of 30 pixels, and the left margin of 12 leaves 280 - 12 = 268
  // for the width.
  ASSERT_EQ(s.Count, 10);
  for (int i = 0; i < s.Count; ++i) EXPECT_EQ(s.Memos[size_t(i)].top(), 30 + 30 * i) << i;
  EXPECT_EQ(s.Memos[0].left(), 12);
  EXPECT_EQ(s.Memos[0].width(), 268);
}

TEST(DiarySlotsTest, MemosStackUnderTheirBandsWhileTheirTopFits) {
  // Ten lines of 12 pixels: 124 high, neighbours overlap by one pixel.
  const TDiarySlots s = LayoutDiarySlots(200, 400, 10, -12);
  EXPECT_TRUE(s.MemosShown);
  ASSERT_EQ(s.Count, 3);
  EXPECT_EQ(s.Memos[0], QRect(12, 30, 188, 124));
  EXPECT_EQ(s.Memos[1].top(), 30 + 123 + 30);
  EXPECT_EQ(s.Memos[2].top(), 183 + 123 + 30);
  EXPECT_EQ(LayoutDiarySlots(200, 29, 10, 12).Count, 0) << "no band fits";
  EXPECT_EQ(LayoutDiarySlots(200, 30, 10, 12).Count, 1) << "a memo whose top is inside counts";
}

TEST(DiarySlotsTest, AtMost501MemosAreLaidOut) {
  // The height has room for 1000 bands, so it is the limit that decides the count.
  EXPECT_EQ(LayoutDiarySlots(200, 30 * 1000, 0, 12).Count, DiaryMaxSlots);
  EXPECT_EQ(DiaryMaxSlots, 501);
}

TEST(DiarySlotsTest, TheCombosItemsAreTheMarkerPositionsAndEvenLineCounts) {
  // An item's index is the position number that DiaryCursorSlot takes, so the order of the list
  // matters. In the line list the index is half the number of lines: 5 stands for 10 and 15 for
  // 30.
  const QStringList pos = DiaryPosItems();
  ASSERT_EQ(pos.size(), 8);
  EXPECT_EQ(pos[0], QStringLiteral("なし"));
  EXPECT_EQ(pos[6], QStringLiteral("末尾-1 *"));
  EXPECT_EQ(pos[7], QStringLiteral("末尾"));
  const QStringList lines = DiaryLineItems();
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[1], QStringLiteral("　２行"));
  EXPECT_EQ(lines[5], QStringLiteral("１０行 *"));
  EXPECT_EQ(lines[15], QStringLiteral("３０行"));
  // The cursor bar 100 sits in slot 3, so slot 0 is bar 100 - 3 = 97 and slot 5 is bar 102.
  EXPECT_EQ(DiarySlotBar(100, 3, 0), 97);
  EXPECT_EQ(DiarySlotBar(100, 3, 5), 102);
}
