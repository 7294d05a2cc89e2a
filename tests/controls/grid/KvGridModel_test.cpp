/*
 * Exercises the grid's data side without a window: a TKvGridModel subclass records the calls its
 * hooks receive, and the tests compare stored values, colours and cell boxes with what the setters
 * put in. Two row numberings run through the tests. Physical rows count painted lines including
 * the fixed title row, logical rows (RowEx) count records, and in a two-line grid one logical row
 * owns a line A and a line B. GetCellA, GetCellB and the row operations take logical rows, while
 * GetCellAttrs, GetCellColor and the current cell take physical ones. Hidden values (ColuMem) are
 * a second store beside the cells, also addressed by logical row.
 */
#include "controls/grid/KvGridModel.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// A model whose widget hooks are observed: repaints, debug messages, the
// editor's pending text and the answer of a commit.
class TTestModel : public TKvGridModel {
 public:
  // A set, so repeated repaints of one cell collapse: tests can ask whether a cell was
  // invalidated, not how often.
  std::set<std::pair<int, int>> Repainted;
  QStringList Debug;
  QString Pending;
  bool HasPending = false;
  bool CommitAnswer = true;
  int Commits = 0;

  // Takes a physical row: SetCurrent(1, 3) in a two-line grid stands on line A of logical row 2.
  void SetCurrent(int col, int row) { SetCurrentCellState(col, row); }

 protected:
  void InvalidateCell(int col, int row) override { Repainted.insert({col, row}); }
  // The hook is const yet has to record, hence the cast. It is well defined because the tests
  // create their models as non-const objects.
  void DebugReport(const QString& text) const override { const_cast<TTestModel*>(this)->Debug << text; }
  // Fills text even when it answers false, so the caller has to go by the return value.
  bool PendingEditText(QString& text) const override {
    text = Pending;
    return HasPending;
  }
  // Counts refused attempts as well as accepted ones.
  bool CommitCurrentCell() override {
    ++Commits;
    return CommitAnswer;
  }
};

// Values of column Col on logical rows 1..N, line A.
QStringList ColumnA(const TKvGridModel& m, int col, int n) {
  QStringList out;
  for (int r = 1; r <= n; ++r) out << m.GetCellA(col, r).toString();
  return out;
}

TEST(KvGridModel, NewGridHasItsDefaults) {
  TTestModel m;
  EXPECT_EQ(m.ColCount(), 5);
  // One fixed row plus 20 data rows, which the two-line split pairs into 10 logical rows.
  EXPECT_EQ(m.RowCount(), 21);
  EXPECT_EQ(m.FixedCols(), 1);
  EXPECT_EQ(m.FixedRows(), 1);
  EXPECT_EQ(m.RowSplit(), rsDouble);
  EXPECT_EQ(m.Columns(0).RowCollect(), rcCollect);
  EXPECT_EQ(m.Columns(0).Width(), 19);
  EXPECT_EQ(m.Columns(1).Width(), 64);
  EXPECT_EQ(m.Columns(1).DisplayName(1), "Items1");
  EXPECT_EQ(m.Columns(1).RaDropDownRows(), 18);
  EXPECT_TRUE(m.Columns(1).FxFrame3D());
  // -1 is not the same as 0: a limit of 0 already disables logical row 1.
  EXPECT_EQ(m.MaxEnabledRowEx(), -1);
}

