/*
 * Checks the arithmetic that turns a control, an item index and an aim number into a point to
 * click, and the helpers that pace, route and name such actions. TFakeShape answers the geometry
 * questions of TargetOf from maps that a case fills in, so no real window is needed. Builders such
 * as Tree, Grid and Chart prepare these shapes, Cases pairs them with the other arguments and an
 * expected result, and one test runs the whole table. The remaining tests call plain functions
 * with fixed numbers and share no state with the table.
 */
#include "app/qa/QaTargets.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A control as TargetOf reads it, with the rectangles a case sets.
struct TFakeShape : TQaShape {
  TQaKind K = TQaKind::Other;
  QRect R{100, 200, 80, 20};
  // Keyed by item index. An index without an entry reads as a null rectangle, which is how a case
  // says that the item is not drawn.
  std::map<int, QRect> Items;
  int Height = 0;
  std::map<int, QRect> Columns;
  // Keyed by column, then row. The key {-1, -1} holds the rectangle that the data grid case
  // expects for its current row.
  std::map<std::pair<int, int>, QRect> Cells;
  QRect Bar;
  std::map<int, QPoint> Points;

  TQaKind Kind() const override { return K; }
  QRect Rect() const override { return R; }
  QRect ItemRect(int i) const override { return Items.count(i) ? Items.at(i) : QRect(); }
  int ItemHeight() const override { return Height; }
  QRect ColumnRect(int c) const override { return Columns.count(c) ? Columns.at(c) : QRect(); }
  QRect CellRect(int c, int r) const override { return Cells.count({c, r}) ? Cells.at({c, r}) : QRect(); }
  QRect ScrollBarRect() const override { return Bar; }
  // Unlike the rectangle getters, a missing point is reported as nullopt, because (0, 0) would be
  // a valid position.
  std::optional<QPoint> ChartPoint(int i) const override {
    if (!Points.count(i)) return std::nullopt;
    return Points.at(i);
  }
};

// The target a case expects. Cases fill it by position, so the field order matters: centre, half
// width, half height, page, key, popup item, drop-down. The defaults stand for a plain click: a
// half size of 2 by 0, no page (-1), no key (0) and no popup item (-1).
struct TExpect {
  QPoint Centre;
  int W = 2, H = 0;
  int Page = -1, Key = 0, PopupItem = -1;
  bool DropDown = false;
};

// One row of the table, also filled by position. MenuKey and Clicking are neighbouring bools, so
// swapping them still compiles. An empty Expect means that TargetOf must find no target.
struct TCase {
  const char* Name;
  TFakeShape Shape;
  int Index, Aim;
  bool MenuKey, Clicking;
  std::optional<TExpect> Expect;
};

// The default rectangle puts the centre at (140, 210), as 100 + 80 / 2 and 200 + 20 / 2.
// QRect::center() would give (139, 209), since its right and bottom edges lie one pixel inside, so
// the two must not be mixed.
TFakeShape Shape(TQaKind k, QRect r = QRect(100, 200, 80, 20)) {
  TFakeShape s;
  s.K = k;
  s.R = r;
  return s;
}

// Works on its own copy of the shape and returns it, so calls can be nested inside a table row
// without touching another case.
TFakeShape With(TFakeShape s, int item, QRect r) {
  s.Items[item] = r;
  return s;
}

// A tree 200 x 100 at (0, 0) with 18-px rows, a 16-px scroll bar and four
// columns.
TFakeShape Tree() {
  TFakeShape s = Shape(TQaKind::Tree, QRect(0, 0, 200, 100));
  s.Height = 18;
  s.Bar = QRect(184, 0, 16, 100);
  // The columns are one pixel high on purpose: a case takes its x from here but its y from the row
  // height. Row 2 covers 36 to 54, so its middle is 45, and the column aims expect 44. Column 3
  // ends at 180, so the aim before its end expects 174.
  s.Columns = {{0, QRect(0, 0, 60, 1)}, {1, QRect(60, 0, 60, 1)}, {2, QRect(120, 0, 30, 1)}, {3, QRect(150, 0, 30, 1)}};
  return s;
}

