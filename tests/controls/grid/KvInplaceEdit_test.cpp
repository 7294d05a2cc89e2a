/*
 * Drives the grid's cell editor with simulated keys and checks what reaches the cell and where the
 * cursor lands. The fixture holds one window with the grid and a second field. Tests set up
 * columns, cells and callbacks first and then call Enter, which focuses the grid and moves to a
 * cell, so that the editor meets the finished settings. Keys go to the editor; results are read
 * back from the grid's cell values, current column and row, and callbacks. A value that completes
 * a cell normally sends the cursor one column to the right, and the tests use that move as the
 * sign of a commit.
 */
#include "controls/grid/KvInplaceEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "KvInputHelpers.h"
#include "components/numbers/Dates.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KvCalendar.h"
#include "controls/grid/KvGrid.h"
#include "platform/ClientDataSet.h"

using namespace kvtest;

namespace {

// A single-line grid of 8 columns of 50 pixels on a window, followed by a field.
class KvInplaceEditTest : public ::testing::Test {
 protected:
  // The form is the Qt parent of the grid and the field and deletes both, so the raw pointers must
  // not be deleted or used after Form goes.
  void SetUp() override {
    Form = std::make_unique<QWidget>();
    Form->resize(600, 400);
    Grid = new TKvGrid(Form.get());
    Next = new QLineEdit(Form.get());
    Grid->setGeometry(0, 0, 560, 300);
    Next->setGeometry(0, 320, 100, 20);
    Grid->setFrameShape(QFrame::NoFrame);
    Grid->SetColCount(8);
    Grid->SetRowSplit(rsSingle);
    Grid->SetDefaultRowHeight(18);
    // Starts at 1, so column 0 keeps the width the grid gave it.
    for (int c = 1; c < 8; ++c) Grid->SetColWidths(c, 50);
    // The beep count lives outside the grid and would otherwise carry over from an earlier test.
    ResetControlBeepCount();
  }
  // The order matters: a widget gets the keyboard focus only in an active window, and the focus
  // events have to be handled before the move to the cell. Column settings belong before this
  // call.
  void Enter(int col = 1, int row = 1) {
    ShowActive(Form.get());
    Grid->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    Grid->MoveToCell(col, row);
  }
  TKvInplaceEdit* Editor() const { return Grid->InplaceEditor(); }
  // Packs the cell as x = column, y = row, so that one comparison covers both.
  QPoint Cur() const { return QPoint(Grid->Col(), Grid->Row()); }