// With one fixed row, a two-line grid maps physical row r to (r - 1) / 2 + 1, rounded down: row 6
// gives 5 / 2 + 1 = 3. The way back yields line A, so logical row 3 gives 5 and not 6.
TEST(KvGridModel, RowMappingOfSingleAndTwoLineGrids) {
  struct {
    const char* Name;
    TRowSplit Split;
    int Row, RowEx;
    bool RowA;
    int FirstRowOfRowEx, MaxRowEx;
  } cases[] = {
      {"two-line row 1 is line A of logical 1", rsDouble, 1, 1, true, 1, 10},
      {"two-line row 2 is line B of logical 1", rsDouble, 2, 1, false, 1, 10},
      {"two-line row 3 starts logical 2", rsDouble, 3, 2, true, 3, 10},
      {"two-line row 6 is line B of logical 3", rsDouble, 6, 3, false, 5, 10},
      {"single-line row 1 is logical 1", rsSingle, 1, 1, true, 1, 20},
      {"single-line row 20 is logical 20", rsSingle, 20, 20, true, 20, 20},
  };
  for (const auto& c : cases) {
    TTestModel m;
    // The row count stays 21; the split alone decides whether the 20 data rows make 10 or 20
    // logical rows.
    m.SetRowSplit(c.Split);
    EXPECT_EQ(m.RowToRowEx(c.Row), c.RowEx) << c.Name;
    EXPECT_EQ(m.IsRowA(c.Row), c.RowA) << c.Name;
    EXPECT_EQ(m.RowExToRow(c.RowEx), c.FirstRowOfRowEx) << c.Name;
    EXPECT_EQ(m.GetMaxRowEx(), c.MaxRowEx) << c.Name;
  }
}

TEST(KvGridModel, RowsInUseEnabledAndFixedDataRows) {
  TTestModel m;
  EXPECT_EQ(m.MaxUseRowEx(), 10);  // 0 stored: every row
  // Four logical rows of two lines end at physical row 8, so 9 is the first row beyond them.
  m.SetMaxUseRowEx(4);
  EXPECT_EQ(m.MaxUseRowEx(), 4);
  EXPECT_FALSE(m.IsBeyondMaxUse(8));  // line B of logical row 4
  EXPECT_TRUE(m.IsBeyondMaxUse(9));
  m.SetRowSplit(rsSingle);
  EXPECT_EQ(m.MaxUseRowEx(), 20) << "a new split resets the rows in use";
  // Set again because the new split has just dropped it; otherwise the row count change below
  // would have nothing to reset. 11 rows less the fixed one leave 10.
  m.SetMaxUseRowEx(4);
  m.SetRowCount(11);
  EXPECT_EQ(m.MaxUseRowEx(), 10) << "a new row count resets the rows in use";

  // The limit is inclusive. The grid is single-line by now, so physical and logical numbers
  // coincide.
  m.SetMaxEnabledRowEx(2);
  EXPECT_FALSE(m.IsDisabledRow(2));
  EXPECT_TRUE(m.IsDisabledRow(3));
  m.SetMaxEnabledRowEx(0);
  EXPECT_TRUE(m.IsDisabledRow(1));

  // The line after the unreadable one still counts, so one bad entry does not cost the others.
  m.SetFixDataRowEx({"x", "3"});  // an unreadable line counts as -1
  EXPECT_TRUE(m.IsFixDataRow(3));
  EXPECT_FALSE(m.IsFixDataRow(1));
}

