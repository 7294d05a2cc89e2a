/*
 * Checks the grid's editing rules without showing a grid: texts and masks for the editor, pick
 * list size, match and placement, search by typed letters, and the cell that Enter goes to next.
 * The walk tests share a two-line TKvGridModel and ask FindEnterTarget for one step at a time,
 * which answers with a cell or with leaving the grid forward or backward. Walk positions are
 * physical rows, while cell locks, fixed rows and rows in use are given as logical rows.
 */
#include "controls/grid/KvGridEditRules.h"

#include <gtest/gtest.h>

#include "components/numbers/Dates.h"
#include "controls/grid/KvGridModel.h"

namespace {

TEST(KvGridEditRules, EditTextsInEditForm) {
  // Dates reach the grid as converted values in a QVariant, so the text has to come from the data
  // type, not from the variant.
  const QVariant day(QDateToDate(QDate(2024, 1, 5)));
  struct {
    const char* Name;
    QVariant Value;
    TDatType Type;
    QString Mask;
    QString Expected;
  } cases[] = {
      {"integer without mask", 1234, dtInteger, "", "1234"},
      {"money without mask", 12.5, dtCurrency, "", "12.50"},
      {"money in its own mask", 12.5, dtCurrency, "0.0", "12.5"},
      {"date in its typing mask", day, dtDate, "####/##/##;1; ", "2024/01/05"},
      {"date without mask", day, dtDate, "", "2024/01/05"},
      {"true", true, dtBoolean, "", "1"},
      {"false", false, dtBoolean, "", "0"},
      {"text as it is", QString("ab c"), dtString, "", "ab c"},
      {"empty value", QVariant(), dtInteger, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GridEditText(c.Value, c.Type, c.Mask), c.Expected) << c.Name;
}

TEST(KvGridEditRules, MasksByTypeAndForTheKeyFilter) {
  EXPECT_EQ(GridEditMask(dtDate, "", false), "####/##/##;1; ");
  EXPECT_EQ(GridEditMask(dtTime, "", false), "##:##:##;1; ");
  EXPECT_EQ(GridEditMask(dtDateTime, "", false), "##/##/## ##:##");
  EXPECT_EQ(GridEditMask(dtString, "", false), "");
  // Numbers type freely; only the key filter reads their form.
  EXPECT_EQ(GridEditMask(dtCurrency, "", false), "");
  EXPECT_EQ(GridEditMask(dtCurrency, "", true), "0.00");
  EXPECT_EQ(GridEditMask(dtInteger, "", true), "0");
  EXPECT_EQ(MaskDecimals("0.00"), 2);
  EXPECT_EQ(MaskDecimals("0"), 0);
}

TEST(KvGridEditRules, PickListHeightChoiceAndWidth) {
  // Arguments are the item count, the most rows shown and the row height. Of 30 items 18 are
  // shown, giving 18 * 11 + 4 = 202.
  EXPECT_EQ(PickListHeight(30, 18, 11), 18 * 11 + 4);
  EXPECT_EQ(PickListHeight(5, 5, 11), 5 * 11 + 4);
  EXPECT_EQ(PickListHeight(3, 18, 13), 3 * 13 + 4);

  const QStringList items{"東京", "大阪", "名古屋"};
  EXPECT_EQ(PickListMatch(items, "大阪"), 1);
  EXPECT_EQ(PickListMatch(items, "古"), 2);  // the first that contains it
  // An empty text is contained in every item, yet it must choose none.
  EXPECT_EQ(PickListMatch(items, ""), -1);
  EXPECT_EQ(PickListMatch(items, "福岡"), -1);

  const std::vector<int> widths{19, 40, 50, 60, 70, 80};
  // A small width counts columns, here from column 3 on, each adding one pixel to its width. Zero
  // takes the cell's own width of 33, and 150 is used as pixels.
  EXPECT_EQ(DropDownListWidth(2, 33, 3, widths), 61 + 71 + 81);  // columns 3..5
  EXPECT_EQ(DropDownListWidth(9, 33, 3, widths), 61 + 71 + 81);  // existing columns only
  EXPECT_EQ(DropDownListWidth(0, 33, 3, widths), 33);
  EXPECT_EQ(DropDownListWidth(150, 33, 3, widths), 150);
}

TEST(KvGridEditRules, DropDownStaysOnTheScreen) {
  const QRect work(0, 0, 1000, 700);
  EXPECT_EQ(DropDownPosition(QRect(100, 100, 80, 20), QSize(200, 100), work), QPoint(100, 120));
  // 900 + 200 would pass the right edge at 1000, so the list moves left to 800. In the next case
  // 670 + 100 would pass 700, so it opens above the cell at 650 - 100.
  EXPECT_EQ(DropDownPosition(QRect(900, 100, 80, 20), QSize(200, 100), work), QPoint(800, 120));
  EXPECT_EQ(DropDownPosition(QRect(100, 650, 80, 20), QSize(200, 100), work), QPoint(100, 550));
}

TEST(KvGridEditRules, IncrementalSearchRestartsAfterTwoSeconds) {
  qint64 now = 10000;
  // The clock is passed in, so the test moves time by changing now instead of waiting.
  TIncrementalSearch search([&now] { return now; });
  const QStringList items{"apple", "banana", "band", "cherry"};
  EXPECT_EQ(search.Key(u'b', items), 1);
  now += 500;
  // The letters add up while the pauses are short: "ba" and "ban" still match banana, and "band"
  // moves on to index 2.
  EXPECT_EQ(search.Key(u'a', items), 1);
  EXPECT_EQ(search.Key(u'n', items), 1);
  EXPECT_EQ(search.Key(u'd', items), 2);
  now += 2001;
  EXPECT_EQ(search.Key(u'c', items), 3);  // a fresh search
  EXPECT_EQ(search.Key(QChar(8), items), -1);
  EXPECT_EQ(search.Text(), "");
  // Starts as true so that a false afterwards shows the search wrote it for the Tab character.
  bool consumed = true;
  search.Key(QChar(9), items, &consumed);
  EXPECT_FALSE(consumed);
  // The clock stands still, so nothing restarts the search and only the length limit stops the
  // text at 32 of 40 letters.
  for (int i = 0; i < 40; ++i) search.Key(u'x', items);
  EXPECT_EQ(search.Text().size(), 32);
}

// A two-line grid: 9 columns, logical rows of lines A and B.
class KvGridEnterWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    M.SetColCount(9);
    // One heading row and five logical rows of two lines: odd physical rows are line A, even ones
    // line B. Column 0 is no target, so the walk uses columns 1 to 8.
    M.SetRowCount(1 + 2 * 5);
    M.SetRowSplit(rsDouble);
  }
  // Direction 1 walks forward and 2 backward; the predicate lets the walk stop in every column.
  TEnterTarget Walk(int col, int row, int dir) {
    return FindEnterTarget(M, col, row, dir, [](int) { return true; });
  }
  TKvGridModel M;
};

