// The layout rules without a window: the chart area, the sizes of each
// placement, the pane a slot takes, the period links, the double-click's
// single layout and the editor's row check.

#include "chartwindow/ChartLayouts.h"

#include <gtest/gtest.h>

namespace {

// The two panels act on different sides: the data panel takes 62 off the height (662 to 600), the
// pinned panel 200 off the width (1200 to 1000), and the latter only while it is pinned but not
// visible.
TEST(ChartLayoutsTest, ChartAreaKeepsRoomForThePinnedPanelAndLeavesOutTheDataPanel) {
  struct {
    const char* Name;
    TChartAreaInput In;
    int W, H;
  } const cases[] = {
      {"nothing taken", {1000, 662, false, false, 200, false, 62}, 1000, 662},
      {"data panel shown", {1000, 662, false, false, 200, true, 62}, 1000, 600},
      {"pinned panel hidden: room kept", {1200, 600, true, false, 200, false, 62}, 1000, 600},
      {"pinned panel visible: no room", {1200, 600, true, true, 200, false, 62}, 1200, 600},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    ChartAreaSize(c.In, w, h);
    EXPECT_EQ(w, c.W) << c.Name;
    EXPECT_EQ(h, c.H) << c.Name;
  }
}

// Equal splits truncate and percentage splits round half to even, so the same place can differ by
// layout. Three pixels go off for each gap: halves of 1000 are 997 / 2 = 498, thirds (1000 - 6) /
// 3 = 331.
TEST(ChartLayoutsTest, PlacementSizesTruncateAndRoundPercentagesToEven) {
  const TLayoutShares shares;  // 44, 36, 50
  struct {
    const char* Name;
    int Layout, Place, W, H;
    TPlaceSizes Want;
  } const cases[] = {
      // 997 x 36 / 100 = 358.92; 597 x 50 / 100 = 298.5 goes to the even 298.
      {"layout 7 takes Chart3L and Chart3H", 7, 5, 1000, 600, {359, 0, 298, 0}},
      {"layout 12 on the same place halves", 12, 5, 1000, 600, {498, 0, 298, 0}},
      {"layout 1 takes Chart2L of W - 3", 1, 1, 1000, 600, {439, 0, 0, 0}},  // 438.68
      {"layout 8, also place 1, halves", 8, 1, 1000, 600, {498, 0, 0, 0}},
      {"three across", 9, 2, 1000, 600, {331, 331, 0, 0}},
      {"two down", 10, 3, 1000, 600, {0, 0, 298, 0}},
      {"three down", 11, 4, 1000, 600, {0, 0, 198, 198}},
      {"four", 13, 6, 1001, 601, {499, 0, 299, 0}},
      {"one pane: nothing to size", 2, 0, 1000, 600, {}},
      {"place outside 0..6", 2, 9, 1000, 600, {}},
  };
  // The first two sizes are widths and the last two heights. Zero means that there is nothing to
  // size, which is also the answer for an unknown place.
  for (const auto& c : cases) EXPECT_EQ(PlaceSizes(c.Layout, c.Place, c.W, c.H, shares), c.Want) << c.Name;
  EXPECT_EQ(PercentOf(10, 25), 2) << "2.5 goes to the even 2";
  EXPECT_EQ(PercentOf(10, 35), 4) << "3.5 goes to the even 4";
}

// A visible pane is never chosen, even when it already shows the wanted bar kind.
TEST(ChartLayoutsTest, PaneChoicePrefersAHiddenPaneOfTheBarKind) {
  const std::array<TChartStyle, 4> styles{chtFun, chtDay, chtWeek, chtMon};
  EXPECT_EQ(ChoosePane({false, false, false, false}, styles, chtWeek), 2);
  EXPECT_EQ(ChoosePane({false, false, true, false}, styles, chtWeek), 0) << "the first hidden pane";
  // The weekly pane 2 is taken, so the choice falls to pane 1, the first hidden one, although it
  // is a daily pane.
  EXPECT_EQ(ChoosePane({true, false, true, false}, styles, chtWeek), 1);
  // With no pane hidden the result is -1, though pane 1 has the wanted kind.
  EXPECT_EQ(ChoosePane({true, true, true, true}, styles, chtDay), -1);
}

// The first array leads from a pane to the next shorter period, the second to the next longer,
// with -1 for no link. With month, week and day in panes 0 to 2, pane 0 leads to 1 and 1 to 2, and
// back. Month and day do not link directly when the week is absent.
TEST(ChartLayoutsTest, PeriodsLinkMonthToWeekToDayAndNeverMinutes) {
  struct {
    const char* Name;
    std::array<bool, 4> Visible;
    std::array<TChartStyle, 4> Styles;
    TPeriodLinks Want;
  } const cases[] = {
      {"month, week and day",
       {true, true, true, false},
       {chtMon, chtWeek, chtDay, chtFun},
       {{1, 2, -1, -1}, {-1, 0, 1, -1}}},
      {"week and month",
       {true, true, false, false},
       {chtWeek, chtMon, chtDay, chtFun},
       {{-1, 0, -1, -1}, {1, -1, -1, -1}}},
      {"day and week",
       {true, true, false, false},
       {chtDay, chtWeek, chtMon, chtFun},
       {{-1, 0, -1, -1}, {1, -1, -1, -1}}},
      {"day and month only", {true, true, false, false}, {chtDay, chtMon, chtWeek, chtFun}, {}},
      {"four days", {true, true, true, true}, {chtDay, chtDay, chtDay, chtDay}, {}},
      {"last pane of a kind counts",
       {true, true, true, false},
       {chtDay, chtDay, chtWeek, chtFun},
       {{-1, -1, 1, -1}, {-1, 2, -1, -1}}},
      {"hidden panes do not count", {false, true, false, false}, {chtMon, chtWeek, chtDay, chtFun}, {}},
  };
  // Where two daily panes stand beside a weekly one, only the later daily pane is linked, in both
  // directions; pane 0 stays at -1.
  for (const auto& c : cases) EXPECT_EQ(LinkPeriods(c.Visible, c.Styles), c.Want) << c.Name;
}

TEST(ChartLayoutsTest, DoubleClickFindsTheFirstSinglePaneLayoutOfTheBarKind) {
  std::array<TLayoutRec, LayoutCount> layouts = DefLayouts;
  EXPECT_EQ(FindSingleLayout(layouts, chtWeek), 4);
  EXPECT_EQ(FindSingleLayout(layouts, chtFun), 0);
  // Place 1 is a two-pane arrangement, so the only weekly single layout drops out and the search
  // returns -1, not a layout of another kind.
  layouts[4].Place = 1;
  EXPECT_EQ(FindSingleLayout(layouts, chtWeek), -1);
}

// Cells are checked from left to right and the first failure is returned. How many slots must be
// filled depends on the place, so the same styles can pass for one pane and fail for two.
TEST(ChartLayoutsTest, EditorRowCheckMarksTheFirstFailingCell) {
  auto row = [](const char* title, int place, std::array<const char*, 4> styles) {
    TLayoutRowTexts t;
    t.Title = QString::fromUtf8(title);
    // A negative place stands for a name that is not in the list, here "x".
    t.Place = place >= 0 ? LayoutPlaces[size_t(place)] : QStringLiteral("x");
    for (size_t k = 0; k < 4; ++k) t.Styles[k] = QString::fromUtf8(styles[k]);
    return t;
  };
  struct {
    const char* Name;
    TLayoutRowTexts Texts;
    TLayoutCol Want;
  } const cases[] = {
      {"empty title", row("", 0, {"日足", "----", "----", "----"}), lcTitle},
      {"no place name", row("A", -1, {"日足", "----", "----", "----"}), lcPlace},
      {"slot 1 always needed", row("A", 0, {"----", "----", "----", "----"}), lcStyle1},
      {"one pane needs only slot 1", row("A", 0, {"日足", "----", "----", "----"}), lcNone},
      {"two across need slot 2", row("A", 1, {"日足", "----", "----", "----"}), lcStyle2},
      {"three down need slot 3", row("A", 4, {"日足", "週足", "----", "----"}), lcStyle3},
      {"four need slot 4", row("A", 6, {"日足", "週足", "月足", "----"}), lcStyle4},
      {"three across pass", row("A", 2, {"分足", "日足", "週足", "----"}), lcNone},
  };
  for (const auto& c : cases) {
    TLayoutRec r;
    EXPECT_EQ(CheckLayoutRow(c.Texts, r), c.Want) << c.Name;
  }

  // A pass stores the row: modes 0 become 8, unused slots as read.
  TLayoutRowTexts t = row("Ｚ", 1, {"日足", "週足", "月足", "----"});
  // Only the zeros are replaced: 0, 12, 0, 0 becomes 8, 12, 8, 8. Slot 3 keeps its monthly style
  // although two panes do not use it.
  t.Inis = {0, 12, 0, 0};
  TLayoutRec r;
  // The active slot is not among the row's texts, so it is set beforehand and the check has to
  // leave it at 2.
  r.Index = 2;
  ASSERT_EQ(CheckLayoutRow(t, r), lcNone);
  const TLayoutRec want{QStringLiteral("Ｚ"), 1, 2, 3, 4, 0, 8, 12, 8, 8, 2};
  EXPECT_EQ(r, want);
  // The other direction, from a stored row to the editor's texts, where an unused slot reads
  // "----".
  const TLayoutRowTexts back = LayoutRowTexts(DefLayouts[7]);
  EXPECT_EQ(back.Place, QStringLiteral("┤３画面"));
  EXPECT_EQ(back.Styles[0], QStringLiteral("月足"));
  EXPECT_EQ(back.Styles[3], QStringLiteral("----"));
}

// Works on a copy of the defaults, and row 4 is the single weekly layout at first. The row is
// mended one cell at a time, so each store reports the next missing slot until it passes.
TEST(ChartLayoutsTest, EditorButtonsStoreACheckedRowOrPutTheDefaultBack) {
  std::array<TLayoutRec, LayoutCount> layouts = DefLayouts;
  TLayoutRowTexts t = LayoutRowTexts(DefLayouts[4]);
  t.Place = LayoutPlaces[4];  // 縦３画面 without 足種２ and 足種３
  TLayoutRowResult res = StoreLayoutRow(layouts, 4, t);
  EXPECT_EQ(res.ErrorCol, lcStyle2);
  EXPECT_EQ(res.Status, "エラーです、修正して下さい");
  EXPECT_EQ(layouts[4], DefLayouts[4]) << "a failed check keeps the old row";

  // Slot 2 is filled now, so the mark moves on to slot 3.
  t.Styles = {"週足", "日足", "----", "----"};
  EXPECT_EQ(StoreLayoutRow(layouts, 4, t).ErrorCol, lcStyle3);
  t.Styles[2] = "月足";
  res = StoreLayoutRow(layouts, 4, t);
  EXPECT_EQ(res.ErrorCol, lcNone);
  EXPECT_TRUE(res.Status.isEmpty());
  EXPECT_EQ(layouts[4].Place, 4);
  EXPECT_EQ(layouts[4].Style3, int(chtMon));
  EXPECT_EQ(layouts[4].Index, 1) << "the active slot stays";
  EXPECT_EQ(FindSingleLayout(layouts, chtWeek), -1) << "no single weekly layout any more";

  // Puts the whole row back, so the double-click search finds the weekly layout at 4 again.
  ResetLayoutRow(layouts, 4);
  EXPECT_EQ(layouts[4], DefLayouts[4]);
  EXPECT_EQ(FindSingleLayout(layouts, chtWeek), 4);
}

}  // namespace
