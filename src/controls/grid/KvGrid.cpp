/*
 * Handles the grid's geometry, scrolling, repaint requests, hover and focus. Cell positions are
 * not stored but summed from the column widths and row heights, starting at TopRow_ and LeftCol_
 * behind the fixed cells. These two members and the scroll bars follow each other: SetTopRow and
 * SetLeftCol change the member and then the bars, while scrollContentsBy reads the members back
 * from the bars. ShapeChanged brings heights, positions and bars into line when the numbers of
 * rows or columns change. A visible in-place editor is told of scrolling and resizing so that it
 * can follow its cell.
 */
#include "controls/grid/KvGrid.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "controls/ControlEnvironment.h"
#include "controls/grid/KvInplaceEdit.h"
#include "controls/grid/KvScrollBox.h"
#include "widgetbase/KeySending.h"

namespace {

// The current-row arrow: a small black triangle pointing right on white, white
// being transparent when drawn.
QImage MakeArrow() {
  QImage img(7, 9, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  // Each column is two pixels shorter than the one before: 9, 7, 5, 3 and 1, which puts the tip at
  // x 5, y 4. The first and last image columns stay transparent.
  for (int x = 0; x < 5; ++x)
    for (int y = x; y < 9 - x; ++y) img.setPixelColor(x + 1, y, Qt::black);
  return img;
}

}  // namespace

TKvGrid::TKvGrid(QWidget* parent) : QAbstractScrollArea(parent), Arrow_(MakeArrow()) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Without tracking, moves arrive only while a button is held, and the hover marks would not
  // follow the pointer.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  resize(320, 320);
  // Column 0 is the indicator's; its numbers are painted small.
  QFont f = Columns(0).FxFont();
  f.setPointSize(9);
  Columns(0).SetFxFont(f);
  ShapeChanged();
  // Qt has no focus entry and exit for a widget and its children together:
  // the grid follows the application's focus.
  connect(qApp, &QApplication::focusChanged, this, &TKvGrid::FocusChanged);
  // actionTriggered comes before the bar's value changes, so the target is read from
  // sliderPosition. The vertical position counts row steps, so one unit is two rows in a two-line
  // grid.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
    if (OnScroll) OnScroll(this, 1, action, verticalScrollBar()->sliderPosition());
  });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
    if (OnScroll) OnScroll(this, 0, action, horizontalScrollBar()->sliderPosition());
  });
  ScrollBox_ = new TKvScrollBox(this);
}

TKvGrid::~TKvGrid() {
  // The editor goes while the grid is whole: its focus loss must not reach a
  // half-destroyed grid.
  disconnect(qApp, nullptr, this, nullptr);
  delete Editor_;
  Editor_ = nullptr;
}

void TKvGrid::Loaded() {
  if (LoadedDone_) return;
  LoadedDone_ = true;
  // The hidden store is sized and cleared when its declarations are set and the
  // captions are applied when they are set, so nothing the window filled in
  // before the first show is lost here.
}

void TKvGrid::showEvent(QShowEvent* e) {
  Loaded();
  QAbstractScrollArea::showEvent(e);
}

// ---- geometry --------------------------------------------------------------------------

void TKvGrid::SetOptions(TGridOptions o) {
  Options_ = o;
  viewport()->update();
}

void TKvGrid::SetDefaultRowHeight(int h) {
  DefaultRowHeight_ = std::max(h, 0);
  // Heights set for single rows are overwritten. Rows added later get this height in ShapeChanged.
  std::fill(RowHeights_.begin(), RowHeights_.end(), DefaultRowHeight_);
  ShapeChanged();
}

int TKvGrid::RowHeights(int row) const {
  return row >= 0 && row < int(RowHeights_.size()) ? RowHeights_[row] : DefaultRowHeight_;
}

void TKvGrid::SetRowHeights(int row, int h) {
  if (row < 0 || row >= int(RowHeights_.size())) return;
  RowHeights_[row] = std::max(h, 0);
  ShapeChanged();
}

