// The editable grid's cell commit and moves: the check before the current
// cell moves (SelectCell), the whole-grid check, the Enter walk, entering and
// leaving the grid, its keys, clicks on check and button cells, the wheel,
// the hover cross, scrolling with a companion control and row dragging.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "components/Dialogs.h"
#include "controls/ControlEnvironment.h"
#include "controls/grid/KvGrid.h"
#include "controls/grid/KvGridEditRules.h"
#include "controls/grid/KvInplaceEdit.h"
#include "widgetbase/FocusMoves.h"
#include "widgetbase/KeySending.h"
#include "widgetbase/LineEditDateInput.h"

namespace {

// Yellow marks input that was refused and cells that fail a check made without focus; red marks
// the one cell at which a check with focus stops.
const QColor kErrorYellow(255, 255, 0);
const QColor kErrorRed(255, 0, 0);
constexpr int kDragScrollMs = 100;

// This is a range test on the enum, so it depends on the order of the values between esEllipsis
// and esCalendar.
bool IsDropStyle(TEditStyle s) { return s >= esEllipsis && s <= esCalendar; }

}  // namespace

// ---- the check before the current cell moves -----------------------------------------------

bool TKvGrid::SelectCell(int acol, int arow) {
  // An OnSelectCell handler that sets this to false vetoes the move before anything is committed,
  // so the editor keeps its text and its modified flag.
  bool result = true;
  if (OnSelectCell) OnSelectCell(this, acol, arow, result);
  int nextCol = -1, nextRow = -1;
  const int col = Col(), row = Row();
  // Only modified text is committed. MoveNext, CheckAllCells and DoExit pass the current cell as
  // the target to get this commit without a move.
  if (result && Editor_ && Editor_->isModified()) {
    const TColumnsEx a = GetCellAttrs(col, row);
    TLineEditDateInput input(Editor_);
    QString msg;
    CheckDateInput(input, result, msg, a.DataType, kErrorYellow);
    QVariant v;
    if (result) {
      const QString text = Editor_->MaskedText();
      try {
        v = TextToDataType(text, a.DataType);
      } catch (const EConvertError&) {
        // Text that does not convert still yields a fallback value, which is stored below although
        // the result is already a refusal.
        v = VarToDataType(text, a.DataType);
        result = false;
      }
    }
    try {
      // The store also runs after a failed check; an exception from it becomes a refusal instead
      // of leaving the function.
      SetCellVar(col, row, v);
    } catch (const std::exception&) {
      result = false;
    }
    // The value is already in the cell when the handler is called, so a handler that reads the
    // grid sees the new state. Since it may change v, an accepted v is stored a second time.
    if (result && ValidationOn() && OnSelectCellEx) {
      QString errMsg;
      OnSelectCellEx(this, col, RowToRowEx(row), a.State, a.CellName, chInput, v, result, errMsg, nextCol, nextRow);
      if (result) {
        try {
          SetCellVar(col, row, v);
        } catch (const std::exception&) {
          result = false;
        }
      }
    }
    // The flag is cleared before any of the moves below, because MoveToCell enters SelectCell
    // again and would otherwise commit the same text twice.
    Editor_->setModified(false);
    const TEditStyle style = GetEditStyle();
    // Setting the grid's own Color means "no colour", which removes the yellow left by an earlier
    // refusal.
    if (result) {
      SetCellColor(col, row, Color());
    } else {
      // A refused cell with a drop-down opens its list in place of the beep when AutoDropDown is
      // on.
      if (!AutoDropDown() || !IsDropStyle(style)) ControlBeep();
      SetCellColor(col, row, kErrorYellow);
      Editor_->SetBackground(kErrorYellow);
      Editor_->update();
      if (AutoDropDown() && IsDropStyle(style)) Editor_->DropDown();
    }
  }
  // An rcUnCollect cell is not entered; the cell above is. Asked for row 4, the function moves to
  // row 3 and returns false, so the outer MoveToCell does not complete its own move to 4.
  if (result && GetCellAttrs(acol, arow).RowCollect == rcUnCollect) {
    result = false;
    MoveToCell(acol, arow - 1);
  }
  // Fixed data rows are stepped over in the direction of travel: going from row 3 to a fixed row 4
  // tries row 5, going from 5 to 4 tries 3. Several in a row are passed by recursion, and running
  // out of rows leaves the grid.
  if (result && IsFixDataRow(arow)) {
    result = false;
    if (row < arow) {
      if (arow + 1 >= RowCount())
        LeaveGrid(1);
      else
        MoveToCell(acol, arow + 1);
    } else {
      if (arow - 1 < FixedRows())
        LeaveGrid(2);
      else
        MoveToCell(acol, arow - 1);
    }
    InvalidateCell(acol, arow);
    viewport()->update();
  }
  if (result && arow != IndicatorRow()) SetIndicatorRow(arow);
  if (result) {
    // A redirect needs both numbers from the OnSelectCellEx handler; with either still -1 the move
    // goes on as asked and the new row is reported.
    if (nextCol >= 0 && nextRow >= 0)
      MoveToCell(nextCol, nextRow);
    else
      DoNewRow(arow);
  }
  return result;
}

