// The tree panel's layout rules, the edge-bar clicks and the sort mark.

#include "app/stocktree/TreePanelLayout.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The panel's layout rules are free functions over plain numbers, so these tests call them with
// tables of inputs and wanted results and build no panel. The tests share no state and can run in
// any order.
TEST(TreePanelLayout, ColumnCountChoice) {
  using S = TColumnCountSender;
  struct Case {
    S Sender;
    int Tag, Pos, Count;
    int WantPos, WantCount;
  };
  // PosButton, and Action with tag 99, flip the position between 0 and 1 and keep the count.
  // Another Action tag is itself the new count and puts the position back to 0: tag 3 at position
  // 1 gives 0 and 3, and tag 0 is a valid count. None and LeftPanel change nothing, even with tag
  // 4.
  const Case cases[] = {
      {S::PosButton, 0, 0, 5, 1, 5},  {S::PosButton, 0, 1, 5, 0, 5}, {S::Action, 99, 0, 5, 1, 5},
      {S::Action, 3, 1, 5, 0, 3},     {S::Action, 12, 0, 2, 0, 12},  {S::Action, 0, 0, 2, 0, 0},
      {S::None, 0, 1, 7, 1, 7},       {S::LeftPanel, 4, 0, 7, 0, 7},
  };
  for (const Case& c : cases) {
    const TColumnCountChoice r = ChooseColumnCount(c.Sender, c.Tag, c.Pos, c.Count);
    EXPECT_EQ(r.ColumnPos, c.WantPos) << int(c.Sender) << " " << c.Tag;
    EXPECT_EQ(r.ColumnCount, c.WantCount) << int(c.Sender) << " " << c.Tag;
  }
  // At position 0 the label counts the name column too, so 2 list columns read as 3; at position 1
  // the text carries no number.
  EXPECT_EQ(ColumnCountLabel(0, 2), QStringLiteral("<-3->"));
  EXPECT_EQ(ColumnCountLabel(0, 12), QStringLiteral("<-13->"));
  EXPECT_EQ(ColumnCountLabel(1, 2), QStringLiteral("<下段>"));
}

TEST(TreePanelLayout, WidthsHeightsAndTabs) {
  std::array<int, 13> widths{};
  widths.fill(40);
  // The name column differs from the list columns, so a sum that leaves it out or counts it twice
  // gives another total.
  widths[0] = 120;
  EXPECT_EQ(LeftTreeWidth(widths, 12), 120 + 12 * 40 + 21);  // all thirteen columns
  EXPECT_EQ(LeftTreeWidth(widths, 0), 141);
  EXPECT_EQ(LeftTreeWidth(widths, 3), 120 + 3 * 40 + 21);

  EXPECT_EQ(BottomTreeHeight(600, 33), 198);
  // The two halves together pin the rounding: half-up would turn 214.5 into 215, and cutting off
  // would turn 247.5 into 247.
  EXPECT_EQ(BottomTreeHeight(650, 33), 214);  // 214.5 to even
  EXPECT_EQ(BottomTreeHeight(750, 33), 248);  // 247.5 to even

  // At position 0 the larger tabs start between 3 and 4 columns; position 1 has them even with a
  // count of 0.
  EXPECT_EQ(ColumnTabSize(0, 3), (TColumnTabSize{125, 10}));
  EXPECT_EQ(ColumnTabSize(0, 4), (TColumnTabSize{187, 15}));
  EXPECT_EQ(ColumnTabSize(1, 0), (TColumnTabSize{187, 15}));

  // Hiding takes position 0, the flag and a value below 100 together; each of the other rows
  // breaks one of these.
  EXPECT_FALSE(SubNotebookHidden(0, true, 100));
  EXPECT_TRUE(SubNotebookHidden(0, true, 99));
  EXPECT_FALSE(SubNotebookHidden(0, false, 50));
  EXPECT_FALSE(SubNotebookHidden(1, true, 50));
}

TEST(TreePanelLayout, SplitterDrags) {
  // The bottom splitter: 10..90 % of the client height, rounded.
  EXPECT_EQ(BottomSplitterPercent(950, 1000), -1);
  EXPECT_EQ(BottomSplitterPercent(900, 1000), 90);
  // The range is tested after rounding: 90.4 becomes 90 and passes, 90.6 becomes 91 and is refused
  // with -1.
  EXPECT_EQ(BottomSplitterPercent(904, 1000), 90);
  EXPECT_EQ(BottomSplitterPercent(906, 1000), -1);
  EXPECT_EQ(BottomSplitterPercent(100, 1000), 10);
  EXPECT_EQ(BottomSplitterPercent(94, 1000), -1);
  // A client height of 0 gives -1 and must not reach the division.
  EXPECT_EQ(BottomSplitterPercent(100, 0), -1);

  // The left splitter: name column 120, list columns 40 (half of column 1
  // is 20): column i fits when its right edge + 41 reaches the width.
  std::array<int, 13> widths{};
  widths.fill(40);
  widths[0] = 120;
  struct Case {
    int Width, Count;
  };
  // The pairs 161/162 and 201/202 hold both sides of a step: the count changes one pixel past 120
  // + 20 + 21 = 161, then again one column width of 40 later. However wide the panel, 12 is the
  // limit.
  const Case cases[] = {{0, 0}, {161, 0}, {162, 1}, {201, 1}, {202, 2}, {641, 12}, {2000, 12}};
  for (const Case& c : cases) EXPECT_EQ(ColumnCountForWidth(widths, c.Width), c.Count) << c.Width;
}

TEST(TreePanelLayout, EdgeBarClicks) {
  using A = TEdgeBarAct;
  struct Case {
    int Tag;
    bool TreePin, PinTh, Pin;
    int Page;
    A Want;
  };
  // Tags 0 and 1 look at TreePin alone of the three pins. For tag 2 the page chooses the pin that
  // blocks the click: PinTh on page 0, Pin on pages 1 and 2. Page 3 and the unknown tag 5 do
  // nothing.
  const Case cases[] = {
      {0, false, false, false, 1, A::TreeLeft},  {0, true, false, false, 1, A::None},
      {1, false, true, true, 0, A::TreeBottom},  {1, true, false, false, 0, A::None},
      {2, false, false, false, 0, A::PinThumbIndex}, {2, false, true, false, 0, A::None},
      {2, false, true, false, 1, A::PinChartIndex},  {2, false, false, false, 2, A::PinChartIndex},
      {2, false, false, true, 1, A::None},       {2, false, false, false, 3, A::None},
      {5, false, false, false, 0, A::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EdgeBarClick(c.Tag, c.TreePin, c.PinTh, c.Pin, c.Page), c.Want) << c.Tag << " page " << c.Page;
}

TEST(TreePanelLayout, SortColorCode) {
  struct Case {
    int State, NatDir, Code;
  };
  // Direction 1 passes states 1 and 2 through, while directions 2 and 0 swap them. States 0 and 3
  // give no mark.
  const Case cases[] = {
      {0, 1, 0}, {0, 2, 0}, {1, 1, 1}, {2, 1, 2}, {1, 2, 2}, {2, 2, 1}, {1, 0, 2}, {2, 0, 1}, {3, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SortColorCode(c.State, c.NatDir), c.Code) << c.State << "/" << c.NatDir;
}

}  // namespace