TEST(KvGridModel, EffectiveAttributesOfEachKindOfCell) {
  TTestModel m;
  // Column 5 is used below, and the default of five columns ends at 4.
  m.SetColCount(6);
  m.SetFixedColor(QColor(1, 2, 3));
  TColumn& c2 = m.Columns(2);
  c2.SetRowCollect(rcCollect);
  c2.SetFxTitle("銘柄");
  c2.SetRaCellName("Code");
  c2.SetRbCellName("Name");
  c2.SetRaColor(QColor(10, 10, 10));
  c2.SetRbColor(QColor(20, 20, 20));
  c2.SetRaEditStyle(esPickList);
  // Columns 3 and 4 each join the title to their left, so the title box of column 2 reaches to
  // column 4, and asking for column 4 walks back over 3 to the same box.
  m.Columns(3).SetFxColCollect(ccLeft);
  m.Columns(4).SetFxColCollect(ccLeft);
  m.Columns(5).SetRowCollect(rcAllOne);
  // Logical row 2 is physical rows 3 and 4, the ones the fixed data cases below look at.
  m.SetFixDataRowEx({"2"});

  // Row is physical, and the Box fields are the inclusive edges of the merged area. A member of a
  // merged area reports the whole area: line B in row 2 gives a box from row 1 to row 2, just as
  // line A does.
  struct {
    const char* Name;
    int Col, Row;
    TColumnState State;
    TRowCollects RowCollect;
    QColor Color;
    TEditStyle Style;
    bool Frame3D;
    int BoxCol, BoxRow, BoxRight, BoxBottom;
  } cases[] = {
      {"indicator spans both lines", 0, 5, csIndicator, rcCollect, QColor(1, 2, 3), esSimple, true, 0, 5, 0, 6},
      {"indicator line B reaches up", 0, 6, csIndicator, rcCollect, QColor(1, 2, 3), esSimple, true, 0, 5, 0, 6},
      {"title of a merged column", 2, 0, csFixRow, rcCollect, QColor(1, 2, 3), esSimple, true, 2, 0, 4, 0},
      {"title group member walks left", 4, 0, csFixRow, rcNone, QColor(1, 2, 3), esSimple, true, 2, 0, 4, 0},
      {"line A of a merged pair", 2, 1, csRowA, rcCollect, QColor(10, 10, 10), esPickList, false, 2, 1, 2, 2},
      {"line B becomes uncollected", 2, 2, csRowB, rcUnCollect, QColor(20, 20, 20), esSimple, false, 2, 1, 2, 2},
      {"fixed data row is read-only", 1, 3, csRowA, rcNone, QColor(1, 2, 3), esReadOnly, true, 1, 3, 1, 3},
      {"fixed data row in indicator", 0, 4, csIndicator, rcCollect, QColor(1, 2, 3), esReadOnly, true, 0, 3, 0, 4},
      {"all-one column spans the data", 5, 7, csRowA, rcAllOne, kClWindow, esSimple, false, 5, 1, 5, 20},
      {"all-one title stays one cell", 5, 0, csFixRow, rcAllOne, QColor(1, 2, 3), esSimple, true, 5, 0, 5, 0},
  };
  for (const auto& c : cases) {
    const TColumnsEx a = m.GetCellAttrs(c.Col, c.Row);
    EXPECT_EQ(a.State, c.State) << c.Name;
    EXPECT_EQ(a.RowCollect, c.RowCollect) << c.Name;
    EXPECT_EQ(a.Color, c.Color) << c.Name;
    EXPECT_EQ(a.EditStyle, c.Style) << c.Name;
    EXPECT_EQ(a.Frame3D, c.Frame3D) << c.Name;
    // Compared as one tuple so that a failure prints all four edges together.
    EXPECT_EQ(std::tuple(a.BoxCol, a.BoxRow, a.BoxRight, a.BoxBottom),
              std::tuple(c.BoxCol, c.BoxRow, c.BoxRight, c.BoxBottom))
        << c.Name;
  }
  EXPECT_EQ(m.GetCellAttrs(2, 0).Title, "銘柄");
  EXPECT_EQ(m.GetCellAttrs(2, 1).CellName, "Code");
  EXPECT_EQ(m.GetCellAttrs(2, 2).CellName, "Name");

  m.SetFixDataRow3D(false);
  EXPECT_FALSE(m.GetCellAttrs(1, 3).Frame3D) << "data columns of fixed data rows lose the frame";
  EXPECT_TRUE(m.GetCellAttrs(0, 3).Frame3D) << "fixed columns keep their own";
  // Without the indicator, column 0 is still fixed but loses its special state.
  m.SetIndicator(false);
  EXPECT_EQ(m.GetCellAttrs(0, 5).State, csFixCol);
}

TEST(KvGridModel, DataTypeBringsAlignmentAndLength) {
  struct {
    const char* Name;
    TDatType Type;
    TAlignment Alignment;
    int MaxLength;
  } cases[] = {
      {"boolean", dtBoolean, taCenter, 1},
      {"integer", dtInteger, taRightJustify, 9},
      {"whole money", dtIntCurr, taRightJustify, 14},
      {"money", dtCurrency, taRightJustify, 18},
      {"date", dtDate, taCenter, 8},
      {"time", dtTime, taCenter, 8},
      {"date and time", dtDateTime, taCenter, 17},
      {"memo keeps both", dtMemo, taRightJustify, 5},
  };
  for (const auto& c : cases) {
    // A fresh model for each case, so that no alignment or length is left over from the type
    // before.
    TTestModel m;
    TColumn& col = m.Columns(1);
    // Set before the data type on purpose: the type overwrites both values, and only the memo case
    // still shows the right alignment and the 5 given here.
    col.SetRbAlignment(taRightJustify);
    col.SetRbMaxLength(5);
    col.SetRbDataType(c.Type);
    EXPECT_EQ(col.RbAlignment(), c.Alignment) << c.Name;
    EXPECT_EQ(col.RbMaxLength(), c.MaxLength) << c.Name;
    EXPECT_EQ(col.RaAlignment(), taLeftJustify) << c.Name << ": line A untouched";
  }
}

