// The edge-panel step as a table over the modes, pins, pages and pointer.

#include "app/mainwindow/EdgePanels.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A 1000 x 700 window: chart top 110, left limit 120, status bar at 680,
// right bar at 986; a tree at the left is 300 wide, at the bottom starts at 460.
TEdgeInput Base(int autoPin, int page, int x, int y) {
  // The table probes the edges these values produce: the right windows begin at 1000 - 250 = 750,
  // the left tree ends at 300 and the bottom tree begins at 460. Fields not set here keep their
  // defaults, and the rows rely on them: nothing pinned, the tree and the index windows hidden,
  // the pointer inside the window.
  TEdgeInput in;
  in.AutoPinOpen = autoPin;
  in.Page = page;
  in.Mouse = {x, y};
  in.ChartClientTop = 50;
  in.CstClientTop = 40;
  in.CstClientRight = 1000;
  in.StatusBarTop = 680;
  in.CstBottomTop = 686;
  in.ClientHeight = 700;
  in.CstRightLeft = 986;
  in.CstRightTop = 41;
  in.TreeWidth = 300;
  in.TreeTop = 460;
  in.ChartIndexWidth = 250;
  in.ThumbIndexWidth = 250;
  return in;
}

TEST(EdgePanels, ReturnsEarly) {
  // Each entry sets up one reason to stop. The pins stop the step only when all three are set; the
  // table has rows with a single pin that still run.
  const std::function<void(TEdgeInput&)> stops[] = {
      [](TEdgeInput& i) { i.AutoPinOpen = 0; },
      [](TEdgeInput& i) { i.MainActive = false; },
      [](TEdgeInput& i) { i.TreePin = i.IndexPin = i.IndexPinTh = true; },
      [](TEdgeInput& i) { i.ChartWindowExists = false; },
      [](TEdgeInput& i) { i.Page = 3; },
      [](TEdgeInput& i) { i.Page = 4; },
      [](TEdgeInput& i) { i.QaVisible = true; },
  };
  for (const auto& stop : stops) {
    // In mode 2 on page 1 a pointer at (5, 200) opens the tree at the left, as the table's "open
    // left" row shows. An empty result therefore comes from the condition just applied, not from a
    // pointer that hits nothing.
    TEdgeInput in = Base(2, 1, 5, 200);
    stop(in);
    EXPECT_EQ(EdgePanels(in), TEdgeResult{});
  }
}

// One row: the input values, a change to them, then the expected result. ColumnPos is 0 for the
// tree at the left and 1 at the bottom. TreeVisible and ColumnPos are compared only in rows with
// ChangeTree set; elsewhere their values are placeholders. Right is compared in all rows.
struct Case {
  const char* Name;
  int AutoPin, Page, X, Y;
  std::function<void(TEdgeInput&)> Setup;
  bool LeftBar, BottomBar, ChangeTree, TreeVisible;
  int ColumnPos;
  bool Right;
};