  std::unique_ptr<QWidget> Form;
  TKvGrid* Grid = nullptr;
  QLineEdit* Next = nullptr;
};

// The first entry of the pick list is only the label of the none item. List row 0 therefore
// reports index -1 and an empty text, while row 2 reports index 1, the second of the two real
// choices.
TEST_F(KvInplaceEditTest, AChoiceOnlyListOffersNoneAndCountsFromTheFirstChoice) {
  Grid->Columns(2).SetRaEditStyle(esPickFull);
  Grid->Columns(2).SetRaPickList({"……", "買", "売"});
  QString seen;
  Grid->OnBeforeDropDown = [&](QObject*, int, int, const QString&, QString& comma) { seen = comma; };
  // Neither -2 nor "?" is an expected result, so a close-up callback that never runs makes the
  // checks fail.
  int index = -2;
  QString text = "?";
  Grid->OnListCloseUp = [&](QObject*, int, int, const QString&, int i, QString& t) { index = i, text = t; };
  Enter(2, 1);
  EXPECT_TRUE(Editor()->isReadOnly());

  struct {
    const char* Name;
    int Row, Index;
    QString Text;
  } cases[] = {{"the none item", 0, -1, ""}, {"the second choice", 2, 1, "売"}};
  // The second round needs no move back to the cell, because accepting a choice here leaves the
  // cursor at (2, 1).
  for (const auto& c : cases) {
    Key(Editor(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->IsDroppedDown()) << c.Name;
    EXPECT_EQ(seen, "買,売") << c.Name;
    Editor()->PickList()->setCurrentRow(c.Row);
    Key(Editor(), Qt::Key_Return);
    EXPECT_FALSE(Grid->IsDroppedDown()) << c.Name;
    EXPECT_EQ(index, c.Index) << c.Name;
    EXPECT_EQ(text, c.Text) << c.Name;
    EXPECT_EQ(Editor()->text(), c.Text) << c.Name;
    EXPECT_EQ(Cur(), QPoint(2, 1)) << c.Name;  // a choice-only cell stays
  }
}

// Column 1 sets no row count, so its 30 items are cut to 18 rows; column 2 shows its 5 items in
// the 5 rows it asks for. Both heights add 4 pixels to the rows.
TEST_F(KvInplaceEditTest, PickListHeightFollowsItsItemsUpToTheRows) {
  QStringList thirty;
  for (int i = 0; i < 30; ++i) thirty << QString::number(i);
  Grid->Columns(1).SetRaEditStyle(esPickList);
  Grid->Columns(1).SetRaPickList(thirty);
  Grid->Columns(2).SetRaEditStyle(esPickList);
  Grid->Columns(2).SetRaPickList({"a", "b", "c", "d", "e"});
  Grid->Columns(2).SetRaDropDownRows(5);
  Enter(1, 1);
  Grid->DropDown();
  // Measured on the first list and used again for the second, which has to have the same item
  // height.
  const int item = Editor()->PickList()->ItemHeight();
  EXPECT_EQ(Editor()->PickList()->height(), 18 * item + 4);
  // Closes the list, so that the next one opens from a plain cell move.
  Key(Editor(), Qt::Key_Escape);
  Grid->MoveToCell(2, 1);
  Grid->DropDown();
  EXPECT_EQ(Editor()->PickList()->height(), 5 * item + 4);
  Key(Editor(), Qt::Key_Escape);
}

// A width of 2 means two more columns besides the cell's own. Each counts one pixel more than its
// set width: 50, 60 and 70 give 51 + 61 + 71 = 183.
TEST_F(KvInplaceEditTest, DropDownWidthSpansColumnsToTheRight) {
  Grid->Columns(3).SetRaEditStyle(esPickList);
  Grid->Columns(3).SetRaPickList({"a"});
  Grid->Columns(3).SetRaDropDownWidth(2);
  Grid->SetColWidths(4, 60);
  Grid->SetColWidths(5, 70);
  Enter(3, 1);
  Grid->DropDown();
  EXPECT_EQ(Editor()->PickList()->width(), 51 + 61 + 71);
  Key(Editor(), Qt::Key_Escape);
}

// What counts as full depends on the type: four characters in column 1, two decimals in the
// currency column. The last key that fits both commits the value and moves the cursor, so the
// typing that follows lands in the next cell.
TEST_F(KvInplaceEditTest, AFullCellMovesOn) {
  Grid->Columns(1).SetRaMaxLength(4);
  Grid->Columns(2).SetRaDataType(dtCurrency);
  Enter(1, 1);
  Type(Editor(), "abc");
  EXPECT_EQ(Cur(), QPoint(1, 1));
  Type(Editor(), "d");
  EXPECT_EQ(Cur(), QPoint(2, 1));
  EXPECT_EQ(Grid->GetCellVar(1, 1).toString(), "abcd");

  Type(Editor(), "12.3");
  EXPECT_EQ(Cur(), QPoint(2, 1));  // one decimal of two
  Type(Editor(), "4");
  EXPECT_EQ(Cur(), QPoint(3, 1));
  EXPECT_EQ(Grid->GetDispText(2, 1), "12.34");
}

TEST_F(KvInplaceEditTest, TheKeyFilterFollowsTheCellType) {
  Grid->Columns(1).SetRaDataType(dtInteger);
  Enter(1, 1);
  // The leading minus, the 1 and the 2 are taken. The letter and the second minus, which is no
  // longer in front, are refused with one beep each, hence "-12" and two beeps.
  Type(Editor(), "-1a-2");
  EXPECT_EQ(Editor()->text(), "-12");
  EXPECT_EQ(ControlBeepCount(), 2);
}

// Column 1 has no list, so Alt+Down raises the button event and the cursor stays. In column 2 the
// same key opens the list instead, and the click count remains at 1.
TEST_F(KvInplaceEditTest, AltDownOpensAListOrRunsTheButtonAction) {
  Grid->Columns(2).SetRaEditStyle(esPickList);
  Grid->Columns(2).SetRaPickList({"a", "b"});
  int clicks = 0;
  Grid->OnButtonClick = [&](QObject*, int, int, TColumnState, const QString&, const QRect&) { ++clicks; };
  Enter(1, 1);
  Key(Editor(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Cur(), QPoint(1, 1));
  Grid->MoveToCell(2, 1);
  Key(Editor(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(Grid->IsDroppedDown());
  EXPECT_EQ(clicks, 1);
  // Accepting a choice writes it and moves on.
  Editor()->PickList()->setCurrentRow(1);
  Key(Editor(), Qt::Key_Return);
  EXPECT_EQ(Cur(), QPoint(3, 1));
  EXPECT_EQ(Grid->GetCellVar(2, 1).toString(), "b");
}

TEST_F(KvInplaceEditTest, ALockedCellIsReadOnlyWithoutALimit) {
  Grid->Columns(1).SetRaEditStyle(esPickList);
  Grid->Columns(1).SetRaMaxLength(4);
  // The flag locks this one cell and wins over the column's pick list and length of 4: the editor
  // reports no active list and a limit of 0.
  Grid->SetCellFlagA(1, 2, true);
  Enter(1, 2);
  EXPECT_EQ(Grid->GetEditStyle(), esReadOnly);
  EXPECT_TRUE(Editor()->isReadOnly());
  EXPECT_EQ(Editor()->EditLimit(), 0);
  EXPECT_EQ(Editor()->ActiveList(), nullptr);
}

TEST_F(KvInplaceEditTest, CopyUpperCellCopiesTheCellAboveAndMovesOn) {
  Grid->SetCellVar(1, 1, "上");
  Enter(1, 1);
  Grid->CopyUpperCell();  // the first row has nothing above
  EXPECT_EQ(Cur(), QPoint(1, 1));
  EXPECT_EQ(Grid->GetCellVar(1, 1).toString(), "上");

  Grid->SetCellVar(2, 2, "値");
  // The colour goes on the cell above and not on the target, so the later check also shows that
  // the copy does not end up with it.
  Grid->SetCellColor(2, 2, QColor(1, 2, 3));
  Grid->MoveToCell(2, 3);
  Grid->CopyUpperCell();
  EXPECT_EQ(Grid->GetCellVar(2, 3).toString(), "値");
  EXPECT_EQ(Grid->GetCellColor(2, 3), Grid->Color());  // the commit clears an error colour
  EXPECT_EQ(Cur(), QPoint(3, 3));
  EXPECT_EQ(QApplication::focusWidget(), Editor()) << "hiding the editor meanwhile keeps the focus in the grid";
}

// Return does not trigger a button cell; it beeps and the cursor stays. The blank key works like a
// mouse button: pressing it only shows the button as pressed, and the click comes with the
// release.
TEST_F(KvInplaceEditTest, ButtonCellsBeepOnEnterAndActOnTheBlankKeysRelease) {
  Grid->Columns(2).SetRaEditStyle(esButtonAL);
  int clicks = 0;
  Grid->OnButtonClick = [&](QObject*, int col, int, TColumnState, const QString&, const QRect&) {
    EXPECT_EQ(col, 2);
    ++clicks;
  };
  Enter(2, 1);
  Key(Editor(), Qt::Key_Return);
  EXPECT_EQ(ControlBeepCount(), 1);
  EXPECT_EQ(Cur(), QPoint(2, 1));
  // Press and release are sent as separate events so that the state between them can be checked.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QCoreApplication::sendEvent(Editor(), &press);
  EXPECT_TRUE(Grid->ButtonPressed());
  EXPECT_EQ(clicks, 0);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
  QCoreApplication::sendEvent(Editor(), &release);
  EXPECT_FALSE(Grid->ButtonPressed());
  EXPECT_EQ(clicks, 1);
}

TEST_F(KvInplaceEditTest, CheckCellsTakeBlankYesAndNo) {
  Grid->Columns(1).SetRaDataType(dtBoolean);
  Grid->Columns(1).SetRaEditStyle(esCheck);
  Grid->Columns(1).SetRaAlignment(taLeftJustify);
  Enter(1, 1);
  // A check cell holds one character: each key fills it and moves on.
  struct {
    const char* Name;
    QString Key;
    // The order of the cases matters. The second blank turns off what the first turned on, and "n"
    // starts from the true left by "Y", so each case really changes the value.
    bool Expected;
  } cases[] = {{"blank turns on", " ", true}, {"blank turns off", " ", false}, {"Y", "Y", true}, {"n", "n", false}};
  for (const auto& c : cases) {
    // The key of the round before moved the cursor to column 2.
    Grid->MoveToCell(1, 1);
    Type(Editor(), c.Key);
    EXPECT_EQ(Cur(), QPoint(2, 1)) << c.Name;
    EXPECT_EQ(Grid->GetCellVar(1, 1).toBool(), c.Expected) << c.Name;
  }
}

TEST_F(KvInplaceEditTest, TheCalendarWritesThePickedDayAndMovesOn) {
  Grid->Columns(1).SetRaDataType(dtDate);
  Grid->Columns(1).SetRaEditStyle(esCalendar);
  Grid->SetCellVar(1, 1, QDateToDate(QDate(2024, 3, 5)));
  Enter(1, 1);
  Grid->DropDown();
  ASSERT_TRUE(Editor()->Calendar());
  EXPECT_TRUE(TKvInplaceEdit::CalendarOpen());
  EXPECT_EQ(Editor()->Calendar()->selectedDate(), QDate(2024, 3, 5));
  // Calling the handler directly stands in for a click on the day. It closes the calendar, writes
  // the date in the grid's numeric form and moves on.
  Editor()->Calendar()->OnDatePicked(QDate(2024, 3, 20));
  EXPECT_FALSE(TKvInplaceEdit::CalendarOpen());
  EXPECT_EQ(Cur(), QPoint(2, 1));
  EXPECT_EQ(Grid->GetCellVar(1, 1).toDouble(), QDateToDate(QDate(2024, 3, 20)));
}

// The list shows the names but the cell receives the key: row 1 reads "ソニー" and writes "6758".
TEST_F(KvInplaceEditTest, TheDataListTakesTheKeyOfTheChosenRecord) {
  TClientDataSet ds(nullptr, "cdsList");
  ds.FieldDefs().Add("Code", TFieldType::ftString, 10);
  ds.FieldDefs().Add("Name", TFieldType::ftString, 20);
  ds.CreateDataSet();
  for (auto [code, name] : {std::pair{"7203", "トヨタ"}, {"6758", "ソニー"}}) {
    ds.Append();
    ds.FieldByName("Code")->SetAsString(code);
    ds.FieldByName("Name")->SetAsString(name);
    ds.Post();
  }
  Grid->Columns(1).SetRaEditStyle(esDataList);
  // The list source is handed over while the cell is being entered, so this callback has to be in
  // place before Enter.
  Grid->OnCellEnter = [&](QObject*, int, int, TColumnState, const QString&, QString&, TDataList& list, TImeMode&) {
    list.DataSet = &ds;
    list.KeyField = "Code";
    list.ListField = "Name";
  };
  Enter(1, 1);
  Grid->DropDown();
  ASSERT_TRUE(Editor()->DataList());
  EXPECT_EQ(Editor()->DataList()->Items(), QStringList({"トヨタ", "ソニー"}));
  Editor()->DataList()->setCurrentRow(1);
  Key(Editor(), Qt::Key_Return);
  EXPECT_EQ(Grid->GetCellVar(1, 1).toString(), "6758");
  EXPECT_EQ(Cur(), QPoint(2, 1));
}

}  // namespace