QStringList TKvGrid::RowHeight() const {
  QStringList out;
  for (int h : RowHeights_) out << QString::number(h);
  return out;
}

void TKvGrid::SetRowHeight(const QStringList& heights) {
  // Surplus texts are ignored, and a text that is no number leaves its row alone: "30", "x", "20"
  // sets rows 0 and 2 only.
  for (int r = 0; r < std::min<int>(heights.size(), RowHeights_.size()); ++r) {
    bool ok = false;
    const int h = heights[r].trimmed().toInt(&ok);
    if (ok) RowHeights_[r] = std::max(h, 0);
  }
  ShapeChanged();
}

int TKvGrid::FixedWidth() const {
  int w = 0;
  // The extra pixel in each sum is the grid line after the cell; the other geometry methods count
  // it the same way.
  for (int c = 0; c < FixedCols(); ++c) w += ColWidths(c) + 1;
  return w;
}

int TKvGrid::FixedHeight() const {
  int h = 0;
  for (int r = 0; r < FixedRows(); ++r) h += RowHeights(r) + 1;
  return h;
}

// Columns left of LeftCol_ get positions running leftwards from the edge of the fixed columns.
// With one fixed column of 20, others of 50 and LeftCol_ 3, column 3 is at 21, column 4 at 72 and
// column 1 at -81.
int TKvGrid::ColX(int col) const {
  int x = 0;
  if (col < FixedCols()) {
    for (int c = 0; c < col; ++c) x += ColWidths(c) + 1;
    return x;
  }
  x = FixedWidth();
  if (col >= LeftCol_)
    for (int c = LeftCol_; c < col; ++c) x += ColWidths(c) + 1;
  else
    for (int c = col; c < LeftCol_; ++c) x -= ColWidths(c) + 1;
  return x;
}

int TKvGrid::RowY(int row) const {
  int y = 0;
  if (row < FixedRows()) {
    for (int r = 0; r < row; ++r) y += RowHeights(r) + 1;
    return y;
  }
  y = FixedHeight();
  if (row >= TopRow_)
    for (int r = TopRow_; r < row; ++r) y += RowHeights(r) + 1;
  else
    for (int r = row; r < TopRow_; ++r) y -= RowHeights(r) + 1;
  return y;
}

QRect TKvGrid::CellRect(int col, int row) const {
  if (!IsValidCell(col, row)) return {};
  // A scrolled-off cell has coordinates that may lie beneath the fixed cells, so it is ruled out
  // by its index and not by its position.
  if (col >= FixedCols() && col < LeftCol_) return {};
  if (row >= FixedRows() && row < TopRow_) return {};
  const QRect r(ColX(col), RowY(row), ColWidths(col), RowHeights(row));
  return r.intersects(viewport()->rect()) ? r : QRect();
}

QRect TKvGrid::BoxRect(int left, int top, int right, int bottom) const {
  const int x = ColX(left), y = RowY(top);
  // The corner points of a QRect are inclusive, hence the -1: a cell at 21 with width 50 ends at
  // 70. Unlike CellRect, the result is not cut off for scrolled cells.
  return QRect(QPoint(x, y), QPoint(ColX(right) + ColWidths(right) - 1, RowY(bottom) + RowHeights(bottom) - 1));
}

void TKvGrid::MouseCoord(int x, int y, int& col, int& row) const {
  col = row = -1;
  for (int c = 0; c < ColCount(); ++c) {
    if (c >= FixedCols() && c < LeftCol_) continue;
    const int cx = ColX(c);
    // The upper bound includes the grid line, so no gap lies between cells: a cell at 21 with
    // width 50 takes 21 to 71, and the next starts at 72.
    if (x >= cx && x <= cx + ColWidths(c)) {
      col = c;
      break;
    }
  }
  for (int r = 0; r < RowCount(); ++r) {
    if (r >= FixedRows() && r < TopRow_) continue;
    const int ry = RowY(r);
    if (y >= ry && y <= ry + RowHeights(r)) {
      row = r;
      break;
    }
  }
  // A point that hits only a column or only a row belongs to no cell, so callers need to test just
  // one of the two.
  if (col < 0 || row < 0) col = row = -1;
}