TEST(KvGridModel, WritingACellConvertsAndRepaintsOnlyOnChange) {
  TTestModel m;
  m.Columns(1).SetRaDataType(dtInteger);
  m.SetCellA(1, 1, 1000);
  EXPECT_EQ(m.GetCellA(1, 1), QVariant(1000));
  // Forgets the repaint of the first write, so that only the next one is judged.
  m.Repainted.clear();
  m.SetCellA(1, 1, "1000");
  EXPECT_TRUE(m.Repainted.empty()) << "the same text form changes nothing";
  // The conversion fails before anything is stored, so the cell still holds 1000 afterwards.
  EXPECT_THROW(m.SetCellA(1, 1, "abc"), EConvertError);
  EXPECT_EQ(m.GetCellA(1, 1), QVariant(1000));
  // Typed text may carry a thousands separator: it is stored as the number 1234, and GetDispText
  // puts the separator back.
  m.SetCellA(1, 1, "1,234");
  EXPECT_EQ(m.GetCellA(1, 1), QVariant(1234));
  EXPECT_TRUE(m.Repainted.count({1, 1}));
  EXPECT_EQ(m.GetDispText(1, 1), "1,234");
  m.SetCellA(1, 1, QVariant());
  EXPECT_EQ(m.GetCellA(1, 1), QVariant(0)) << "empty reads as the type's empty value";
  EXPECT_EQ(m.GetCellB(1, 1), QVariant(QString()));
  // A money value written as a money value keeps its amount.
  m.Columns(2).SetRaDataType(dtCurrency);
  // The raw form counts ten-thousandths, so 123400 is the amount 12.34.
  m.SetCellA(2, 1, VarFromCurrency(Currency::FromRaw(123400)));
  EXPECT_EQ(m.GetDispText(2, 1), "12.34");
}

// Column order decides before the line does: line B of column 2 beats line A of column 5. A
// single-line grid has no line B, so its name is passed over and column 5 answers. Case is ignored
// throughout.
TEST(KvGridModel, NamesResolveLineAFirstByColumnOrder) {
  for (TRowSplit split : {rsDouble, rsSingle}) {
    TTestModel m;
    m.SetColCount(6);
    m.SetRowSplit(split);
    m.Columns(2).SetRbCellName("Price");
    m.Columns(5).SetRaCellName("price");
    int col = -1, row = -1;
    ASSERT_TRUE(m.FindCellName("PRICE", 2, col, row));
    if (split == rsDouble) {
      EXPECT_EQ(std::pair(col, row), std::pair(2, 4)) << "two-line: line B of column 2";
    } else {
      EXPECT_EQ(std::pair(col, row), std::pair(5, 2)) << "single-line: column 5";
    }
    // An empty name finds nothing, even though several columns here were given no name.
    EXPECT_FALSE(m.FindCellName("", 1, col, row));
  }
}