// Serves all grid kinds. Index 11 is expected at column 0, row 11 and index 111 at column 1, row
// 11, so an index reads as column * 100 + row. The column grid instead takes index 3 as the
// column, with row 4.
TFakeShape Grid(TQaKind k) {
  TFakeShape s = Shape(k, QRect(0, 0, 300, 300));
  s.Cells[{0, 11}] = QRect(10, 110, 40, 10);
  s.Cells[{1, 11}] = QRect(50, 110, 40, 10);
  s.Cells[{3, 4}] = QRect(200, 40, 60, 20);
  // The centre of this cell is (70, 69); the data grid case expects (82, 69), which is 12 px
  // further right.
  s.Cells[{-1, -1}] = QRect(20, 60, 100, 18);
  return s;
}

// Point 3 counts with Aim 17. With that aim a missing point gives no target, while any other aim
// falls back to the centre of the whole chart, (200, 150).
TFakeShape Chart() {
  TFakeShape s = Shape(TQaKind::Chart, QRect(0, 0, 400, 300));
  s.Points[3] = QPoint(150, 120);
  return s;
}

TFakeShape Lookup() { return Shape(TQaKind::LookupCombo); }

// Its centre is (320, 10) with half sizes 20 and 10. The drop-down arrow is expected 9 px before
// the right edge: 300 + 40 - 9 = 331.
const QRect kItem(300, 0, 40, 20);  // a menu-bar item, a tab, a popup item ...