int TKvGrid::VisibleRowCount() const {
  int n = 0, y = FixedHeight();
  const int h = viewport()->height();
  for (int r = TopRow_; r < RowCount(); ++r) {
    y += RowHeights(r) + 1;
    // The last row's grid line need not fit. With fixed rows of 25, data rows of 24 and a viewport
    // of 99, the third row brings y to 100 and still counts.
    if (y - 1 > h) break;
    ++n;
  }
  return n;
}

int TKvGrid::VisibleColCount() const {
  int n = 0, x = FixedWidth();
  const int w = viewport()->width();
  for (int c = LeftCol_; c < ColCount(); ++c) {
    x += ColWidths(c) + 1;
    if (x - 1 > w) break;
    ++n;
  }
  return n;
}

void TKvGrid::UpdateScrollBars() {
  // The last top row (a multiple of the row step) from which the remaining rows fit.
  const int h = viewport()->height() - FixedHeight();
  int lastTop = RowCount(), used = 0;
  // Walks up from the last row, adding heights, until the next row would no longer fit below the
  // fixed rows.
  for (int r = RowCount() - 1; r >= FixedRows(); --r) {
    used += RowHeights(r) + 1;
    if (used - 1 > h) break;
    lastTop = r;
  }
  const int step = RowStep();
  // Rounded up, because rounding down would leave the last row cut off. With one fixed row, a row
  // step of 2 and lastTop 6, this gives 3 steps and top row 7; 2 steps would stop at row 5.
  const int topSteps = std::max(0, (lastTop - FixedRows() + step - 1) / step);
  verticalScrollBar()->setRange(0, topSteps);
  verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount() / step));
  verticalScrollBar()->setValue((TopRow_ - FixedRows()) / step);

  const int w = viewport()->width() - FixedWidth();
  int lastLeft = ColCount(), usedW = 0;
  for (int c = ColCount() - 1; c >= FixedCols(); --c) {
    usedW += ColWidths(c) + 1;
    if (usedW - 1 > w) break;
    lastLeft = c;
  }
  horizontalScrollBar()->setRange(0, std::max(0, lastLeft - FixedCols()));
  horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
  horizontalScrollBar()->setValue(LeftCol_ - FixedCols());
}

void TKvGrid::SetTopRow(int row) {
  const int step = RowStep();
  // Rounds down to the first line of a pair: with one fixed row and a step of 2, row 4 becomes 1 +
  // 3 / 2 * 2 = 3.
  row = FixedRows() + std::max(0, (row - FixedRows()) / step) * step;
  // The inner maximum keeps the bounds in order when there are no data rows.
  row = std::clamp(row, FixedRows(), std::max(FixedRows(), RowCount() - 1));
  if (row == TopRow_) return;
  const int before = TopRow_;
  TopRow_ = row;
  UpdateScrollBars();
  viewport()->update();
  // AfterVerticalScroll takes the previous top row, which is why it is saved before TopRow_ is
  // overwritten.
  AfterVerticalScroll(before);
}

void TKvGrid::SetLeftCol(int col) {
  col = std::clamp(col, FixedCols(), std::max(FixedCols(), ColCount() - 1));
  if (col == LeftCol_) return;
  LeftCol_ = col;
  UpdateScrollBars();
  viewport()->update();
}

void TKvGrid::scrollContentsBy(int, int dy) {
  const int before = TopRow_;
  // Either bar may have moved, so both positions are read; the vertical bar counts row steps and
  // is scaled back to rows.
  TopRow_ = FixedRows() + verticalScrollBar()->value() * RowStep();
  LeftCol_ = FixedCols() + horizontalScrollBar()->value();
  viewport()->update();
  if (dy != 0) AfterVerticalScroll(before);
  // The editor is a widget of its own and does not move with the painted cells.
  if (EditorVisible()) Editor_->BoundsChanged();
}

