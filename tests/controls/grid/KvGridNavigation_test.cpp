/*
 * Drives a real grid in a small window with key and mouse events and checks where the cursor, the
 * focus and the refusal colours end up. The fixture builds the window, Enter shows it and gives
 * the grid focus, and Goto places the cursor before keys are sent to the in-place editor. On the
 * way out of a cell the grid hands its value to OnSelectCellEx, whose answer decides whether the
 * cursor moves on, is redirected or stays with a beep. The beep counter and the pointer source are
 * shared state outside the grid, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "KvInputHelpers.h"
#include "components/numbers/Dates.h"
#include "controls/ControlEnvironment.h"
#include "controls/grid/KvGrid.h"
#include "controls/grid/KvInplaceEdit.h"

using namespace kvtest;

namespace {

// Marks a cell whose value was refused; red is kept for the cell on which a focusing CheckAllCells
// stops.
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

// A window with a field before the grid and one after it, in tab order. The
// grid has 10 columns of 40 pixels and rows of 18 pixels.
class KvGridNav : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<QWidget>();
    Form->resize(600, 500);
    // Creation order matters: Qt chains siblings into the tab order as they are created, which
    // makes these two the grid's neighbours.
    Prior = new QLineEdit(Form.get());
    Grid = new TKvGrid(Form.get());
    Next = new QLineEdit(Form.get());
    Prior->setGeometry(0, 0, 100, 20);
    // High enough for the 21 rows of 18 pixels (378 plus grid lines), so cells can be clicked
    // without scrolling first.
    Grid->setGeometry(0, 30, 560, 420);
    Next->setGeometry(0, 460, 100, 20);
    Grid->setFrameShape(QFrame::NoFrame);
    Grid->SetColCount(10);
    // Tests of line A and line B switch back to rsDouble themselves.
    Grid->SetRowSplit(rsSingle);
    Grid->SetDefaultRowHeight(18);
    for (int c = 1; c < 10; ++c) Grid->SetColWidths(c, 40);
    ResetControlBeepCount();
    // Keeps the real mouse pointer from hovering over a cell during a test.
    SetPointerSource([] { return QPoint(-1000, -1000); });
  }
  void TearDown() override { SetPointerSource({}); }
  void Enter() {
    ShowActive(Form.get());
    Grid->setFocus(Qt::TabFocusReason);
    // Lets pending focus and show events run before a test sends keys.
    QApplication::processEvents();
  }
  void Goto(int col, int row) { Grid->MoveToCell(col, row); }
  TKvInplaceEdit* Editor() const { return Grid->InplaceEditor(); }
  // Column and physical row, so in a two-line grid the second number tells the line as well.
  QPoint Cur() const { return QPoint(Grid->Col(), Grid->Row()); }
  QWidget* Focused() const { return QApplication::focusWidget(); }
  // Uses the merged box: for a cell spanning two lines this is the middle of both, not of the line
  // asked for.
  QPoint CentreOf(int col, int row) const { return Grid->GetCellAttrs(col, row).BoxRect.center(); }

  std::unique_ptr<QWidget> Form;
  // The three children belong to Form and are deleted with it.
  QLineEdit* Prior = nullptr;
  TKvGrid* Grid = nullptr;
  QLineEdit* Next = nullptr;
};

TEST_F(KvGridNav, EnterWalksLineAThenBAndShiftEnterBack) {
  Grid->SetRowSplit(rsDouble);
  Enter();
  // Focus given to the grid is passed on to its editor, so keys have to be sent there.
  ASSERT_EQ(Focused(), Editor());
  Goto(3, 1);
  // The walk is (3, 1), then line B (3, 2), then the next column's line A (4, 1); with Shift it
  // goes back to (3, 2), not to (3, 1).
  Key(Editor(), Qt::Key_Return);
  EXPECT_EQ(Cur(), QPoint(3, 2));
  Key(Editor(), Qt::Key_Return);
  EXPECT_EQ(Cur(), QPoint(4, 1));
  Key(Editor(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Cur(), QPoint(3, 2));
}

TEST_F(KvGridNav, AWrongMonthBeepsTurnsYellowEmptiesTheCellAndStays) {
  Grid->Columns(2).SetRaDataType(dtDate);
  // Starts with a valid date, so that the empty text checked at the end proves the cell was
  // cleared.
  Grid->SetCellVar(2, 1, QDateToDate(QDate(2024, 1, 5)));
  Enter();
  Goto(2, 1);
  Editor()->selectAll();
  // The year 2024 is followed by 13, which is no month.
  Type(Editor(), "2024130");
  // Drops beeps made while typing; only those of the Enter key count.
  ResetControlBeepCount();
  Key(Editor(), Qt::Key_Return);
  EXPECT_EQ(Cur(), QPoint(2, 1));
  EXPECT_GE(ControlBeepCount(), 1);
  EXPECT_EQ(Grid->GetCellColor(2, 1), kYellow);
  // The editor lies over the cell, so it has to take the colour too or the mark would not be seen.
  EXPECT_EQ(Editor()->palette().color(QPalette::Base), kYellow);
  EXPECT_EQ(Grid->GetDispText(2, 1), "");
  EXPECT_EQ(Focused(), Editor());
}

TEST_F(KvGridNav, ARefusalKeepsTheCursorAndAPickListDropsInsteadOfABeep) {
  // Refuses the text x in whichever cell it stands; ok is written back to the grid.
  Grid->OnSelectCellEx = [](QObject*, int, int, TColumnState, const QString&, TCheckMode, QVariant& v, bool& ok,
                            QString&, int&, int&) { ok = v.toString() != "x"; };
  Grid->Columns(3).SetRaEditStyle(esPickList);
  Grid->Columns(3).SetRaPickList({"x", "y"});
  Enter();
  Goto(2, 1);
  Type(Editor(), "x");
  Key(Editor(), Qt::Key_Return);
  EXPECT_EQ(Cur(), QPoint(2, 1));
  EXPECT_EQ(Grid->GetCellColor(2, 1), kYellow);
  EXPECT_EQ(ControlBeepCount(), 1);

  Editor()->selectAll();
  Type(Editor(), "z");
  Key(Editor(), Qt::Key_Return);
  ASSERT_EQ(Cur(), QPoint(3, 1));
  // Accepted text takes the yellow of the earlier refusal away.
  EXPECT_EQ(Grid->GetCellColor(2, 1), Grid->Color());
  ResetControlBeepCount();
  Type(Editor(), "x");
  // The same refusal in a pick list column opens the list for a choice, and the beep is left out.
  Grid->MoveNext(1);
  EXPECT_EQ(Cur(), QPoint(3, 1));
  EXPECT_TRUE(Grid->IsDroppedDown());
  EXPECT_EQ(ControlBeepCount(), 0);
}

TEST_F(KvGridNav, LeavingTheGridCommitsWhatTheWindowMadeOfTheText) {
  // The value comes by reference, so the handler can rewrite it, and the rewritten text is what
  // gets stored.
  Grid->OnSelectCellEx = [](QObject*, int, int, TColumnState, const QString&, TCheckMode, QVariant& v, bool&, QString&,
                            int&, int&) { v = v.toString().toUpper(); };
  QList<int> rows;
  Grid->OnNewRow = [&](QObject*, int row) { rows << row; };
  Enter();
  // Two moves within row 3 give one report. The return to (1, 1) on leaving adds none either,
  // hence exactly 1 and 3.
  Grid->MoveToCell(2, 3);
  Grid->MoveToCell(3, 3);
  Type(Editor(), "abc");
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Grid->GetCellVar(3, 3).toString(), "ABC");
  EXPECT_EQ(Cur(), QPoint(1, 1)) << "the first editable cell after leaving";
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_EQ(rows, QList<int>({1, 3})) << "each new row reported once";
}

TEST_F(KvGridNav, ARedirectionDuringEnterContinuesFromTheNewCell) {
  Grid->SetRowSplit(rsDouble);
  Grid->OnSelectCellEx = [](QObject*, int col, int, TColumnState, const QString&, TCheckMode, QVariant&, bool&,
                            QString&, int& nextCol, int& nextRow) {
    // Redirects to line B of column 7 in logical row 3. Enter then takes its normal step from
    // there, to line A of column 8 in the same logical row: (8, 5).
    if (col == 2) nextCol = 7, nextRow = 6;
  };
  Enter();
  Goto(2, 1);
  Type(Editor(), "a");
  Key(Editor(), Qt::Key_Return);
  EXPECT_EQ(Cur(), QPoint(8, 5));
}

TEST_F(KvGridNav, AClickOnLineBOfAMergedCellSelectsLineA) {
  Grid->SetRowSplit(rsDouble);
  Grid->Columns(3).SetRowCollect(rcCollect);
  Enter();
  // The y comes from the plain rectangle of row 4, because the centre of the merged box would lie
  // between the two lines.
  Grid->GridMouseDown(Qt::LeftButton, Qt::NoModifier, CentreOf(3, 4).x(), Grid->CellRect(3, 4).center().y());
  EXPECT_EQ(Cur(), QPoint(3, 3));
}

TEST_F(KvGridNav, ArrowsSkipFixedDataRowsAndLeaveAtTheEnds) {
  Grid->SetRowSplit(rsSingle);
  // Leaves data rows 1 to 5 with row 3 fixed, so a step from 2 lands on 4, and 5 is the last row.
  Grid->SetRowCount(6);
  Grid->SetFixDataRowEx({"3"});
  Enter();
  Goto(2, 2);
  Key(Editor(), Qt::Key_Down);
  EXPECT_EQ(Cur(), QPoint(2, 4));
  Key(Editor(), Qt::Key_Up);
  EXPECT_EQ(Cur(), QPoint(2, 2));
  Goto(2, 5);
  Key(Editor(), Qt::Key_Down);
  EXPECT_EQ(Focused(), Next);
  // The first half ended outside the grid, so focus has to return before the upper end is tried.
  Grid->setFocus();
  Goto(2, 1);
  Key(Editor(), Qt::Key_Up);
  EXPECT_EQ(Focused(), Prior);
}

TEST_F(KvGridNav, DownPastTheRowsInUseLeavesTheGrid) {
  Grid->SetRowSplit(rsSingle);
  Grid->SetMaxUseRowEx(5);
  Enter();
  // Rows 6 to 20 exist but are not in use, so row 5 acts as the last one.
  Goto(1, 5);
  Key(Editor(), Qt::Key_Down);
  EXPECT_EQ(Focused(), Next);
}

TEST_F(KvGridNav, TabLeavesForTheGridsNeighbours) {
  Enter();
  Key(Editor(), Qt::Key_Tab);
  EXPECT_EQ(Focused(), Next);
  Grid->setFocus(Qt::TabFocusReason);
  // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier.
  Key(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), Prior);
}

TEST_F(KvGridNav, CheckAllCellsWithFocusMarksTheFirstRefusalRed) {
  Grid->SetRowSplit(rsSingle);
  Grid->SetMaxUseRowEx(4);
  Grid->OnSelectCellEx = [](QObject*, int col, int rowEx, TColumnState, const QString&, TCheckMode mode, QVariant&,
                            bool& ok, QString& msg, int&, int&) {
    // Refuses in check mode only, so ordinary moves pass. Going down the columns would meet (1, 4)
    // first; stopping at (3, 2) shows that the check walks row by row.
    if (mode == chCheck && ((col == 3 && rowEx == 2) || (col == 1 && rowEx == 4))) ok = false, msg = "不正";
  };
  Enter();
  // Takes focus away first, so that the last check proves the grid fetched it back.
  Prior->setFocus();
  QString msg;
  EXPECT_FALSE(Grid->CheckAllCells(msg, true));
  EXPECT_EQ(msg, "不正");
  EXPECT_EQ(Cur(), QPoint(3, 2));
  EXPECT_EQ(Grid->GetCellColor(3, 2), kRed);
  EXPECT_EQ(Grid->GetCellColor(1, 4), Grid->Color());  // the check stopped there
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(KvGridNav, CheckAllCellsWithoutFocusMarksEveryRefusal) {
  // A refused cell early in the grid is not hidden by a good last cell.
  Grid->SetRowSplit(rsSingle);
  Grid->SetMaxUseRowEx(4);
  Grid->OnSelectCellEx = [](QObject*, int col, int rowEx, TColumnState, const QString&, TCheckMode mode, QVariant&,
                            bool& ok, QString&, int&, int&) {
    if (mode == chCheck && ((col == 3 && rowEx == 2) || (col == 1 && rowEx == 4))) ok = false;
  };
  QString msg;
  // The last cell is accepted, yet the answer stays false: one refusal settles the result while
  // the walk goes on to mark the rest.
  EXPECT_FALSE(Grid->CheckAllCells(msg, false));
  EXPECT_EQ(Grid->GetCellColor(3, 2), kYellow);
  EXPECT_EQ(Grid->GetCellColor(1, 4), kYellow);
  EXPECT_EQ(Grid->GetCellColor(2, 2), Grid->Color());
  Grid->OnSelectCellEx = nullptr;
  EXPECT_TRUE(Grid->CheckAllCells(msg, false));
}

TEST_F(KvGridNav, ABooleanClickTogglesAndReportsOnRelease) {
  Grid->SetRowSplit(rsSingle);
  Grid->Columns(4).SetRaDataType(dtBoolean);
  int clicks = 0;
  // The expectation inside runs only if the event fires, so the click count has to be checked as
  // well.
  Grid->OnButtonClick = [&](QObject*, int col, int rowEx, TColumnState, const QString&, const QRect&) {
    EXPECT_EQ(QPoint(col, rowEx), QPoint(4, 3));
    ++clicks;
  };
  Enter();
  const QPoint p = CentreOf(4, 3);
  // The press alone changes the value, and the event waits for the release.
  Grid->GridMouseDown(Qt::LeftButton, Qt::NoModifier, p.x(), p.y());
  EXPECT_TRUE(Grid->GetCellVar(4, 3).toBool());
  EXPECT_EQ(clicks, 0);
  Grid->GridMouseUp(Qt::LeftButton, p.x(), p.y());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Grid->ButtonPressed());
}

TEST_F(KvGridNav, TheHoverCrossColoursRowAndColumnAndMovesTheCursor) {
  Grid->SetRowSplit(rsSingle);
  Grid->SetClossColRow(true);
  Grid->SetClossColor(QColor(200, 230, 255));
  Enter();
  auto moveTo = [&](int col, int row) {
    const QPoint p = CentreOf(col, row);
    QMouseEvent move(QEvent::MouseMove, QPointF(p), Grid->viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent runs the handler before it returns, so the checks can follow at once.
    QCoreApplication::sendEvent(Grid->viewport(), &move);
  };
  // Row 4 and column 3 form the cross: (1, 4) and (3, 9) lie on it, (2, 5) does not.
  moveTo(3, 4);
  EXPECT_EQ(Cur(), QPoint(3, 4));
  EXPECT_EQ(Grid->GetCellColor(1, 4), QColor(200, 230, 255));
  EXPECT_EQ(Grid->GetCellColor(3, 9), QColor(200, 230, 255));
  EXPECT_EQ(Grid->GetCellColor(2, 5), Grid->Color());
  moveTo(5, 6);
  EXPECT_EQ(Cur(), QPoint(5, 6));
  EXPECT_EQ(Grid->GetCellColor(1, 4), Grid->ClossBkColor()) << "the former cross goes";
  EXPECT_EQ(Grid->GetCellColor(5, 1), QColor(200, 230, 255));
}

TEST_F(KvGridNav, DraggingARowIntoTheLowerHalfOfAnotherMovesItThere) {
  Grid->SetRowSplit(rsSingle);
  Grid->SetSelfDrag(true);
  Grid->SetOptions(Grid->Options() | goRowSelect);
  for (int r = 1; r <= 6; ++r) Grid->SetCellVar(1, r, QString("r%1").arg(r));
  Enter();
  auto send = [&](QEvent::Type type, const QPoint& p, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), Grid->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(Grid->viewport(), &e);
  };
  // Measured before the drag starts, while the rows are still in their first order.
  const QRect from = Grid->CellRect(2, 3), to = Grid->CellRect(2, 5);
  send(QEvent::MouseButtonPress, from.center(), Qt::LeftButton);
  // Carries the pointer away from the press point first; the next move picks the target.
  send(QEvent::MouseMove, from.center() + QPoint(0, 20), Qt::LeftButton);
  send(QEvent::MouseMove, QPoint(to.center().x(), to.bottom() - 2), Qt::LeftButton);
  EXPECT_EQ(Grid->DragState().ToRowEx, 5);
  // Two pixels above the bottom edge is the lower half of row 5, so the row lands after it: r1,
  // r2, r4, r5, r3, r6. No button is held any more, as Qt leaves the released one out of the held
  // set.
  send(QEvent::MouseButtonRelease, QPoint(to.center().x(), to.bottom() - 2), Qt::NoButton);
  EXPECT_EQ(Grid->GetCellVar(1, 5).toString(), "r3");
  EXPECT_EQ(Grid->GetCellVar(1, 3).toString(), "r4");
  EXPECT_FALSE(Grid->DragState().Active);
}

}  // namespace