// Expected values are written out rather than computed, so they check the formulas independently.
// A closed list is the least obvious: the control ends at 220, so item 2 with 16-px rows lies at
// 220 + 8 + 2 * 16 = 260. The own combo uses rows of 15, giving 220 + 7 + 30 = 257. Menu-bar tabs
// select page index - 3, so tab 7 gives page 4, but with MenuKey they carry a key and no page.
std::vector<TCase> Cases() {
  return {
      // The menu bar: the recorded item rectangle; keys or pages.
      {"menu bar item, centre and half sizes", With(Shape(TQaKind::MenuBar), 8, kItem), 8, 0, false, true,
       TExpect{{320, 10}, 20, 10}},
      {"menu bar item, Aim 1 the drop-down arrow", With(Shape(TQaKind::MenuBar), 8, kItem), 8, 1, false, true,
       TExpect{{331, 10}, 9, 10}},
      {"menu bar tab with MenuKey carries Alt+S", With(Shape(TQaKind::MenuBar), 3, kItem), 3, 0, true, true,
       TExpect{{320, 10}, 20, 10, -1, 'S'}},
      {"menu bar item 9 with MenuKey carries Alt+O", With(Shape(TQaKind::MenuBar), 9, kItem), 9, 0, true, true,
       TExpect{{320, 10}, 20, 10, -1, 'O'}},
      {"menu bar item 8 with MenuKey carries nothing", With(Shape(TQaKind::MenuBar), 8, kItem), 8, 0, true, true,
       TExpect{{320, 10}, 20, 10}},
      {"menu bar tab 3 selects page 0", With(Shape(TQaKind::MenuBar), 3, kItem), 3, 0, false, true,
       TExpect{{320, 10}, 20, 10, 0}},
      {"menu bar tab 7 selects page 4", With(Shape(TQaKind::MenuBar), 7, kItem), 7, 0, false, true,
       TExpect{{320, 10}, 20, 10, 4}},
      {"menu bar item 12 carries F1", With(Shape(TQaKind::MenuBar), 12, kItem), 12, 0, false, true,
       TExpect{{320, 10}, 20, 10, -1, QaKeyF1}},
      {"menu bar item not drawn", Shape(TQaKind::MenuBar), 4, 0, false, true, std::nullopt},
      {"menu bar itself is any other control", Shape(TQaKind::MenuBar), -1, 0, false, true, TExpect{{140, 210}, 40, 10}},
      // Combos: closed lists open below the control.
      {"combo itself", [] { auto s = Shape(TQaKind::Combo); s.Height = 16; return s; }(), -1, 0, false, true,
       TExpect{{140, 210}}},
      {"combo itself, Aim 1 the arrow", Shape(TQaKind::Combo), -1, 1, false, true, TExpect{{171, 210}, 9, 0}},
      {"closed combo item 2", [] { auto s = Shape(TQaKind::Combo); s.Height = 16; return s; }(), 2, 0, false, true,
       TExpect{{140, 220 + 8 + 32}, 2, 8, -1, 0, -1, true}},
      {"closed own combo item 2, one pixel less a row",
       [] { auto s = Shape(TQaKind::KvCombo); s.Height = 16; return s; }(), 2, 0, false, true,
       TExpect{{140, 220 + 7 + 30}, 2, 7, -1, 0, -1, true}},
      {"shown combo list item", [] { auto s = With(Shape(TQaKind::Combo), 1, QRect(100, 240, 80, 16)); s.Height = 16; return s; }(),
       1, 0, false, true, TExpect{{140, 248}, 2, 8}},
      // Group buttons.
      {"group button 5", With(Shape(TQaKind::GroupBar), 5, QRect(40, 60, 16, 16)), 5, 0, false, true,
       TExpect{{48, 68}, 8, 8}},
      {"group button above 79", With(Shape(TQaKind::GroupBar), 80, QRect(40, 60, 16, 16)), 80, 0, false, true,
       std::nullopt},
      // Tree rows and their aims.
      {"tree row 2, centre without the scroll bar", Tree(), 2, 0, false, true, TExpect{{92, 45}}},
      {"tree Aim 2 first check box", Tree(), 2, 2, false, true, TExpect{{29, 44}, 9, 0}},
      {"tree Aim 3 second check box", Tree(), 2, 3, false, true, TExpect{{39, 44}, 9, 0}},
      {"tree Aim 4 column 0", Tree(), 2, 4, false, true, TExpect{{30, 44}}},
      {"tree Aim 5 column 1", Tree(), 2, 5, false, true, TExpect{{90, 44}}},
      {"tree Aim 6 column 2", Tree(), 2, 6, false, true, TExpect{{135, 44}}},
      {"tree Aim 7 before column 2's end", Tree(), 2, 7, false, true, TExpect{{144, 44}}},
      {"tree Aim 8 before column 3's end", Tree(), 2, 8, false, true, TExpect{{174, 44}}},
      {"tree Aim 9 the scroll bar's middle", Tree(), 2, 9, false, true, TExpect{{192, 50}}},
      // Grids, when clicked.
      {"grid cell 11", Grid(TQaKind::KvGrid), 11, 0, false, true, TExpect{{30, 115}}},
      {"grid cell 111", Grid(TQaKind::KvGrid), 111, 0, false, true, TExpect{{70, 115}}},
      {"grid not clicked is the control", Grid(TQaKind::KvGrid), 11, 0, false, false, TExpect{{150, 150}, 150, 150}},
      {"data grid current row, 12 px right", Grid(TQaKind::DBGrid), -1, 0, false, true, TExpect{{82, 69}}},
      {"column grid column 3 of row 4", Grid(TQaKind::ColumnGrid), 3, 0, false, false, TExpect{{230, 50}}},
      // Tabs and menus.
      {"tab 1", With(Shape(TQaKind::TabBar), 1, kItem), 1, 0, false, true, TExpect{{320, 10}}},
      {"page-control tab 1, 2 px lower", With(Shape(TQaKind::PageControl), 1, kItem), 1, 0, false, true,
       TExpect{{320, 12}}},
      {"popup item runs", With(Shape(TQaKind::PopupMenu), 2, kItem), 2, 0, false, true,
       TExpect{{320, 10}, 2, 0, -1, 0, 2}},
      {"popup not displayed", Shape(TQaKind::PopupMenu), 2, 0, false, true, std::nullopt},
      {"radio bar item", With(Shape(TQaKind::RadioBar), 0, kItem), 0, 0, false, true, TExpect{{320, 10}}},
      {"radio bar item, Aim 1", With(Shape(TQaKind::RadioBar), 0, kItem), 0, 1, false, true, TExpect{{320, 10}, 8, 0}},
      // Scroll bars, up-downs, radio groups.
      {"scroll bar centre", Shape(TQaKind::ScrollBar), -1, 0, false, true, TExpect{{140, 210}}},
      {"scroll bar Aim 10 left arrow", Shape(TQaKind::ScrollBar), -1, 10, false, true, TExpect{{109, 210}, 9, 0}},
      {"scroll bar Aim 11 right arrow", Shape(TQaKind::ScrollBar), -1, 11, false, true, TExpect{{171, 210}, 9, 0}},
      {"up-down a quarter in", Shape(TQaKind::UpDown), -1, 0, false, true, TExpect{{120, 210}, 20, 0}},
      {"radio group a quarter in", Shape(TQaKind::RadioGroup), 2, 0, false, true, TExpect{{120, 210}, 20, 0}},
      // The chart's demonstration points.
      {"chart point 3, Aim 17", Chart(), 3, 17, false, true, TExpect{{150, 120}, 10, 10}},
      {"chart without the point", Chart(), 4, 17, false, true, std::nullopt},
      {"chart without Aim 17 is the control", Chart(), 3, 0, false, true, TExpect{{200, 150}, 200, 150}},
      // Any other control.
      {"other, centre and half sizes", Shape(TQaKind::Other), -1, 0, false, true, TExpect{{140, 210}, 40, 10}},
      {"other, Aim 1 the arrow", Shape(TQaKind::Other), -1, 1, false, true, TExpect{{171, 210}, 9, 10}},
      {"other, Aim 12 left edge", Shape(TQaKind::Other), -1, 12, false, true, TExpect{{105, 210}, 5, 0}},
      {"other, Aim 13 bottom edge", Shape(TQaKind::Other), -1, 13, false, true, TExpect{{140, 220}, 2, 5}},
      {"other, Aim 14 right edge", Shape(TQaKind::Other), -1, 14, false, true, TExpect{{180, 210}, 5, 0}},
      {"other, Aim 15 45 px before the right", Shape(TQaKind::Other), -1, 15, false, true, TExpect{{135, 210}}},
      {"lookup combo 2 px up and left", Lookup(), -1, 0, false, true, TExpect{{138, 208}, 40, 10}},
  };
}

