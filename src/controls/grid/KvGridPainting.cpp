// The painting of the editable grid: grid lines, then every visible cell
// through DrawCell, which fills the cell's whole merged area and draws its
// frame, indicator, check mark, button face and text.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionButton>

#include "components/Dialogs.h"
#include "controls/grid/KvGrid.h"
#include "platform/chart/ChartTypes.h"

namespace {

// Colours the grid paints with, as the settings store colours (0x00BBGGRR).
const QColor kFrameColor = ColorToQColor(0xFF9090);
// With blue in the high byte, 0xFF5050 is blue 255, green 80 and red 80, a light blue and not a
// red.
const QColor kHotButtonColor = ColorToQColor(0xFF5050);
const QColor kOwnSelectedColor = ColorToQColor(clBlue);
const QColor kGridLineColor = ColorToQColor(clSilver);

// Gives the horizontal flag alone; DrawCell adds the vertical alignment and the wrapping. The
// return after the switch covers a value outside the three enumerators.
int HorizontalFlag(TAlignment a) {
  switch (a) {
    case taLeftJustify:
      return Qt::AlignLeft;
    case taRightJustify:
      return Qt::AlignRight;
    case taCenter:
      return Qt::AlignHCenter;
  }
  return Qt::AlignLeft;
}

// Right and bottom edges as the cell rectangle's exclusive bounds.
int RightOf(const QRect& r) { return r.left() + r.width(); }
// QRect::bottom() is one less than this: for top 10 and height 20 it gives 29, while BottomOf
// gives 30, the first pixel row below the cell.
int BottomOf(const QRect& r) { return r.top() + r.height(); }

// A one-pixel line between two points, both included.
void Line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); }

// A dotted line over the background colour, as a dotted pen on an opaque
// background draws it: dots in Color, the gaps in Gap.
void DottedLine(QPainter& p, int x1, int x2, int y, const QColor& color, const QColor& gap) {
  // The gap colour goes down first as a solid line, then the dots cover every second pixel. From
  // x1 = 4 to x2 = 9 the dots fall on 4, 6 and 8, and the gaps show at 5, 7 and 9.
  p.setPen(gap);
  Line(p, x1, y, x2, y);
  p.setPen(color);
  for (int x = x1; x <= x2; x += 2) p.drawPoint(x, y);
}

}  // namespace

// A cell that belongs to a larger merged area takes its text from the area's own cell (BoxCol,
// BoxRow), so the area shows the same text whichever of its cells is being painted.
QString TKvGrid::BoxText(const TColumnsEx& a, int col, int row) const {
  // Most cells are their own area: their attributes are at hand.
  if (a.BoxCol == col && a.BoxRow == row) return VarToDispText(Cell(col, row).Value, a.DataType, a.DispMask, true);
  return GetDispText(a.BoxCol, a.BoxRow);
}

// Collects the visible columns and rows once, then draws the cells where they cross. The
// background and the grid lines come first because the cells are filled and framed over them.
void TKvGrid::paintEvent(QPaintEvent* e) {
  TPaintGuard guard;
  QPainter p(viewport());
  const QRect area = viewport()->rect();
  p.fillRect(area, Color());
  DrawGridLines(p);
  const int fw = FixedWidth(), fh = FixedHeight();

  std::vector<int> cols, rows;
  for (int c = 0; c < ColCount(); ++c) {
    // Columns scrolled out behind the fixed ones are skipped. With FixedCols 1 and LeftCol 4,
    // columns 1 to 3 are left out, and the walk takes 0, 4, 5 and so on until a column starts
    // right of the viewport.
    if (c >= FixedCols() && c < LeftCol()) continue;
    if (ColX(c) > area.right()) break;
    cols.push_back(c);
  }
  for (int r = 0; r < RowCount(); ++r) {
    if (r >= FixedRows() && r < TopRow()) continue;
    if (RowY(r) > area.bottom()) break;
    rows.push_back(r);
  }
  const bool focused = Focused();
  for (int row : rows) {
    for (int col : cols) {
      const QRect cell(ColX(col), RowY(row), ColWidths(col), RowHeights(row));
      // DrawCell also draws one pixel outside the cell, for example frames and the dotted line.
      // The test therefore grows the cell by a pixel on each side, or a repaint that touches just
      // that border would leave it undrawn.
      if (!cell.adjusted(-1, -1, 1, 1).intersects(e->rect())) continue;
      const bool fixed = IsFixedCell(col, row);
      TGridDrawState state;
      if (fixed) state |= gdFixed;
      // With goRowSelect the whole current row counts as current, otherwise just the one cell at
      // Col and Row. Fixed cells get neither the selected nor the focused state.
      const bool current = (Options() & goRowSelect) ? row == Row() : (col == Col() && row == Row());
      if (current && !fixed) {
        state |= gdSelected;
        if (focused) state |= gdFocused;
      }
      // Scrolled cells never paint over the fixed rows and columns.
      p.save();
      // With fw 30 and fh 20 a scrolled cell is clipped to start at (30, 20), and a fixed column's
      // cell in a scrolled row at (0, 20). DrawCell fills the whole merged area, which can begin
      // above or left of the cell, so the cell's own position would not be enough to protect the
      // headers.
      p.setClipRect(QRect(QPoint(col >= FixedCols() ? fw : 0, row >= FixedRows() ? fh : 0), area.bottomRight()));
      DrawCell(p, col, row, cell, state);
      p.restore();
    }
  }
}