TEST(EdgePanels, Table) {
  const auto none = [](TEdgeInput&) {};
  const auto treeLeft = [](TEdgeInput& i) { i.TreeVisible = true; };
  const auto treeBottom = [](TEdgeInput& i) {
    i.TreeVisible = true;
    i.ColumnPos = 1;
  };
  // Many rows come in pairs on both sides of a limit. The bottom bar shows at y 680 but not at
  // 679. On the thumbnails the right edge counts from 986 + 8 = 994, so 993 fails. A left tree 300
  // wide stays open up to x 312 and closes at 313; a bottom tree starting at 460 stays down to y
  // 450 and closes at 449. Opening at the left needs y above the limit of 120: 120 fails, 121
  // passes. A right window starting at 750 stays at 751 and closes at 750.
  const Case cases[] = {
      // Mode 1: only the bars, near the edges, below the chart's top.
      {"bar left", 1, 1, 5, 200, none, true, false, false, false, 0, false},
      {"bar left above chart top", 1, 1, 5, 109, none, false, false, false, false, 0, false},
      {"bar left beyond its width", 1, 1, 15, 200, none, false, false, false, false, 0, false},
      {"bar bottom", 1, 1, 500, 680, none, false, true, false, false, 0, false},
      {"bar bottom above status bar", 1, 1, 500, 679, none, false, false, false, false, 0, false},
      {"no bars when pinned", 1, 1, 5, 690, [](TEdgeInput& i) { i.TreePin = true; }, false, false, false, false, 0,
       false},
      {"no bars while tree shown", 1, 1, 5, 690, treeLeft, false, false, false, false, 0, false},
      {"no bars outside", 1, 1, 5, 690, [](TEdgeInput& i) { i.Inside = false; }, false, false, false, false, 0,
       false},
      {"bar right chart", 1, 1, 990, 200, none, false, false, false, false, 0, true},
      {"bar right above chart top", 1, 2, 990, 100, none, false, false, false, false, 0, false},
      {"bar right pinned", 1, 1, 990, 200, [](TEdgeInput& i) { i.IndexPin = true; }, false, false, false, false, 0,
       false},
      {"bar right layout panel", 1, 1, 990, 200, [](TEdgeInput& i) { i.LayoutPanelExpanded = true; }, false, false,
       false, false, 0, false},
      {"bar right thumbs needs 8 more", 1, 0, 993, 200, none, false, false, false, false, 0, false},
      {"bar right thumbs", 1, 0, 994, 200, none, false, false, false, false, 0, true},
      {"bar right thumbs scroll end", 1, 0, 994, 200, [](TEdgeInput& i) { i.OverThumbScrollEnd = true; }, false,
       false, false, false, 0, false},
      // Mode 2: the tree opens at the edge and closes when left.
      {"open left", 2, 1, 5, 200, none, false, false, true, true, 0, false},
      {"open left needs the left limit", 2, 1, 5, 120, none, false, false, false, false, 0, false},
      {"open left on the thumbnails", 2, 0, 10, 121, none, false, false, true, true, 0, false},
      {"stays open within 12", 2, 1, 312, 300, treeLeft, false, false, false, false, 0, false},
      {"closes beyond 12", 2, 1, 313, 300, treeLeft, false, false, true, false, 0, false},
      {"pinned stays", 2, 1, 500, 300, [](TEdgeInput& i) { i.TreeVisible = i.TreePin = true; }, false, false, false,
       false, 0, false},
      {"pinned at bottom stays", 2, 1, 500, 300,
       [](TEdgeInput& i) {
         // Only the pin holds this tree: y 300 is well above 450, where an unpinned bottom tree
         // closes.
         i.TreeVisible = i.TreePin = true;
         i.ColumnPos = 1;
       },
       false, false, false, false, 1, false},
      {"open bottom", 2, 1, 500, 691, none, false, false, true, true, 1, false},
      {"bottom stays near its top", 2, 1, 500, 450, treeBottom, false, false, false, false, 0, false},
      {"bottom closes above", 2, 1, 500, 449, treeBottom, false, false, true, false, 1, false},
      {"bottom stays at the left edge", 2, 1, 5, 600, treeBottom, false, false, false, false, 0, false},
      // Mode 2, right side: opens at the edge, stays while over it.
      {"index opens", 2, 1, 990, 200, none, false, false, false, false, 0, true},
      {"index needs chart top", 2, 1, 990, 110, none, false, false, false, false, 0, false},
      {"index stays over it", 2, 1, 751, 200, [](TEdgeInput& i) { i.ChartIndexVisible = true; }, false, false, false,
       false, 0, true},
      {"index closes", 2, 1, 750, 200, [](TEdgeInput& i) { i.ChartIndexVisible = true; }, false, false, false, false,
       0, false},
      {"index pinned", 2, 2, 100, 200, [](TEdgeInput& i) { i.IndexPin = true; }, false, false, false, false, 0, true},
      {"index layout panel", 2, 1, 990, 200,
       [](TEdgeInput& i) {
         // The expanded layout panel wins over the pin, so the right window stays hidden even with
         // the pointer at its edge.
         i.IndexPin = true;
         i.LayoutPanelExpanded = true;
       },
       false, false, false, false, 0, false},
      {"thumb window opens", 2, 0, 994, 200, none, false, false, false, false, 0, true},
      {"thumb window stays shown", 2, 0, 751, 200, [](TEdgeInput& i) { i.ThumbIndexVisible = true; }, false, false,
       false, false, 0, true},
      {"thumb window closes", 2, 0, 700, 200, [](TEdgeInput& i) { i.ThumbIndexVisible = true; }, false, false, false,
       false, 0, false},
      {"thumb window pinned", 2, 0, 100, 200,
       [](TEdgeInput& i) {
         // The thumbnail page has a pin of its own, IndexPinTh. At x 100 the pointer is far from
         // the window, so the pin alone keeps it.
         i.IndexPinTh = true;
         i.ThumbIndexVisible = true;
       },
       false, false, false, false, 0, true},
  };
  for (const Case& c : cases) {
    TEdgeInput in = Base(c.AutoPin, c.Page, c.X, c.Y);
    // Setup must run after Base, since it overrides the defaults and Base's values.
    c.Setup(in);
    const TEdgeResult r = EdgePanels(in);
    // Ran tells a step that decided to change nothing from one that returned early; many rows
    // expect no bar and no change.
    EXPECT_TRUE(r.Ran) << c.Name;
    EXPECT_EQ(r.LeftBar, c.LeftBar) << c.Name;
    EXPECT_EQ(r.BottomBar, c.BottomBar) << c.Name;
    EXPECT_EQ(r.ChangeTree, c.ChangeTree) << c.Name;
    if (c.ChangeTree) {
      EXPECT_EQ(r.TreeVisible, c.TreeVisible) << c.Name;
      EXPECT_EQ(r.ColumnPos, c.ColumnPos) << c.Name;
    }
    EXPECT_EQ(r.RightVisible, c.Right) << c.Name;
    // The mode decides which part of the right side RightVisible speaks for: the bar in mode 1,
    // the window in mode 2. The two flags must not both be set.
    EXPECT_EQ(r.SetRightBar, c.AutoPin == 1) << c.Name;
    EXPECT_EQ(r.SetRightWindow, c.AutoPin == 2) << c.Name;
  }
}

TEST(EdgePanels, LinesFollowTheDataPanelAndBars) {
  TEdgeInput in = Base(1, 1, 0, 0);
  in.DataPanelVisible = true;
  in.DataPanelHeight = 40;
  // The data panel's height moves both lines down: 110 + 40 = 150 and 120 + 40 = 160.
  EXPECT_EQ(EdgeChartTop(in), 150);
  EXPECT_EQ(EdgeLeftLimit(in), 160);
  in.Page = 0;  // the thumbnails have no data panel above their grid
  EXPECT_EQ(EdgeChartTop(in), 110);
  EXPECT_EQ(EdgeLeftLimit(in), 160);
  // The bottom line is taken from the first bar that is visible: the status bar's top, 680, then
  // the function bar's bottom, 690, and with both hidden the bottom edge bar's top, 686.
  EXPECT_EQ(EdgeBottomLine(in), 680);
  in.StatusBarVisible = false;
  in.FuncBarVisible = true;
  in.FuncBarBottom = 690;
  EXPECT_EQ(EdgeBottomLine(in), 690);
  in.FuncBarVisible = false;
  EXPECT_EQ(EdgeBottomLine(in), 686);
}

}  // namespace