TEST(KvGridModel, ByNameAccessWithHiddenValuesAndReports) {
  TTestModel m;
  m.Columns(1).SetRaCellName("Qty");
  m.Columns(1).SetRaDataType(dtInteger);
  m.Columns(2).SetRaCellName("Memo");
  // Covers the three situations of a name: Qty is both a cell and a hidden value, Id is hidden
  // only, and Memo is a cell only.
  m.SetColuMem({{"Id", dtInteger}, {"Qty", dtInteger}});

  m.SetCellByName("Qty", 2, 5);
  EXPECT_EQ(m.GetCellA(1, 2), QVariant(5));
  EXPECT_EQ(m.GetMemByName("qty", 2), QVariant(5)) << "the hidden value of the name is set too";
  // Unlike SetCellA, which throws on text it cannot convert, access by name swallows the failure
  // and leaves both stores as they were.
  m.SetCellByName("Qty", 2, "x");  // silent, nothing changes
  EXPECT_EQ(m.GetCellA(1, 2), QVariant(5));
  EXPECT_EQ(m.GetMemByName("Qty", 2), QVariant(5));
  EXPECT_TRUE(m.Debug.isEmpty());

  // Writes the hidden store alone, so cell (5) and hidden value (7) now disagree. Reading by name
  // returns the hidden one and reports the difference.
  m.SetMem(1, 2, 7);
  EXPECT_EQ(m.GetCellByName("Qty", 2), QVariant(7)) << "the hidden value wins";
  EXPECT_EQ(m.Debug, QStringList{"TKvGrid.GetCellByName(ACellName) Cells[]<>ColuMem[]: Qty"});

  m.Debug.clear();
  // A name found only among the hidden values is a normal hit; the report list checked below holds
  // nothing about Id.
  m.SetCellByName("Id", 3, 42);
  EXPECT_EQ(m.GetCellByName("Id", 3), QVariant(42));
  EXPECT_EQ(m.GetMem(0, 3), QVariant(42));
  EXPECT_EQ(m.GetCellByName("Nothing", 1), QVariant());
  m.SetCellByName("Nothing", 1, 1);
  EXPECT_EQ(m.Debug, (QStringList{"TKvGrid.GetCellByName(ACellName) Not Found: Nothing",
                                  "SetCellByName(ACellName) Not Found: Nothing"}));
  m.Debug.clear();
  m.SetLoading(true);
  m.GetCellByName("Nothing", 1);
  m.SetCellByName("Nothing", 1, 1);
  m.GetCellByName("", 1);
  m.SetLoading(false);
  m.GetCellByName("", 1);
  EXPECT_TRUE(m.Debug.isEmpty()) << "no reports while loading nor for blank names";

  EXPECT_EQ(m.GetMemByName("Unknown", 1), QVariant());
  m.SetMemByName("Unknown", 1, 3);  // silently nothing

  // Row 10 is the last logical row, so reading it there shows that the write ran to the end.
  m.SetCellByNameAll("Memo", "同じ");
  EXPECT_EQ(m.GetCellA(2, 10).toString(), "同じ");
}

TEST(KvGridModel, UncommittedEditorTextOfTheCurrentCellIsRead) {
  TTestModel m;
  m.Columns(1).SetRaCellName("Qty");
  m.Columns(1).SetRaDataType(dtInteger);
  m.SetCellA(1, 2, 5);
  // Physical row 3 is line A of logical row 2, the row whose stored value is 5.
  m.SetCurrent(1, 3);
  m.HasPending = true;
  m.Pending = "12";
  EXPECT_EQ(m.GetCellByName("Qty", 2), QVariant(12));
  EXPECT_EQ(m.GetCellByName("Qty", 1), QVariant(0)) << "other rows read the store";
  // The fallback is the stored 5, not the type's empty value and not an exception.
  m.Pending = "1x";
  EXPECT_EQ(m.GetCellByName("Qty", 2), QVariant(5)) << "a text that does not convert is ignored";
}

// Four logical rows in a two-line grid, each with values, colours, locks and
// hidden values that name the row.
class KvGridRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // One fixed row and eight data rows make exactly four logical rows, so an insert pushes the
    // last one out.
    M.SetRowCount(9);
    M.SetColuMem({{"Key", dtString}});
    for (int r = 1; r <= 4; ++r) Fill(r, QString::number(r));
  }
  // Touches each kind of data that must travel with a row. Locks go to even rows only, so row 2
  // reads a2/b2/2/1/k2 and row 3 reads a3/b3/3/0/k3.
  void Fill(int r, const QString& tag) {
    M.SetCellA(1, r, "a" + tag);
    M.SetCellB(1, r, "b" + tag);
    M.SetCellColorB(2, r, QColor(r, 0, 0));
    M.SetCellFlagB(3, r, r % 2 == 0);
    M.SetMem(0, r, "k" + tag);
  }
  // The row's content as one text: line A, line B, colour, lock, hidden value.
  QString RowText(int r) const {
    // A cell without a colour of its own reads as the grid's colour and is shown as 0, so a blank
    // row becomes //0/0/.
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(M.GetCellA(1, r).toString(), M.GetCellB(1, r).toString())
        .arg(M.GetCellColorB(2, r) == M.Color() ? 0 : M.GetCellColorB(2, r).red())
        .arg(int(M.GetCellFlagB(3, r)))
        .arg(M.GetMem(0, r).toString());
  }
  QStringList Rows() const { return {RowText(1), RowText(2), RowText(3), RowText(4)}; }

  TTestModel M;
};