void TKvGrid::DrawGridLines(QPainter& p) {
  p.setPen(kGridLineColor);
  const QRect area = viewport()->rect();
  // The lines end with the last row and column when these do not fill the viewport, so the empty
  // space beyond the grid stays plain.
  const int bottom = std::min(area.bottom(), RowY(RowCount() - 1) + RowHeights(RowCount() - 1));
  const int right = std::min(area.right(), ColX(ColCount() - 1) + ColWidths(ColCount() - 1));
  for (int c = 0; c < ColCount(); ++c) {
    if (c >= FixedCols() && c < LeftCol()) continue;
    const int x = ColX(c) + ColWidths(c);
    if (x > area.right()) break;
    const bool show = Options() & (c < FixedCols() ? goFixedVertLine : goVertLine);
    if (show) Line(p, x, 0, x, bottom);
  }
  for (int r = 0; r < RowCount(); ++r) {
    if (r >= FixedRows() && r < TopRow()) continue;
    const int y = RowY(r) + RowHeights(r);
    if (y > area.bottom()) break;
    const bool show = Options() & (r < FixedRows() ? goFixedHorzLine : goHorzLine);
    if (show) Line(p, 0, y, right, y);
  }
}

// The early steps settle the text flags, brush and text colour, and the later ones paint with
// them, so a change to a colour has to come before the fill. Painting uses the merged area, while
// the hover test, the cell button and OnDrawCell use cellRect, the single cell.
void TKvGrid::DrawCell(QPainter& p, int col, int row, const QRect& cellRect, TGridDrawState state) {
  if (col < 0 || col >= ColCount()) return;
  const TColumnsEx a = GetCellAttrs(col, row);
  const bool twoLine = RowSplit() == rsDouble;
  const bool fixed = state & gdFixed;

  // 1. Text layout: one line centred vertically, or wrapped from the top.
  int textFlags = HorizontalFlag(a.Alignment) | Qt::TextSingleLine | Qt::AlignVCenter;
  // This case is tested first because a read-only rcUnCollect cell in a data row would also match
  // the next condition and be wrapped.
  if (a.RowCollect == rcUnCollect && twoLine && a.EditStyle == esReadOnly) {
    // keeps the single line
  } else if (a.RowCollect != rcNone && twoLine && (a.State == csFixCol || a.State == csRowA || a.State == csRowB)) {
    textFlags = HorizontalFlag(a.Alignment) | Qt::TextWordWrap | Qt::AlignTop;
  }
  // Qt::TextSingleLine treats line breaks as spaces, so a memo has to drop it to show its lines.
  // The horizontal alignment and a word wrap chosen above are kept.
  if (a.DataType == dtMemo) textFlags = (textFlags & ~(Qt::TextSingleLine | Qt::AlignVCenter)) | Qt::AlignTop;

  // 2. The whole merged area, the cell's font and text colour.
  QRect rect = a.BoxRect.isValid() ? a.BoxRect : cellRect;
  QColor brush = a.Color;
  QFont font = a.Font;
  const QColor normalText = FontColor();
  QColor textColor = normalText;

  QString text;
  bool title = false, showArrow = false, separator = false;
  const int rowEx = RowToRowEx(row);
  switch (a.State) {
    case csIndicator: {
      font.setPointSize(9);
      const bool onIndicatorRow = IndicatorRow() >= 0 && RowToRowEx(IndicatorRow()) == rowEx;
      if (IndicatorOnly()) {
        showArrow = onIndicatorRow;
      } else {
        // Unless the grid shows just the indicator, the arrow needs the focus; without it the
        // current row shows its logical number like the others.
        showArrow = onIndicatorRow && Focused();
        if (!showArrow) text = QString::number(rowEx);
      }
      break;
    }
    case csFixRow: {
      title = true;
      // In the first title row the column's FxTitle is the default, and a non-empty text of the
      // cell itself replaces it.
      if (a.BoxRow == 0) text = Columns(a.BoxCol).FxTitle();
      const QString own = GetDispText(a.BoxCol, a.BoxRow);
      if (!own.isEmpty()) text = own;
      break;
    }
    case csFixCol:
      text = BoxText(a, col, row);
      // A fixed column in a two-line grid ends up on one centred line, whatever step 1 chose for
      // it.
      if (twoLine) textFlags = HorizontalFlag(a.Alignment) | Qt::TextSingleLine | Qt::AlignVCenter;
      break;
    case csRowA:
    case csRowB: {
      const QColor own = Cell(col, row).Color;
      // The cell's own colour counts when it is valid, differs from both the attribute colour and
      // the grid's background, and the cell has no 3D frame. Step 3 relies on this: a brush that
      // still equals a.Color means no own colour was taken.
      if (own.isValid() && own != a.Color && own != Color() && !a.Frame3D) brush = own;
      text = BoxText(a, col, row);
      separator = twoLine && a.RowCollect == rcNone;
      break;
    }
  }

  // 3. The selected cell; line B of a selected row keeps its colours.
  const QColor highlight = palette().color(QPalette::Highlight);
  const QColor highlightText = palette().color(QPalette::HighlightedText);
  if ((state & gdSelected) && !fixed && (Options() & (goDrawFocusSelected | goRowSelect)) && a.State == csRowA) {
    // A cell with its own colour turns blue when selected instead of taking the palette's
    // highlight. The text step compares the brush with the highlight again to choose its pen.
    brush = brush == a.Color ? highlight : kOwnSelectedColor;
    textColor = highlightText;
  }
  // 4. The window's colours of the current cell.
  if (OnRowColor && col == Col() && row == Row()) OnRowColor(this, state, brush, textColor);

  // The fill has to precede the focus rectangle, frames and text, as it would erase them.
  p.fillRect(rect, brush);

  // 5. Focus rectangle.
  int textShift = 0;
  // In row-select mode the focus rectangle is one pixel larger on each side, and the text's left
  // edge moves right by one pixel.
  if ((state & gdSelected) && !(Options() & goEditing) && Focused() && !fixed) {
    QRect fr = rect;
    if (Options() & goRowSelect) {
      fr.adjust(-1, -1, 1, 1);
      textShift = 1;
    }
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = fr;
    opt.backgroundColor = brush;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
  }

  // 6. Frames.
  const int L = rect.left(), T = rect.top();
  if (ThemesEnabled()) {
    if (fixed || a.Frame3D) {
      int R = RightOf(rect), B = BottomOf(rect);
      // While the left button is held in row-select mode, rows below row 1 get their right and
      // bottom lines one pixel further out, and a 3D cell loses its top and left lines.
      const bool grow = (Options() & goRowSelect) && (QApplication::mouseButtons() & Qt::LeftButton) && row > 1;
      if (grow) ++R, ++B;
      p.setPen(kFrameColor);
      // R and B are the first pixels past the area, which is where DrawGridLines puts its lines,
      // so the frame colour replaces the grid line there.
      Line(p, L, B, R, B);
      Line(p, R, B, R, T);
      if (a.Frame3D && !grow) {
        Line(p, L - 1, T - 1, R, T - 1);
        Line(p, L - 1, T - 1, L - 1, B);
      }
    }
  } else if (a.Frame3D) {
    p.setPen(Qt::black);
    // With a one-pixel pen drawRect covers one pixel more than the width. An area at x = 10 that
    // is 50 wide gets its outline from 9 to 60, and the light line below then covers the top edge
    // from 10 to 59.
    p.drawRect(rect.adjusted(-1, 0, 0, 0));
    p.setPen(palette().color(QPalette::Light));
    Line(p, L, T, RightOf(rect) - 1, T);
    Line(p, L, T, L, BottomOf(rect) - 1);
    p.setPen(palette().color(QPalette::Dark));
    Line(p, L, BottomOf(rect) - 1, RightOf(rect) - 1, BottomOf(rect) - 1);
    Line(p, RightOf(rect) - 1, T, RightOf(rect) - 1, BottomOf(rect) - 1);
  }

  // 7. The current-row arrow.
  if (showArrow) {
    const QPoint at(L + (rect.width() - Arrow_.width()) / 2, T + (rect.height() - Arrow_.height()) / 2);
    p.drawImage(at, Arrow_);
  }

  // 8. Text, check marks and buttons.
  // Everything but the arrow has a text to draw (possibly empty, for the window to fill).
  if (!showArrow) {
    QRect tr = rect;
    if (!title) tr.adjust(2, 0, -3, 0);
    if ((twoLine && !title && (a.RowCollect == rcCollect || a.RowCollect == rcUnCollect)) || a.DataType == dtMemo)
      tr.adjust(0, 2, 0, -2);
    tr.adjust(textShift, 0, 0, 0);
    if (OnGetDispText) OnGetDispText(this, col, rowEx, a.State, a.CellName, text);

    // A limit of -1 means no limit. With a limit of 5, logical row 5 still shows its check mark,
    // while row 6 shows neither mark nor text.
    const bool enabledRow = MaxEnabledRowEx() == -1 || rowEx <= MaxEnabledRowEx();
    bool drawText = !IsDisabledRow(row);
    if (!title && (a.EditStyle == esCheck || a.EditStyle == esRadio)) {
      if (enabledRow) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.state = QStyle::State_Enabled | (GetCellVar(col, row).toBool() ? QStyle::State_On : QStyle::State_Off);
        const QStyle::PixelMetric size =
            a.EditStyle == esCheck ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth;
        // The mark shrinks to fit a small cell: a 13-pixel indicator in a text area 9 pixels high
        // is drawn 9 by 9.
        const int side = std::min({style()->pixelMetric(size, nullptr, this), tr.width(), tr.height()});
        QRect box = tr;
        // A centred mark takes the place of the text. Otherwise the mark sits in a strip as wide
        // as a scroll bar at the right, the width the inplace editor also uses for its button, and
        // the text is still drawn.
        if (a.Alignment == taCenter) {
          drawText = false;
        } else {
          const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
          box = QRect(RightOf(tr) - w, tr.top(), w, tr.height());
        }
        opt.rect = QRect(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2, side, side);
        style()->drawPrimitive(a.EditStyle == esCheck ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton,
                               &opt, &p, this);
      } else {
        drawText = false;
      }
    }
    // An esButton cell shows its face just while the pointer is over it, an esButtonAL cell shows
    // it regardless. The cell text is dropped because the caption comes from DrawCellButton.
    if (drawText && !title && (a.EditStyle == esButton || a.EditStyle == esButtonAL)) {
      drawText = false;
      const bool over = cellRect.contains(PointerOnViewport());
      if (a.EditStyle == esButton && over)
        DrawCellButton(p, col, row, cellRect, false, true);
      else if (a.EditStyle == esButtonAL)
        DrawCellButton(p, col, row, cellRect, false, MouseInside_ && over);
    }
    if (drawText && !text.isEmpty()) {
      // The handler gets a copy of the font, and its text is drawn in the normal text colour even
      // on a selected cell.
      if (OnGetDispText_) {
        QFont f = font;
        OnGetDispText_(this, col, rowEx, f, text);
        p.setFont(f);
        p.setPen(normalText);
      } else {
        p.setFont(font);
        p.setPen(brush == highlight ? highlightText : textColor);
      }
      p.drawText(tr, textFlags, text);
    }
  }

  // 9. The dotted line between line A and line B.
  if (separator) {
    // Line A draws the dots just below its area and line B just above its own, so painting either
    // one brings the line back.
    const QColor shadow = palette().color(QPalette::Dark);
    if (a.State == csRowA)
      DottedLine(p, L, RightOf(rect) - 1, BottomOf(rect), shadow, brush);
    else
      DottedLine(p, L, RightOf(rect) - 1, T - 1, shadow, brush);
  }

  // 10. The split line under a listed logical row (drawn by the cells that end the row).
  if (row >= FixedRows() && a.BoxBottom == RowExToRow(rowEx) + (twoLine ? 1 : 0)) {
    // toInt gives 0 for text that is not a number, so ok is tested too; otherwise such an entry
    // would match a logical row 0.
    for (const QString& line : RowSplitLine()) {
      bool ok = false;
      if (line.trimmed().toInt(&ok) == rowEx && ok) {
        p.setPen(RowSplitColor());
        Line(p, 0, BottomOf(rect), width(), BottomOf(rect));
        break;
      }
    }
  }

  // 11. Where a dragged row would land (single-line grids only).
  if (Drag_.Active && SelfDrag() && !title && !twoLine && Drag_.ToRowEx != Drag_.FromRowEx &&
      row == RowExToRow(Drag_.ToRowEx)) {
    p.setPen(QPen(ColorToQColor(clNavy), 3));
    if (Drag_.Side == 1) {
      // The pen is three pixels wide and reaches one pixel to either side of y, so the first
      // logical row moves it down by one. At the bottom, BottomOf 40 gives y = 38, which covers
      // pixels 37 to 39, the last three of the area.
      const int y = T + (Drag_.ToRowEx == 1 ? 1 : 0);
      Line(p, L, y, RightOf(rect) - 1, y);
    } else if (Drag_.Side == 2) {
      Line(p, L, BottomOf(rect) - 2, RightOf(rect) - 1, BottomOf(rect) - 2);
    }
  }

  // Comes last so that what the window draws lies on top of the finished cell.
  if (OnDrawCell) OnDrawCell(this, p, col, row, cellRect, state);
}