// Asking for the current cell returns before the check, so nothing is committed then; this also
// ends the recursion when SelectCell redirects back to where the cursor already is.
void TKvGrid::MoveToCell(int acol, int arow) {
  if (!IsValidCell(acol, arow) || (acol == Col() && arow == Row())) return;
  if (!SelectCell(acol, arow)) return;
  // The check may have sent the cursor elsewhere; the asked move completes.
  MoveCurrentCell(acol, arow);
}

// Commits the pending edit first, then offers every data cell up to the last row in use to
// OnSelectCellEx. With focus it stops at the first failure and moves there; without it, all
// failures are coloured and the result covers the whole grid.
bool TKvGrid::CheckAllCells(QString& errMsg, bool focus) {
  if (!SelectCell(Col(), Row())) return false;
  bool all = true;
  // RowExToRow gives line A, so a two-line grid adds one to include line B. With one fixed row and
  // 3 logical rows in use, line A of the third is row 5 and the loop ends at row 6.
  const int lastRow = std::min(RowCount() - 1, RowExToRow(MaxUseRowEx()) + (RowSplit() == rsDouble ? 1 : 0));
  for (int row = FixedRows(); row <= lastRow; ++row) {
    for (int col = FixedCols(); col < ColCount(); ++col) {
      const TColumnsEx a = GetCellAttrs(col, row);
      QVariant v = GetCellVar(col, row);
      // Without a handler each cell passes, and the loop only resets the colours.
      bool ok = true;
      if (OnSelectCellEx) {
        errMsg.clear();
        int nextCol = -1, nextRow = -1;
        OnSelectCellEx(this, col, RowToRowEx(row), a.State, a.CellName, chCheck, v, ok, errMsg, nextCol, nextRow);
        if (ok) errMsg.clear();
      }
      if (ok) {
        SetCellColor(col, row, Color());
        continue;
      }
      all = false;
      const QColor colour = focus ? kErrorRed : kErrorYellow;
      int namedCol = col, namedRow = row;
      // Cells are marked by name, and the search returns the first match in the logical row, line
      // A before line B, which need not be the cell just checked when names repeat.
      if (FindCellName(a.CellName, RowToRowEx(row), namedCol, namedRow)) {
        SetCellColorByName(a.CellName, RowToRowEx(row), colour);
        InvalidateCell(namedCol, namedRow);
      } else {
        // The position is set again so that the fallback does not depend on what the failed search
        // left in the variables.
        namedCol = col, namedRow = row;
        SetCellColor(col, row, colour);
      }
      if (focus) {
        // Focus comes before the move because entering the grid can itself send the cursor to the
        // first editable cell; the failed cell must be the last one chosen.
        if (!Focused()) SetFocus_(this);
        MoveToCell(namedCol, namedRow);
        if (AutoDropDown() && IsDropStyle(GetEditStyle())) DropDown();
        return false;
      }
    }
  }
  return all;
}