void TKvGrid::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBars();
  ScrollBox_->Place();
  if (EditorVisible()) Editor_->BoundsChanged();
}

void TKvGrid::SetShowScrollBox(bool v) {
  ShowScrollBox_ = v;
  // The right margin takes the box's width off the viewport; a margin of 0 gives it back.
  setViewportMargins(0, 0, v ? ScrollBox_->ShownWidth() : 0, 0);
  ScrollBox_->SetShown(v);
  viewport()->update();
}

void TKvGrid::ScrollIntoView(int col, int row) {
  // Fixed rows do not scroll, so only a data row can need it. The same holds for the columns
  // below.
  if (row >= FixedRows()) {
    if (row < TopRow_) {
      SetTopRow(row);
    } else {
      // Down until the row (and line B of its pair) is wholly visible.
      const int last = std::min(RowCount() - 1, RowSplit() == rsDouble && IsRowA(row) ? row + 1 : row);
      while (TopRow_ < last && RowY(last) + RowHeights(last) > viewport()->height()) {
        const int before = TopRow_;
        SetTopRow(TopRow_ + RowStep());
        // SetTopRow clamps and may leave TopRow_ where it was; without this exit the loop would
        // not end.
        if (TopRow_ == before) break;
      }
    }
  }
  if (col >= FixedCols()) {
    if (col < LeftCol_) {
      SetLeftCol(col);
    } else {
      // Stops once the column is the leftmost one, even if it is wider than the viewport.
      while (LeftCol_ < col && ColX(col) + ColWidths(col) > viewport()->width()) {
        const int before = LeftCol_;
        SetLeftCol(LeftCol_ + 1);
        if (LeftCol_ == before) break;
      }
    }
  }
}

void TKvGrid::MoveCurrentCell(int col, int row) {
  if (!IsValidCell(col, row)) return;
  // The cell is made current and scrolled into view before the editor is shown, so the editor is
  // placed where the cell ends up. SelectCell is not asked here; a caller that needs the old
  // cell's text committed has to do that first.
  SetCurrentCellState(col, row);
  ScrollIntoView(col, row);
  viewport()->update();
  // An editor that is already visible moves along. A hidden one is shown only if the grid has the
  // focus, so moving the cell from a program does not open it elsewhere.
  if (EditorVisible() || (Editor_ && Focused())) ShowEditorOnCell();
}

bool TKvGrid::Focused() const {
  const QWidget* f = QApplication::focusWidget();
  // The in-place editor is a descendant when it has the focus, so its focus counts as the grid's.
  return f && (f == this || isAncestorOf(f));
}

// ---- model hooks ----------------------------------------------------------------------------

void TKvGrid::InvalidateCell(int col, int row) {
  const TColumnsEx a = GetCellAttrs(col, row);
  // The attributes' box covers the whole merged area, so either line of a merged cell repaints
  // both. The extra pixel on each side takes in the lines around it.
  viewport()->update(a.BoxRect.adjusted(-1, -1, 1, 1));
}

void TKvGrid::InvalidateGrid() { viewport()->update(); }

void TKvGrid::ShapeChanged() {
  // Existing rows keep their heights; only added rows get the default.
  RowHeights_.resize(RowCount(), DefaultRowHeight_);
  // After rows were removed, TopRow_ may point past the end, so it is clamped before it is rounded
  // to the row step.
  TopRow_ = std::clamp(TopRow_, FixedRows(), std::max(FixedRows(), RowCount() - 1));
  TopRow_ = FixedRows() + (TopRow_ - FixedRows()) / RowStep() * RowStep();  // line A on top
  LeftCol_ = std::clamp(LeftCol_, FixedCols(), std::max(FixedCols(), ColCount() - 1));
  UpdateScrollBars();
  viewport()->update();
}

void TKvGrid::BusyCursor(bool on) {
  // Override cursors form a stack, so each call with true needs one with false. Updates stay off
  // in between, and the grid does not repaint until then.
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
  setUpdatesEnabled(!on);
}