// Shared by DrawCell and the inplace editor, which shifts its painter so that the same grid
// coordinates fit. The face without hover is one pixel taller at the top and bottom and carries no
// caption. Pen and font stay changed afterwards, so callers that go on painting save and restore
// the painter.
void TKvGrid::DrawCellButton(QPainter& p, int col, int row, const QRect& rect, bool pressed, bool hot) {
  const int L = rect.left(), T = rect.top(), R = RightOf(rect), B = BottomOf(rect);
  p.setPen(hot ? kHotButtonColor : kFrameColor);
  p.setBrush(pressed ? FixedColor() : BtnColor());
  const QPolygon face = hot ? QPolygon({QPoint(L, T), QPoint(R - 1, T), QPoint(R - 1, B - 1), QPoint(L, B - 1)})
                            : QPolygon({QPoint(L, T - 1), QPoint(R - 1, T - 1), QPoint(R - 1, B), QPoint(L, B)});
  p.drawPolygon(face);
  p.setBrush(Qt::NoBrush);
  if (!hot) return;
  QString caption = QStringLiteral("─");
  QFont f = p.font();
  p.setPen(Qt::red);
  if (OnGetBtnText) {
    OnGetBtnText(this, col, RowToRowEx(row), caption, f);
    p.setFont(f);
  }
  // Measured after OnGetBtnText, whose font is then set on the painter, so that the centring fits
  // the font really drawn. With L = 10, R = 70 and a caption 20 wide, x is 30, or 31 while
  // pressed.
  const QFontMetrics fm(p.font());
  const int tw = fm.horizontalAdvance(caption), th = fm.height();
  const int x = L + (R - L - tw) / 2 + (pressed ? 1 : 0);
  const int y = T + (B - T - th) / 2 + (pressed ? 1 : 0);
  p.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}