// ---- the Enter walk ------------------------------------------------------------------------------

void TKvGrid::LeaveGrid(int mode) {
  // The walk starts at the grid, not at its editor (which joined the focus
  // chain last), and passes over the grid's own widgets.
  const bool forward = mode != 2;
  QWidget* const top = window();
  QWidget* w = this;
  for (;;) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    // Coming back to the grid means a full lap without a candidate; the focus then stays where it
    // is.
    if (!w || w == this) return;
    if (isAncestorOf(w)) continue;
    // A candidate must be in the same window, visible, enabled and reachable by Tab; a widget with
    // a focus proxy is passed over.
    if (w->window() == top && w->isVisibleTo(top) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !w->focusProxy()) {
      w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

void TKvGrid::MoveNext(int direction) {
  if (direction == 0) return;
  // A refused value stops the walk here, before a target is looked for.
  if (!SelectCell(Col(), Row())) return;
  // Direction 3 stands for the Enter key and is resolved by Shift: 2 (back) when held, otherwise 1
  // (forward).
  if (direction == 3) direction = QApplication::keyboardModifiers() & Qt::ShiftModifier ? 2 : 1;
  const TEnterTarget t = FindEnterTarget(*this, Col(), Row(), direction, [this](int c) { return TabStops(c); });
  switch (t.Kind) {
    case TEnterTarget::Cell:
      MoveToCell(t.Col, t.Row);
      break;
    case TEnterTarget::LeaveNext:
      LeaveGrid(1);
      break;
    case TEnterTarget::LeavePrev:
      LeaveGrid(2);
      break;
    case TEnterTarget::None:
      ControlBeep();
      break;
  }
}

void TKvGrid::GoFirstEditable() {
  // The first data cell is the fallback, used as it is when the grid has no goEditing.
  int col = FixedCols(), row = FixedRows();
  if (Options() & goEditing)
    FindFirstEditable(
        *this, [this](int c) { return TabStops(c); }, col, row);
  SetTopRow(row);
  SetIndicatorRow(FixedRows());
  // This calls MoveCurrentCell directly, so SelectCell is not run and an edit is not committed
  // here.
  if (col != Col() || row != Row()) MoveCurrentCell(col, row);
}

void TKvGrid::MoveColumn(int delta) {
  const int col = Col() + delta;
  // Left and right stop at the edges of the data area; they neither wrap nor leave the grid.
  if (col < FixedCols() || col >= ColCount()) return;
  MoveToCell(col, Row());
}

void TKvGrid::ArrowDown() {
  const bool merged = RowSplit() == rsDouble && GetCellAttrs(Col(), Row()).RowCollect == rcCollect;
  // A merged cell covers both lines, so the step is 2, for example from row 3 to row 5. A step of
  // 1 would land on its rcUnCollect half, which SelectCell sends back up to row 3.
  const int target = Row() + (merged ? 2 : 1);
  if (target >= RowCount() || IsBeyondMaxUse(target)) {
    LeaveGrid(1);
    return;
  }
  MoveToCell(Col(), target);
}

void TKvGrid::ArrowUp() {
  if (Row() <= FixedRows()) {
    LeaveGrid(2);
    return;
  }
  // One row is enough even below a merged cell: SelectCell passes an rcUnCollect line on to the
  // line above it.
  MoveToCell(Col(), Row() - 1);
}

// ---- buttons, clicks and rows ---------------------------------------------------------------------

void TKvGrid::DoButtonClick(int acol, int arow) {
  if (acol < 0) acol = Col();
  if (arow < 0) arow = Row();
  if (EditorVisible()) Editor_->update();
  viewport()->update();
  const TColumnsEx a = GetCellAttrs(acol, arow);
  // On a disabled row only push-style cells are silenced; other styles still raise the event.
  if (IsPushStyle(a.EditStyle) && IsDisabledRow(arow)) return;
  if (OnButtonClick) OnButtonClick(this, acol, RowToRowEx(arow), a.State, a.CellName, a.BoxRect);
}

void TKvGrid::DoNewRow(int arow) {
  if (!OnNewRow || arow == LastNewRow_) return;
  // The row is remembered before the event, so a handler that causes another call for the same row
  // does not raise it again.
  LastNewRow_ = arow;
  OnNewRow(this, arow);
}

void TKvGrid::ResetNewRow() {
  // No row has the number -1, so the event is raised even when the grid is entered on the row it
  // was left on.
  LastNewRow_ = -1;
  DoNewRow(Row());
}

void TKvGrid::CellClick(int acol, int arow) {
  if (acol < 0 || arow < 0) acol = Col(), arow = Row();
  const TColumnsEx a = GetCellAttrs(acol, arow);
  if (OnCellClick) OnCellClick(this, acol, RowToRowEx(arow), a.State, a.CellName, a.BoxRect);
  // The press is noted while another cell is still current; GridMouseDown then moves, and
  // GridMouseUp raises the click for the cell that is current by that time.
  if (IsPushStyle(a.EditStyle) && (acol != Col() || arow != Row())) SetButtonPressed(true);
}

// ---- entering and leaving ---------------------------------------------------------------------------

bool TKvGrid::OwnsFocusWidget(const QWidget* w) const {
  return w && (w == this || w == viewport() || (Editor_ && (w == Editor_ || Editor_->isAncestorOf(w))));
}

void TKvGrid::FocusChanged(QWidget*, QWidget* now) {
  // A window losing the activation keeps its focus widget: no exit then.
  if (!now || TKvInplaceEdit::CalendarOpen()) return;
  const bool inside = OwnsFocusWidget(now);
  // Focus passing between the grid, its viewport and its editor stays inside, so only a real
  // crossing goes on.
  if (inside == InGrid_) return;
  // The state is set before DoEnter, which may focus the editor and so bring this method in again;
  // the repeated call then finds nothing changed.
  InGrid_ = inside;
  if (inside)
    DoEnter();
  else
    DoExit();
}

void TKvGrid::DoEnter() {
  LastKey_ = 0;
  // This goes first because the indicator, the new-row event and the editor below all use the
  // current cell it may change.
  if (EnterColRowDef()) GoFirstEditable();
  SetIndicatorRow(Row());
  RepaintIndicator();
  PrevTopRow_ = TopRow();
  ResetNewRow();
  if ((Options() & goEditing) && !IsFixedCell(Col(), Row())) {
    ShowEditorOnCell();
    if (Editor_ && GetEditStyle() != esCalendar) Editor_->selectAll();
    if (Editor_ && !Editor_->hasFocus()) Editor_->setFocus();
  }
  Edited_ = false;
}

void TKvGrid::DoExit() {
  // The focus has already gone, so the result is not used: a refused value cannot hold the user
  // and is only marked.
  SelectCell(Col(), Row());
  if (ExitColRowDef()) GoFirstEditable();
  if (Editor_) {
    Editor_->CloseUp(false);
    Editor_->hide();
  }
  if (!IndicatorOnly()) SetIndicatorRow(-1);
  RepaintIndicator();
}

// ---- keys ----------------------------------------------------------------------------------------------

void TKvGrid::keyPressEvent(QKeyEvent* e) {
  LastKey_ = e->key();
  // Escape ends a running drag. The timer is stopped so that no later tick scrolls, and the
  // pending flag is cleared so that further mouse movement does not start the drag again.
  if (e->key() == Qt::Key_Escape && Drag_.Active) {
    if (DragTimer_) DragTimer_->stop();
    DragPending_ = false;
    SetDragState(TDragState{});
    return;
  }
  switch (e->key()) {
    case Qt::Key_Down: {
      const int target = Row() + RowStep();
      if (IsBeyondMaxUse(target)) {
        LeaveGrid(1);
        return;
      }
      ArrowDown();
      return;
    }
    case Qt::Key_Up:
      ArrowUp();
      return;
    case Qt::Key_Left:
      MoveColumn(-1);
      return;
    case Qt::Key_Right:
      MoveColumn(1);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      MoveNext(3);
      return;
    default:
      break;
  }
  const QString t = e->text();
  // Only single characters are filtered. A refused control character (code 31 or below) is dropped
  // without a beep.
  if (Editor_ && t.size() == 1 && !KeyCharAllowed(t[0])) {
    if (t[0].unicode() > 31) ControlBeep();
    return;
  }
  QAbstractScrollArea::keyPressEvent(e);
}

// ---- mouse -----------------------------------------------------------------------------------------------

void TKvGrid::GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  int col = -1, row = -1;
  // Two negative coordinates stand for the current cell, so a press can be made without a mouse
  // position.
  if (x < 0 && y < 0) {
    col = Col(), row = Row();
  } else {
    MouseCoord(x, y, col, row);
  }
  MouseDownCol_ = col, MouseDownRow_ = row;
  MouseDown_ = true;
  if (col < 0 || row < 0) return;
  // A check cell toggles on the press itself, before it becomes current, and does not raise
  // OnCellClick.
  if (button == Qt::LeftButton && !IsFixedCell(col, row) && GetCellAttrs(col, row).DataType == dtBoolean) {
    SetButtonPressed(true);
    Edited_ = true;
    SetCellVar(col, row, !GetCellVar(col, row).toBool());
    viewport()->update();
  } else if (button == Qt::LeftButton) {
    CellClick(col, row);
  }
  if ((col != Col() || row != Row()) && !IsFixedCell(col, row)) MoveToCell(col, row);
  // The press only prepares a drag and records the source row; DragMove activates it once the
  // pointer has travelled far enough.
  if (SelfDrag() && (Options() & goRowSelect) && button == Qt::LeftButton && !IsFixedCell(col, row)) {
    DragPending_ = true;
    DragStart_ = QPoint(x, y);
    DragSourceCol_ = col;
    TDragState d;
    d.FromRowEx = RowToRowEx(row);
    Drag_ = d;
  }
}

void TKvGrid::GridMouseUp(Qt::MouseButton, int, int) {
  if (ButtonPressed()) {
    if (Col() == MouseDownCol_ && Row() != MouseDownRow_ && MouseDownRow_ > FixedRows() &&
        GetCellAttrs(Col(), Row()).DataType == dtBoolean && !GetCellVar(MouseDownCol_, MouseDownRow_).toBool())
      SetCellVar(Col(), Row(), true);
    SetButtonPressed(false);
    DoButtonClick(Col(), Row());
  }
  MouseDown_ = false;
}

void TKvGrid::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Focus is taken first because entering may jump to the first editable cell; the clicked cell
  // then has the last word.
  if (!Focused()) SetFocus_(this);
  GridMouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void TKvGrid::mouseReleaseEvent(QMouseEvent* e) {
  if (Drag_.Active) {
    const QPoint p = e->position().toPoint();
    if (viewport()->rect().contains(p))
      DragDrop();
    else
      DragCancel();
  }
  // Cleared on every release, so a press that never became a drag cannot turn into one later.
  DragPending_ = false;
  const QPoint p = e->position().toPoint();
  GridMouseUp(e->button(), p.x(), p.y());
}

void TKvGrid::HoverCross(int col, int row) {
  // Fixed rows become -1, which fails the area test below.
  const int rowEx = row >= FixedRows() ? RowToRowEx(row) : -1;
  auto inArea = [this](int c, int rEx) {
    return c >= FixedCols() && c < ColCount() && c <= kMaxNavIndex && rEx >= 1 && rEx <= MaxUseRowEx() &&
           rEx <= kMaxNavIndex;
  };
  // The comparison uses logical rows, so moving between lines A and B of one pair changes nothing.
  if (col == ClossCol_ && rowEx == ClossRowEx_) return;
  if (inArea(ClossCol_, ClossRowEx_)) {
    SetRowColor(ClossRowEx_, ClossBkColor());
    SetColColor(ClossCol_, ClossBkColor());
  }
  if (!inArea(col, rowEx)) return;
  ClossCol_ = col, ClossRowEx_ = rowEx;
  SetRowColor(rowEx, ClossColor());
  SetColColor(col, ClossColor());
  MoveToCell(col, row);
  if (!Focused() && Editor_) {
    Editor_->setFocus();
    Editor_->UpdateContents();
  }
}

void TKvGrid::wheelEvent(QWheelEvent* e) {
  e->accept();
  const bool down = e->angleDelta().y() < 0;
  // An open list gets the wheel as one arrow key per event, and the grid itself does not scroll.
  if (IsDroppedDown()) {
    if (QWidget* list = Editor_->ActiveList()) {
      QKeyEvent key(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
      QCoreApplication::sendEvent(list, &key);
    }
    return;
  }
  if (!Editor_) return;
  const int before = TopRow();
  if (down) {
    if (TopRow() < RowCount() - VisibleRowCount()) {
      SetTopRow(TopRow() + RowStep());
      // The current cell moves by the same step as the view and so keeps its place on screen; it
      // stays put if the view could not scroll.
      if (TopRow() != before) MoveToCell(Col(), std::min(RowCount() - 1, Row() + RowStep()));
    }
  } else if (TopRow() > FixedRows()) {
    SetTopRow(TopRow() - RowStep());
    if (TopRow() != before) MoveToCell(Col(), std::max(FixedRows(), Row() - RowStep()));
  }
  if (ClossColRow()) {
    // The pointer is put on the current cell, keeping its x position, so that the hover cross
    // follows the scrolled row.
    const QRect r = CellRect(Col(), Row());
    QCursor::setPos(viewport()->mapToGlobal(QPoint(e->position().toPoint().x(), r.top() + 8)));
  }
}

// ---- row dragging -----------------------------------------------------------------------------------------

void TKvGrid::DragMove(const QPoint& p, Qt::MouseButtons buttons) {
  if (DragPending_ && !Drag_.Active) {
    if ((p - DragStart_).manhattanLength() < QApplication::startDragDistance()) return;
    Drag_.Active = true;
    viewport()->update();
  }
  if (!Drag_.Active) return;
  int col = -1, row = -1;
  MouseCoord(p.x(), p.y(), col, row);
  // Below the last row there is no cell under the pointer; while the downward scroll is running,
  // the timer is left to continue it.
  if (col < 0 && Drag_.Side == 2 && DragTimer_ && DragTimer_->isActive()) return;
  int side = 0;
  // At the edges Side is the scroll direction, 1 up and 2 down, and the timer does the work while
  // the pointer rests there.
  if ((row >= 0 && row < FixedRows()) || p.y() <= 0) side = 1;
  if (p.y() >= viewport()->height() && (buttons & Qt::LeftButton)) side = 2;
  if (side != 0) {
    Drag_.Side = side;
    if (!DragTimer_) {
      DragTimer_ = new QTimer(this);
      DragTimer_->setInterval(kDragScrollMs);
      connect(DragTimer_, &QTimer::timeout, this, &TKvGrid::DragTick);
    }
    if (!DragTimer_->isActive()) DragTimer_->start();
    return;
  }
  if (DragTimer_) DragTimer_->stop();
  if (row < 0) return;
  if (RowSplit() == rsDouble) {
    // Rows of two lines are not dragged: said once, and the drag ends.
    SetDragState(TDragState{});
    DragPending_ = false;
    ShowMsg(QStringLiteral("未サポート"), mtInformation, {mbOK});
    return;
  }
  const int target = RowToRowEx(row);
  // Over a data row Side tells where the target lies: 1 above the dragged row, 2 below it, 0 on
  // it.
  int s = target < Drag_.FromRowEx ? 1 : target > Drag_.FromRowEx ? 2 : 0;
  int to = target;
  // The half of the row under the pointer picks the gap. Dragging row 6 up over row 3, the upper
  // half gives 3 and the lower half 4; dragging row 2 down over row 5, the upper half gives 4 and
  // the lower half 5.
  const int half = RowY(row) + DefaultRowHeight() / 2;
  if (s == 1 && p.y() > half) ++to;
  if (s == 2 && p.y() < half) --to;
  TDragState d = Drag_;
  d.ToRowEx = to;
  d.Side = s;
  SetDragState(d);
}

void TKvGrid::DragTick() {
  TDragState d = Drag_;
  // Each tick scrolls one row until the end is reached, and the target follows the row at that
  // edge of the view.
  if (d.Side == 1 && TopRow() > FixedRows()) {
    SetTopRow(TopRow() - 1);
    d.ToRowEx = RowToRowEx(TopRow());
  } else if (d.Side == 2 && TopRow() + VisibleRowCount() < RowCount()) {
    SetTopRow(TopRow() + 1);
    d.ToRowEx = RowToRowEx(std::min(RowCount() - 1, TopRow() + VisibleRowCount() - 1));
  }
  SetDragState(d);
}

void TKvGrid::DragDrop() {
  if (DragTimer_) DragTimer_->stop();
  // The state is copied because the next line resets it.
  const TDragState d = Drag_;
  SetDragState(TDragState{});
  if (d.ToRowEx <= 0 || d.ToRowEx == d.FromRowEx) return;
  // Going down, ToRowEx names the row above the gap, so one is added: a target of 4 is passed as
  // 5. Going up it is passed unchanged, and Side 0 moves nothing.
  if (d.Side == 1)
    MoveRowEx(d.FromRowEx, d.ToRowEx);
  else if (d.Side == 2)
    MoveRowEx(d.FromRowEx, d.ToRowEx + 1);
}

void TKvGrid::DragCancel() {
  if (DragTimer_) DragTimer_->stop();
  // Released beyond the first or last visible row: the drop there is meant.
  if (Drag_.ToRowEx == RowToRowEx(TopRow()) ||
      Drag_.ToRowEx == RowToRowEx(std::min(RowCount() - 1, TopRow() + VisibleRowCount() - 1))) {
    DragDrop();
    return;
  }
  SetDragState(TDragState{});
}

// ---- scrolling ---------------------------------------------------------------------------------------------

void TKvGrid::PlaceScrollControl() {
  // The companion is shifted up by one row height plus one pixel for each row of TopRow: with a
  // height of 20 and TopRow 3 its y is -63.
  if (ScrollControl()) ScrollControl()->move(ScrollControl()->x(), -TopRow() * (DefaultRowHeight() + 1));
}

void TKvGrid::AfterVerticalScroll(int previousTop) {
  if (previousTop >= 0 && TopRow() != previousTop) {
    // A fixed data row next to the rows shown comes into view with them.
    if (TopRow() < previousTop && TopRow() > FixedRows() && IsFixDataRow(TopRow() - 1)) {
      // Returning here skips the companion and the event for this intermediate position.
      SetTopRow(TopRow() - RowStep());
      return;
    }
    if (TopRow() > previousTop) {
      const int below = TopRow() + VisibleRowCount();
      if (below < RowCount() && IsFixDataRow(below)) {
        const int before = TopRow();
        SetTopRow(TopRow() + RowStep());
        // If the view could not scroll further, control falls through so that the companion and
        // the event are still handled.
        if (TopRow() != before) return;
      }
      for (int i = 1; i <= 3; ++i) InvalidateCell(0, TopRow() + VisibleRowCount() - i);
    }
    PlaceScrollControl();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
  }
  PrevTopRow_ = TopRow();
  RepaintIndicator();
  if (EditorVisible()) Editor_->BoundsChanged();
}