QColor TKvGrid::HighlightTextColor() const { return palette().color(QPalette::HighlightedText); }

QString TKvGrid::GridName() const { return objectName().isEmpty() ? QStringLiteral("TKvGrid") : objectName(); }

// ---- looks and marks -------------------------------------------------------------------------

void TKvGrid::SetRowSplitLine(const QStringList& rows) {
  RowSplitLine_ = rows;
  viewport()->update();
}

void TKvGrid::SetRowSplitColor(const QColor& c) {
  RowSplitColor_ = c;
  viewport()->update();
}

void TKvGrid::SetIndicatorOnly(bool v) {
  IndicatorOnly_ = v;
  viewport()->update();
}

void TKvGrid::SetBtnColor(const QColor& c) {
  if (c == BtnColor_) return;
  BtnColor_ = c;
  viewport()->update();
}

void TKvGrid::SetIndicatorRow(int row) {
  if (row == IndicatorRow_) return;
  IndicatorRow_ = row;
  RepaintIndicator();
}

void TKvGrid::SetButtonPressed(bool v) {
  if (v == ButtonPressed_) return;
  ButtonPressed_ = v;
  viewport()->update();
}

void TKvGrid::SetDragState(const TDragState& d) {
  Drag_ = d;
  viewport()->update();
}

void TKvGrid::RepaintIndicator() {
  if (!Indicator() || ColCount() == 0) return;
  // Only column 0 and its grid line are repainted, over the full height, which covers both the old
  // and the new indicator row.
  viewport()->update(QRect(0, 0, ColWidths(0) + 1, viewport()->height()));
}

QPoint TKvGrid::PointerOnViewport() const { return viewport()->mapFromGlobal(PointerPos()); }

// ---- mouse and focus marks ---------------------------------------------------------------------

void TKvGrid::enterEvent(QEnterEvent* e) {
  // Entering with the pointer asks for the focus, unless the grid or its editor already has it.
  if (!Focused() && isEnabled()) SetFocus_(this);
  MouseInside_ = true;
  viewport()->update();
  QAbstractScrollArea::enterEvent(e);
}

void TKvGrid::leaveEvent(QEvent* e) {
  MouseInside_ = false;
  // Forgetting the cell makes a return to it count as a new one, so it is repainted.
  HoverCol_ = HoverRow_ = -1;
  viewport()->update();
  QAbstractScrollArea::leaveEvent(e);
}

void TKvGrid::mouseMoveEvent(QMouseEvent* e) {
  // Button cells are drawn while the pointer is over them: repaint on a new cell.
  int col = -1, row = -1;
  const QPoint p = e->position().toPoint();  // viewport events arrive in viewport coordinates
  MouseCoord(p.x(), p.y(), col, row);
  QAbstractScrollArea::mouseMoveEvent(e);
  // Called before the return below, so a drag also gets the moves that stay within one cell.
  DragMove(p, e->buttons());
  if (col == HoverCol_ && row == HoverRow_) return;
  // The old cell is repainted before its position is overwritten, so that its hover look goes
  // away.
  if (HoverCol_ >= 0) InvalidateCell(HoverCol_, HoverRow_);
  HoverCol_ = col, HoverRow_ = row;
  if (col >= 0) InvalidateCell(col, row);
  if (ClossColRow() && col >= 0) HoverCross(col, row);
}

void TKvGrid::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // The grid edits in its editor: the focus passes on to it.
  if (!HidingEditor_ && (Options() & goEditing) && !IsFixedCell(Col(), Row())) {
    ShowEditorOnCell();
    // The editor may still be missing or hidden after the call above; the focus then stays with
    // the grid. Passing the reason on lets the editor tell a Tab from a click.
    if (Editor_ && Editor_->isVisible()) Editor_->setFocus(e->reason());
  }
}

void TKvGrid::focusOutEvent(QFocusEvent* e) { QAbstractScrollArea::focusOutEvent(e); }