// Runs every row of the table through TargetOf; the trace adds the name of the case to a failure
// message.
TEST(QaTargets, TargetOfEachControlAndAim) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    const std::optional<TQaTarget> t = TargetOf(c.Shape, c.Index, c.Aim, c.MenuKey, c.Clicking);
    // Must come before the field checks, which dereference both optionals. A mismatch ends the
    // whole test, so later rows are not run.
    ASSERT_EQ(t.has_value(), c.Expect.has_value());
    // Both sides are empty here, so there are no fields to compare.
    if (!t) continue;
    EXPECT_EQ(t->Centre, c.Expect->Centre);
    EXPECT_EQ(t->W, c.Expect->W);
    EXPECT_EQ(t->H, c.Expect->H);
    EXPECT_EQ(t->Page, c.Expect->Page);
    EXPECT_EQ(t->Key, c.Expect->Key);
    EXPECT_EQ(t->PopupItem, c.Expect->PopupItem);
    EXPECT_EQ(t->DropDown, c.Expect->DropDown);
  }
}

TEST(QaTargets, PauseFollowsTheSpeed) {
  // The values sit on both sides of each border: 250 still gives no pause, 251 the first one, 749
  // is the last with 1000 ms and 750 the first with 2000 ms.
  const struct {
    int Wait, Ms;
  } cases[] = {{100, 0}, {250, 0}, {251, 1000}, {500, 1000}, {749, 1000}, {750, 2000}, {1000, 2000}};
  for (const auto& c : cases) EXPECT_EQ(QaPauseMs(c.Wait), c.Ms) << c.Wait;
}

