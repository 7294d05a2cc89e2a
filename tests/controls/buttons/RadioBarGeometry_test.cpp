/*
 * Pins down the pixel arithmetic of a horizontal radio bar on a plain geometry struct, with no
 * widget or event involved. Bar builds a strip inside a one-pixel margin, and Spans turns its item
 * rectangles into edge pairs that are compared with hand-computed ones. Presses and hovering are
 * then checked against those same segments and the 8-pixel button zones at their ends. The last
 * test covers a separate function that widens a narrow segment.
 */
#include "controls/buttons/RadioBarGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Span {
  int Left, Right;
};

TRadioBarGeometry Bar(int width, int count) {
  TRadioBarGeometry g;
  g.Strip = QRect(1, 1, width - 2, 20);  // margins 1
  g.Count = count;
  return g;
}

std::vector<Span> Spans(const TRadioBarGeometry& g) {
  std::vector<Span> s;
  for (int i = 0; i < g.Count; ++i) {
    const QRect r = g.ItemRect(i);
    // Right is x + width, one past the last pixel, so neighbouring segments share a number;
    // QRect::right() would give one less.
    s.push_back({r.x(), r.x() + r.width()});
  }
  return s;
}

}  // namespace

TEST(RadioBarGeometry, SegmentsShareTheWidthAndSideButtonsTakeTheirZones) {
  struct Case {
    const char* name;
    int width, count;
    std::vector<int> rightFlags;
    bool leftFlag;
    std::vector<Span> expected;
  };
  // The strip loses 8 pixels per set flag, the rest is divided by the count, and the last item
  // takes the remainder. Flagged items then get their zones back. With both buttons on item 0: 98
  // - 16 = 82, 82 / 3 = 27 remainder 1, so item 0 is 27 + 16 = 43 wide, item 1 is 27 and item 2 is
  // 28. Flag 5 on three items costs 8 pixels that no item gets back, so the segments end at 91
  // instead of 99.
  const Case cases[] = {
      {"three items: the last takes the remainder", 100, 3, {}, false, {{1, 33}, {33, 65}, {65, 99}}},
      {"a flag of a missing item still narrows every segment", 100, 3, {5}, false, {{1, 31}, {31, 61}, {61, 91}}},
      {"item 0 with both side buttons grows by both zones", 100, 3, {0}, true, {{1, 44}, {44, 71}, {71, 99}}},
      {"fourteen items with every flag: only items 0..10 grow",
       400,
       14,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       false,
       {{1, 31},
        {31, 61},
        {61, 91},
        {91, 121},
        {121, 151},
        {151, 181},
        {181, 211},
        {211, 241},
        {241, 271},
        {271, 301},
        {301, 331},
        {331, 353},
        {353, 375},
        {375, 399}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRadioBarGeometry g = Bar(c.width, c.count);
    for (int f : c.rightFlags) g.SideBtn[f] = true;
    g.SideBtn0L = c.leftFlag;
    const std::vector<Span> got = Spans(g);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Left, c.expected[i].Left) << "item " << i;
      EXPECT_EQ(got[i].Right, c.expected[i].Right) << "item " << i;
    }
  }
}

TEST(RadioBarGeometry, FourteenItemsLoseEightyEightPixelsAndTheLastThreeCarryNoButton) {
  TRadioBarGeometry g = Bar(400, 14);
  g.SideBtn.fill(true);
  EXPECT_EQ(g.SetFlagCount() * kRadioSideBtnWidth, 88);
  // Items 11 to 13 lie past the last flag, so an index must be checked against the flags as well
  // as against Count.
  for (int i = 11; i < 14; ++i) EXPECT_FALSE(g.HasSideBtn(i)) << i;
  // A right click on item 12 selects it: it has no side button to run.
  const QRect r12 = g.ItemRect(12);
  EXPECT_EQ(g.Press(QPoint(r12.x() + r12.width() - 1, 5), true).Action, TRadioBarAction::Select);
}

TEST(RadioBarGeometry, OutOfRangeItemRectIsEmptyAtTheLastRightEdge) {
  const TRadioBarGeometry g = Bar(100, 3);
  for (int index : {-1, 3, 99}) {
    const QRect r = g.ItemRect(index);
    EXPECT_EQ(r.x(), 99) << index;
    EXPECT_EQ(r.width(), 0) << index;
  }
  EXPECT_EQ(Bar(100, 0).ItemRect(0).width(), 0);
}

TEST(RadioBarGeometry, PressAndHoverRules) {
  TRadioBarGeometry g = Bar(100, 3);  // 1..33, 33..65, 65..99
  g.SideBtn0L = true;
  g.SideBtn[0] = true;
  g.SideBtn[1] = true;  // shared 74, base 24: item 0 1..41, item 1 41..73, item 2 73..99
  // The click positions below rest on these edges, so a wrong layout stops the test here instead
  // of causing misleading hit failures.
  ASSERT_EQ(g.ItemRect(0).x() + g.ItemRect(0).width(), 41);
  ASSERT_EQ(g.ItemRect(1).x() + g.ItemRect(1).width(), 73);

  struct Case {
    const char* name;
    QPoint at;
    bool right;
    TRadioBarAction action;
    int index;
  };
  const Case cases[] = {
      {"left 8 pixels of item 0 run its left button", {9, 5}, false, TRadioBarAction::SideBtn0L, 0},
      {"the left button wins even on a right click", {2, 5}, true, TRadioBarAction::SideBtn0L, 0},
      {"right 8 pixels of item 0 run its right button", {35, 5}, false, TRadioBarAction::SideBtn, 0},
      {"the middle of item 0 selects it", {20, 5}, false, TRadioBarAction::Select, 0},
      {"a right click anywhere on a side-button item runs its button", {55, 5}, true, TRadioBarAction::SideBtn, 1},
      {"a right click on an item without a button selects it", {95, 5}, true, TRadioBarAction::Select, 2},
      {"a shared edge is pressed on the left-hand item", {73, 5}, false, TRadioBarAction::SideBtn, 1},
      {"below the strip nothing happens", {50, 30}, false, TRadioBarAction::None, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRadioBarHit hit = g.Press(c.at, c.right);
    EXPECT_EQ(hit.Action, c.action);
    EXPECT_EQ(hit.Index, c.index);
  }
  EXPECT_EQ(g.HotItem(QPoint(73, 5)), 2) << "a shared edge is highlighted on the right-hand item";
  EXPECT_EQ(g.HotItem(QPoint(50, 30)), -1);
  EXPECT_EQ(Bar(100, 0).Press(QPoint(5, 5), false).Action, TRadioBarAction::None);
}

TEST(RadioBarGeometry, MagnifiedBoxWidensToTwentyTwoAndStaysInsideOnTheRight) {
  const QRect strip(1, 1, 98, 20);
  // Each side grows by (22 - width) / 2 in whole pixels, so an odd width ends one short: 17 gives
  // 2 per side and 21 in all.
  EXPECT_EQ(RadioMagnifiedBox(QRect(40, 1, 18, 20), strip), QRect(38, 1, 22, 20));
  EXPECT_EQ(RadioMagnifiedBox(QRect(40, 1, 17, 20), strip), QRect(38, 1, 21, 20));
  EXPECT_EQ(RadioMagnifiedBox(QRect(85, 1, 14, 20), strip), QRect(81, 1, 18, 20)) << "right edge clamped to 99";
  EXPECT_EQ(RadioMagnifiedBox(QRect(1, 1, 14, 20), strip), QRect(-3, 1, 22, 20)) << "left edge not clamped";
}