TEST_F(KvGridRows, InsertAndDeleteCarryEveryPartOfARow) {
  const QString blank = "//0/0/";
  // Row 4 falls off the end here, which is why the delete below leaves a blank last row instead of
  // bringing it back.
  M.InsertRowEx(2);
  EXPECT_EQ(Rows(), (QStringList{"a1/b1/1/0/k1", blank, "a2/b2/2/1/k2", "a3/b3/3/0/k3"}));
  EXPECT_EQ(M.Commits, 1);
  M.DeleteRowEx(2);
  EXPECT_EQ(Rows(), (QStringList{"a1/b1/1/0/k1", "a2/b2/2/1/k2", "a3/b3/3/0/k3", blank}));
  M.CommitAnswer = false;
  M.DeleteRowEx(1);
  EXPECT_EQ(RowText(1), "a1/b1/1/0/k1") << "a refused commit stops the operation";
}

TEST_F(KvGridRows, InsertAndDeleteAtTheLastRowInUseClearIt) {
  M.SetMaxUseRowEx(4);
  // There is no row below to shift into or out of, so both operations come down to clearing row 4
  // itself.
  M.InsertRowEx(4);
  EXPECT_EQ(RowText(4), "//0/0/");
  Fill(4, "4");
  M.DeleteRowEx(4);
  EXPECT_EQ(RowText(4), "//0/0/");
  EXPECT_EQ(RowText(3), "a3/b3/3/0/k3");
}

TEST_F(KvGridRows, SwapAndMoveRows) {
  M.SwapRowEx(1, 3);
  EXPECT_EQ(Rows(), (QStringList{"a3/b3/3/0/k3", "a2/b2/2/1/k2", "a1/b1/1/0/k1", "a4/b4/4/1/k4"}));
  // Swapping the same pair again restores the order 1, 2, 3, 4 for the moves.
  M.SwapRowEx(1, 3);
  // Puts the cursor on the row about to move; it has to follow it to logical row 2 and keep its
  // column.
  M.SetCurrent(2, 1);
  M.MoveRowEx(1, 3);  // into row 3's place from above: it lands before it
  EXPECT_EQ(Rows(), (QStringList{"a2/b2/2/1/k2", "a1/b1/1/0/k1", "a3/b3/3/0/k3", "a4/b4/4/1/k4"}));
  EXPECT_EQ(std::pair(M.Col(), M.Row()), std::pair(2, M.RowExToRow(2)));
  // Upwards the row takes the target's own place, and the rows from there on slide down by one.
  M.MoveRowEx(4, 1);
  EXPECT_EQ(Rows(), (QStringList{"a4/b4/4/1/k4", "a2/b2/2/1/k2", "a1/b1/1/0/k1", "a3/b3/3/0/k3"}));
}