TEST(QaTargets, RoundingTakesHalvesToEven) {
  // Exact halves go to the even neighbour, so 3/2 and 5/2 both give 2, and negative values mirror
  // this: -3/2 gives -2. Other fractions go to the nearest integer, as 8/3 gives 3.
  const struct {
    long long Num, Den;
    int Want;
  } cases[] = {{1, 2, 0}, {3, 2, 2}, {5, 2, 2}, {-1, 2, 0}, {-3, 2, -2}, {7, 3, 2}, {-7, 3, -2}, {8, 3, 3}};
  for (const auto& c : cases) EXPECT_EQ(QaDivRound(c.Num, c.Den), c.Want) << c.Num << "/" << c.Den;
}

// The longer axis sets the number of steps. The start is part of the path, but the target is
// reached only if the distance is a multiple of 32: a move of 100 px ends at 96, one of 64 px ends
// on the target.
TEST(QaTargets, MovePathGoes32PixelsAStep) {
  // dist 100: 100 div 32 + 1 = 4 steps from the start.
  EXPECT_EQ(QaMovePath({0, 0}, {100, 0}), (std::vector<QPoint>{{0, 0}, {32, 0}, {64, 0}, {96, 0}}));
  // The shorter axis rounds halves to even: 3 x 32 / 64 = 1.5 -> 2, 1 x 32 / 64 = 0.5 -> 0.
  EXPECT_EQ(QaMovePath({0, 0}, {64, 3}), (std::vector<QPoint>{{0, 0}, {32, 2}, {64, 3}}));
  EXPECT_EQ(QaMovePath({0, 0}, {64, 1}), (std::vector<QPoint>{{0, 0}, {32, 0}, {64, 1}}));
  // Backwards and along y.
  EXPECT_EQ(QaMovePath({50, 50}, {50, 10}), (std::vector<QPoint>{{50, 50}, {50, 18}}));
  // A target under the pointer: no movement at all.
  EXPECT_TRUE(QaMovePath({7, 7}, {7, 7}).empty());
}

// Steps are 20 px here, and the target is appended once more at the end. A distance of 19 gives no
// full step, so the path is the target twice; 40 gives positions at 0, 20 and 40, then the target
// again. Even a zero distance yields two positions, unlike QaMovePath.
TEST(QaTargets, MenuPathReachesNearItemsInOneMove) {
  EXPECT_EQ(QaMenuPath({0, 0}, {19, 5}), (std::vector<QPoint>{{19, 5}, {19, 5}}));
  EXPECT_EQ(QaMenuPath({0, 0}, {40, 10}), (std::vector<QPoint>{{0, 0}, {20, 5}, {40, 10}, {40, 10}}));
  EXPECT_EQ(QaMenuPath({10, 10}, {10, 10}), (std::vector<QPoint>{{10, 10}, {10, 10}}));
}

// Ten equal parts plus the start, whatever the distance: position i lies at i / 10 of the way,
// with halves rounded to even.
TEST(QaTargets, DragPathHasElevenPositions) {
  const std::vector<QPoint> p = QaDragPath({0, 0}, {15, -100});
  ASSERT_EQ(p.size(), 11u);
  EXPECT_EQ(p[1], QPoint(2, -10));  // 1.5 -> 2
  EXPECT_EQ(p[3], QPoint(4, -30));  // 4.5 -> 4
  EXPECT_EQ(p[10], QPoint(15, -100));
}