TEST_F(KvGridEnterWalk, LineAThenLineBThenTheNextColumn) {
  struct {
    const char* Name;
    int Col, Row, Dir, ToCol, ToRow;
  } cases[] = {
      {"A to B", 3, 1, 1, 3, 2},
      {"B to the next column's A", 3, 2, 1, 4, 1},
      {"last column's B to the next row's first A", 8, 2, 1, 1, 3},
      {"A back to the previous column's B", 4, 1, 2, 3, 2},
      {"B back to A", 3, 2, 2, 3, 1},
      {"first column back to the previous row's last B", 1, 3, 2, 8, 2},
  };
  for (const auto& c : cases) {
    const TEnterTarget t = Walk(c.Col, c.Row, c.Dir);
    EXPECT_EQ(t.Kind, TEnterTarget::Cell) << c.Name;
    EXPECT_EQ(QPoint(t.Col, t.Row), QPoint(c.ToCol, c.ToRow)) << c.Name;
  }
}

TEST_F(KvGridEnterWalk, SkipsLockedReadOnlyAndUnstoppedCells) {
  // Logical row 1 on line B is physical row 2, the cell the walk would otherwise reach first.
  M.SetCellFlagB(3, 1, true);
  M.Columns(4).SetRaEditStyle(esReadOnly);
  const TEnterTarget t = Walk(3, 1, 1);  // B locked, column 4 A read-only: column 4 B
  EXPECT_EQ(QPoint(t.Col, t.Row), QPoint(4, 2));
  // The predicate refuses column 5, which rules out both of its lines.
  const TEnterTarget u = FindEnterTarget(M, 4, 2, 1, [](int c) { return c != 5; });
  EXPECT_EQ(QPoint(u.Col, u.Row), QPoint(6, 1));
}

TEST_F(KvGridEnterWalk, MergedCellsMoveAlongTheirRow) {
  M.Columns(2).SetRowCollect(rcCollect);
  M.Columns(3).SetRowCollect(rcCollect);
  // Without merging, the step from column 2 line A would go down to its line B at row 2.
  const TEnterTarget t = Walk(2, 1, 1);
  EXPECT_EQ(QPoint(t.Col, t.Row), QPoint(3, 1));
  const TEnterTarget u = Walk(3, 1, 1);  // column 4 is not merged: its line A
  EXPECT_EQ(QPoint(u.Col, u.Row), QPoint(4, 1));
}

TEST_F(KvGridEnterWalk, LeavesAtTheEndsAndPastTheRowsInUse) {
  EXPECT_EQ(Walk(8, 10, 1).Kind, TEnterTarget::LeaveNext);
  EXPECT_EQ(Walk(1, 1, 2).Kind, TEnterTarget::LeavePrev);
  // Two logical rows in use end at physical row 4, so its last column now leaves the grid although
  // more rows exist.
  M.SetMaxUseRowEx(2);
  EXPECT_EQ(Walk(8, 4, 1).Kind, TEnterTarget::LeaveNext);
  for (int c = 1; c < 9; ++c) M.Columns(c).SetRaEditStyle(esReadOnly), M.Columns(c).SetRbEditStyle(esReadOnly);
  EXPECT_EQ(Walk(1, 1, 1).Kind, TEnterTarget::LeaveNext);  // nothing enterable: the walk still ends
}

TEST_F(KvGridEnterWalk, FirstEditableSkipsFixedDataRowsNotLocks) {
  // Fixing logical row 1 rules out physical rows 1 and 2, so the search begins at row 3. Column 1
  // is read-only there, and the lock on column 2 does not stop it from being chosen.
  M.SetFixDataRowEx({"1"});
  M.Columns(1).SetRaEditStyle(esReadOnly);
  M.SetCellFlagA(2, 2, true);
  int col = 0, row = 0;
  ASSERT_TRUE(FindFirstEditable(
      M, [](int) { return true; }, col, row));
  EXPECT_EQ(QPoint(col, row), QPoint(2, 3));
}

}  // namespace