TEST(KvGridModel, SortByColIsStableAndPutsEmptiesLast) {
  TTestModel m;
  m.SetRowSplit(rsSingle);
  m.SetRowCount(8);
  m.SetMaxUseRowEx(6);
  m.Columns(1).SetRaDataType(dtInteger);
  // Column 2 holds the original row numbers. Ascending, the keys 1, 1, 2, 3, 3 come from rows 2,
  // 6, 5, 1, 4, with equal keys in their former order. The empty key of row 3 comes last both
  // ways, although an empty integer cell reads as 0.
  const QVariant keys[] = {3, 1, QVariant(), 3, 2, 1};
  for (int r = 1; r <= 6; ++r) {
    m.SetCellA(1, r, keys[r - 1]);
    m.SetCellA(2, r, QString::number(r));
  }
  ASSERT_TRUE(m.SortByCol(1, false));
  EXPECT_EQ(ColumnA(m, 2, 6), (QStringList{"2", "6", "5", "1", "4", "3"}));
  // Sorts the result of the first sort, not the original order. The colour marks the cells of the
  // sort column.
  ASSERT_TRUE(m.SortByCol(1, true, QColor(0, 255, 0)));
  EXPECT_EQ(ColumnA(m, 2, 6), (QStringList{"1", "4", "5", "2", "6", "3"}));
  EXPECT_EQ(m.GetCellColorA(1, 3), QColor(0, 255, 0));
  EXPECT_EQ(m.GetCellColorA(2, 3), QColor(255, 255, 255)) << "other cells white";
  EXPECT_FALSE(m.SortByCol(m.ColCount(), false));
  EXPECT_FALSE(m.SortByCol(-1, false));
}

TEST(KvGridModel, SortByColOnOneRowChangesNothing) {
  TTestModel m;
  m.SetMaxUseRowEx(1);
  m.SetCellA(1, 1, "x");
  m.Repainted.clear();
  // A single row counts as success, not as a refusal like a column out of range.
  EXPECT_TRUE(m.SortByCol(1, false));
  EXPECT_EQ(m.GetCellA(1, 1).toString(), "x");
  EXPECT_TRUE(m.Repainted.empty());
}

TEST(KvGridModel, ColoursLocksAndClearing) {
  TTestModel m;
  m.SetCellColor(1, 3, QColor(255, 255, 0));
  EXPECT_EQ(m.GetCellColor(1, 3), QColor(255, 255, 0));
  m.Repainted.clear();
  m.SetCellColor(1, 3, QColor(255, 255, 0));
  EXPECT_TRUE(m.Repainted.empty()) << "an unchanged colour does not repaint";
  m.SetRowColor(2, QColor(9, 9, 9));
  EXPECT_EQ(m.GetCellColorB(4, 2), QColor(9, 9, 9));
  EXPECT_EQ(m.GetCellColor(0, 3), m.Color()) << "fixed columns keep theirs";
  // Cell (2, 3) lies in the row coloured just before, yet it reads the grid's colour afterwards:
  // marking drops earlier colours.
  m.MarkColRow(2, 5);
  EXPECT_EQ(m.GetCellColor(2, 5), kKvGridMarkColor);
  EXPECT_EQ(m.GetCellColor(2, 3), m.Color());
  EXPECT_EQ(m.FontColor(), QColor(255, 255, 255));
  m.Columns(1).SetRaCellName("Qty");
  m.SetCellColorByName("qty", 4, QColor(0, 0, 255));
  EXPECT_EQ(m.GetCellColorA(1, 4), QColor(0, 0, 255));
  m.SetCellFlagA(1, 4, true);
  EXPECT_TRUE(m.GetCellFlagA(1, 4));

  // The same colour becomes the background that the hover cross puts back when it moves on.
  m.SetAllRowColor(QColor(7, 7, 7));
  EXPECT_EQ(m.ClossBkColor(), QColor(7, 7, 7));
  m.SetCellA(1, 4, "v");
  m.SetCol0Caption({"", "一", "二"});
  m.SetColuMem({{"K", dtString}});
  m.SetMem(0, 4, "h");
  int changed = 0;
  m.OnChangeColCount = [&](QObject*, int n) { changed = n; };
  // Rebuilds the data cells with their values, locks and colours; captions and hidden values live
  // through it, and the latter go only with ClearMems.
  m.SetColCount(6);
  EXPECT_EQ(changed, 6);
  EXPECT_EQ(m.GetCellA(1, 4), QVariant(QString())) << "a new column count clears the data cells";
  EXPECT_FALSE(m.GetCellFlagA(1, 4));
  EXPECT_EQ(m.GetCellColorA(1, 4), m.Color());
  EXPECT_EQ(m.GetMem(0, 4).toString(), "h") << "hidden values stay";
  EXPECT_EQ(m.Cell(0, 2).Value.toString(), "二") << "captions stay";
  m.ClearMems();
  EXPECT_EQ(m.GetMem(0, 4).toString(), "");
}

}  // namespace