// Even frames give 0 and odd frames 1. Frame 10 would be 0 by that rule but gives 2, so it has to
// be treated before the alternation.
TEST(QaTargets, BlinkFramesAreRedYellowAndBlueLast) {
  EXPECT_EQ(QaBlinkColour(0), 0);
  EXPECT_EQ(QaBlinkColour(1), 1);
  EXPECT_EQ(QaBlinkColour(8), 0);
  EXPECT_EQ(QaBlinkColour(9), 1);
  EXPECT_EQ(QaBlinkColour(10), 2);
}

TEST(QaTargets, KeysGoWithAltExceptTheFourPlainOnes) {
  for (int plain : {13, 37, 39, 112}) EXPECT_FALSE(QaKeyWithAlt(plain)) << plain;
  // A lower-case letter gets Alt as well, and so does 40, although it lies close to the plain 37
  // and 39.
  for (int alt : {int('S'), int('C'), int('B'), int('T'), int('P'), int('O'), int('x'), 40}) EXPECT_TRUE(QaKeyWithAlt(alt)) << alt;
}

// Item names come from a table and cannot be built from the letters: E with 1 gives mnuEColumnA,
// while E with 0 gives mnuEColumn0. The item letter may be lower case, and an unknown menu or
// letter gives an empty name.
TEST(QaTargets, MenuLetterTables) {
  const struct {
    const char *Menu, *Letter, *Item;
  } cases[] = {
      {"F", "B", "actBackup"},   {"F", "R", "actRestore"},   {"F", "X", "actFX"},        {"F", "b", "actBackup"},
      {"F", "Q", ""},            {"E", "1", "mnuEColumnA"},  {"E", "0", "mnuEColumn0"},  {"E", "I", "actScrGrpOut"},
      {"V", "F", ""},            {"M", "D", "actKBDel"},     {"M", "Z", "actMaster"},    {"O", "O", "actOption"},
      {"O", "C", "actChartOp"},  {"H", "Q", "actQA"},        {"H", "S", "actWebGroup"},  {"Z", "B", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QaMenuItemName(QLatin1String(c.Menu), QLatin1String(c.Letter)), QLatin1String(c.Item))
        << c.Menu << " " << c.Letter;
  EXPECT_EQ(QaMenuName(QStringLiteral("F")), QStringLiteral("mnuFile"));
  EXPECT_EQ(QaMenuName(QStringLiteral("H")), QStringLiteral("mnuHelp"));
  EXPECT_TRUE(QaMenuName(QStringLiteral("Q")).isEmpty());
}

// Edge letters work in either case and can be combined, each moving one axis: for this main window
// 200 px sideways and 20 px up or down. LB is therefore (500 - 200, 300 + 20). The names ending in
// e lie 50 px above their partners ending in s.
TEST(QaTargets, DragPoints) {
  const QRect main(100, 100, 800, 600);   // base point (500, 300)
  const QRect price(200, 150, 400, 300);  // splitter at (400, 450)
  const QRect grip(585, 440, 16, 20);     // centre (593, 450)
  const struct {
    const char* Name;
    std::optional<QPoint> Want;
  } cases[] = {
      {"", QPoint(500, 300)},          {"L", QPoint(300, 300)},         {"r", QPoint(700, 300)},
      {"T", QPoint(500, 280)},         {"b", QPoint(500, 320)},         {"LB", QPoint(300, 320)},
      {"rt", QPoint(700, 280)},        {"VSplit1s", QPoint(400, 450)},  {"VSplit1e", QPoint(400, 400)},
      {"VSplitAs", QPoint(593, 450)},  {"VSplitAe", QPoint(593, 400)},  {"PopVSplit", QPoint(593, 450)},
  };
  for (const auto& c : cases) EXPECT_EQ(QaDragPoint(QLatin1String(c.Name), main, price, grip), c.Want) << c.Name;
  // Without a chart the splitter points are nowhere.
  EXPECT_FALSE(QaDragPoint(QStringLiteral("VSplit1s"), main, {}, {}));
  EXPECT_FALSE(QaDragPoint(QStringLiteral("VSplitAs"), main, {}, {}));
}

}  // namespace
