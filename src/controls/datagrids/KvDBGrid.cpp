/*
 * Adds event-driven cell painting, single and double rows, edit-text events and its own key, wheel
 * and mouse handling to the data grid. DrawColumnCell paints in a fixed order: row colour, font
 * colour, text events or default drawing, pick-list text, the second line of a double row, then
 * OnDrawColumnCell; the brush and pen one step leaves are used by the next. GetEditText keeps its
 * result in editStartText_, and SetEditText compares with it to tell a typed text from an
 * untouched one, so the two belong together.
 */
#include "controls/datagrids/KvDBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/Fonts.h"

namespace {
const QColor kClNavy(0x00, 0x00, 0x80);
const QColor kClWhite(0xFF, 0xFF, 0xFF);
const QColor kClBtnShadow(0xA0, 0xA0, 0xA0);
const QString kBlankDate = QStringLiteral("/  /");

}  // namespace

TKvDBGrid::TKvDBGrid(QWidget* parent) : TDBGrid(parent) {
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFont(MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  fixedColor_ = QApplication::palette().color(QPalette::Button);
  // TDBGrid's constructor could not reach this class's override, so the row and title heights are
  // applied here.
  LayoutChanged();
}

void TKvDBGrid::SetDefRowHeight(int h) {
  if (h == defRowHeight_) return;
  defRowHeight_ = h;
  LayoutChanged();
}

void TKvDBGrid::SetFixRowHeight(int h) {
  if (h == fixRowHeight_) return;
  fixRowHeight_ = h;
  LayoutChanged();
}

void TKvDBGrid::SetRowSplit(TRowSplit v) {
  if (v == rowSplit_) return;
  rowSplit_ = v;
  // The split brings its own row height, so a height of the caller's choice must be set after it.
  defRowHeight_ = v == rsSingle ? 19 : 32;
  LayoutChanged();
}

void TKvDBGrid::LayoutChanged() {
  TDBGrid::LayoutChanged();
  // Sections hold the cell and the grid line under it.
  const int line = showGrid() ? 1 : 0;
  verticalHeader()->setDefaultSectionSize(defRowHeight_ + line);
  for (int r = 0; r < model()->rowCount(); ++r)
    if (rowHeight(r) != defRowHeight_ + line) setRowHeight(r, defRowHeight_ + line);
  if (Options() & dgTitles) horizontalHeader()->setFixedHeight(fixRowHeight_ + line);
}

int TKvDBGrid::RowHeights(int row) const { return rowHeight(row) - (showGrid() ? 1 : 0); }
int TKvDBGrid::TitleHeight() const { return horizontalHeader()->height() - (showGrid() ? 1 : 0); }

void TKvDBGrid::SetEditMode() {
  TDBGridOptions o = Options();
  o |= dgEditing;
  o |= dgAlwaysShowEditor;
  // Row selection and the editor exclude each other in the two modes; the remaining options stay
  // as they are.
  o &= ~TDBGridOptions(dgRowSelect);
  SetOptions(o);
}

void TKvDBGrid::SetBrowseMode() {
  TDBGridOptions o = Options();
  o &= ~TDBGridOptions(dgEditing | dgAlwaysShowEditor);
  o |= dgRowSelect;
  SetOptions(o);
}

void TKvDBGrid::SetFixedColor(const QColor& c) {
  fixedColor_ = c;
  QPalette pal = horizontalHeader()->palette();
  pal.setColor(QPalette::Button, c);
  pal.setColor(QPalette::Window, c);
  horizontalHeader()->setPalette(pal);
  horizontalHeader()->viewport()->update();
}

void TKvDBGrid::DrawColumnCell(QPainter& p, const QRect& rect, int dataCol, int row, TDBGridDrawState state) {
  const bool selected = state & gdsSelected;
  TClientDataSet* ds = DrawDataSet();
  // This field stands on the dataset's own record and is only tested for null; the drawn text
  // comes from ColumnDisplayText.
  const TField* field = ColumnField(dataCol);
  // The text area inside the cell.
  const QRect t(rect.left() + 2, rect.top() + 2, rect.width() - 5, rect.height() - 4);

  // Row colour: the cell is filled only when the event changed a colour.
  if (OnRowColor) {
    QColor brush = p.brush().color(), selectBrush = kClNavy, selectFont = kClWhite;
    const QColor given = brush;
    OnRowColor(this, ds, brush, selectBrush, selectFont);
    // On a selected cell any change, even of brush alone, switches to selectBrush and selectFont,
    // which are navy and white unless changed. Without a change the brush and pen prepared by
    // PaintDataCell stay.
    if (brush != given || selectBrush != kClNavy || selectFont != kClWhite) {
      if (selected) {
        p.setBrush(selectBrush);
        p.setPen(selectFont);
      } else {
        p.setBrush(brush);
      }
      p.fillRect(rect, p.brush().color());
    }
  }
  // Runs after the row colour, so its font colour wins, also on a selected cell.
  if (OnColColor && ds) {
    QColor font = p.pen().color();
    const QColor given = font;
    OnColColor(this, ds, dataCol, font);
    if (font != given) p.setPen(font);
  }

  TRowCollect rowCollect = rcNone;
  TAlignment alignment = taLeftJustify;
  QString text;
  bool drawn = false;
  if (rowSplit_ == rsDouble && OnDrawDouble) OnDrawDouble(this, dataCol, rowCollect, alignment, text);
  // OnDrawDouble names only the second text or the collected one and leaves the upper line to the
  // default drawing. This event supplies both lines, and when both events are set its results
  // replace the other's.
  if (rowSplit_ == rsDouble && OnDrawDouble_) {
    rowCollect = rcNone;
    TAlignment aAlignment = ColumnAlignment(dataCol), bAlignment = taLeftJustify;
    QString aText = field ? ColumnDisplayText(dataCol) : QString(), bText;
    OnDrawDouble_(this, dataCol, rowCollect, aAlignment, aText, bAlignment, bText);
    if (rowCollect == rcCollect) {
      alignment = aAlignment;
      text = aText;
    } else {
      p.fillRect(rect, p.brush().color());
      p.drawText(t, AlignFlags(aAlignment) | Qt::AlignTop | Qt::TextSingleLine, aText);
      alignment = bAlignment;
      text = bText;
    }
    drawn = true;
  }
  if (rowSplit_ == rsSingle && OnDrawSingle) {
    alignment = ColumnAlignment(dataCol);
    text = field ? ColumnDisplayText(dataCol) : QString();
    OnDrawSingle(this, dataCol, rowCollect, alignment, text);
    p.fillRect(rect, p.brush().color());
    p.drawText(t, AlignFlags(alignment) | Qt::AlignVCenter | Qt::TextSingleLine, text);
    drawn = true;
  }
  if (rowCollect == rcNone && DefaultDrawing && !drawn) DefaultDrawColumnCell(p, rect, dataCol, state);

  // A pick-list column may show another field's text.
  if (OnDrawPickList) {
    QString fld;
    OnDrawPickList(this, dataCol, fld);
    if (!fld.isEmpty() && !Columns(dataCol).PickList.isEmpty() && ds) {
      if (const TField* other = ds->FindField(fld)) {
        p.fillRect(rect, p.brush().color());
        p.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, other->AsString());
      }
    }
  }

  if (rowSplit_ == rsDouble) {
    const int align = AlignFlags(alignment);
    if (rowCollect == rcCollect) {
      const QString s = text.isEmpty() ? ColumnDisplayText(dataCol) : text;
      p.fillRect(rect, p.brush().color());
      // A carriage return marks a text of several lines: it is removed and the rest is drawn with
      // word wrap, breaking at the line feeds that remain.
      if (s.contains(QLatin1Char('\r'))) {
        QString wrapped = s;
        wrapped.remove(QLatin1Char('\r'));
        p.drawText(t, align | Qt::AlignTop | Qt::TextWordWrap, wrapped);
      } else {
        p.drawText(t, align | Qt::AlignVCenter | Qt::TextSingleLine, s);
      }
    } else {
      // In a cell 32 high at top 0 the text area runs from 2 to 29, so half is 16 and the lower
      // line takes 16 to 29.
      const int half = t.top() + t.height() / 2;
      const QRect lower(QPoint(t.left(), half), t.bottomRight());
      p.drawText(lower, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
      const QPen textPen = p.pen();
      QPen dotted(kClBtnShadow, 1);
      dotted.setDashPattern({1, 1});  // every other pixel
      p.setPen(dotted);
      p.drawLine(t.left() - 2, half, t.right() + 3, half);
      p.setPen(textPen);
    }
  }
  // Called here because this override does not go through TDBGrid::DrawColumnCell, which would
  // raise it.
  if (OnDrawColumnCell) OnDrawColumnCell(this, p, rect, dataCol, Columns(dataCol), state);
}

void TKvDBGrid::CellDrawn(QPainter& p, int aCol, int aRow, const QRect& rect, TDBGridDrawState state) {
  // The handler's column leaves out the indicator, which becomes -1, while its row still counts
  // the titles.
  if (OnDrawCell) OnDrawCell(this, p, aCol - (Options() & dgIndicator ? 1 : 0), aRow, rect, state);
}

QString TKvDBGrid::GetEditText(int dataCol, int row) {
  QString text = TDBGrid::GetEditText(dataCol, row);
  TField* f = ColumnField(dataCol);
  if (f && f->DataType() == TFieldType::ftDateTime && f->AsFloat() == 0) text.clear();
  if (OnGetEditText) {
    QString changed = text;
    OnGetEditText(this, dataCol, row, changed);
    // A text changed by the handler is written to the field at once, so opening the editor can
    // already put the record into edit state.
    if (changed != text) {
      text = changed;
      WriteFieldText(dataCol, text);
    }
  }
  editStartText_ = text;
  return text;
}

void TKvDBGrid::SetEditText(int dataCol, int row, const QString& text) {
  if (!DataSetActive() || DataSet()->RecNo() != row + 1) return;
  TField* f = ColumnField(dataCol);
  if (!f) return;
  // Typing into the editor puts the record into edit state.
  const bool typed = text != editStartText_;
  // Comes before OnSetEditText, so its handler finds a typed record in edit state. A text equal to
  // editStartText_ does not start an edit here.
  if (typed && DataSet()->State() == TDataSetState::dsBrowse) DataSet()->Edit();
  QString taken = text;
  if (OnSetEditText) {
    QString changed = text;
    OnSetEditText(this, dataCol, row, changed);
    if (changed != text) {
      WriteFieldText(dataCol, changed);
      return;
    }
  }
  // The blanks before and after the slashes are trimmed off first, which leaves just the two
  // slashes and the spaces between them.
  if (taken.trimmed() == kBlankDate && f->DataType() == TFieldType::ftDateTime) {
    // The empty date mask: the field is emptied, never parsed.
    if (DataSet()->State() == TDataSetState::dsEdit) f->Clear();
    viewport()->update();
    return;
  }
  if (typed) TDBGrid::SetEditText(dataCol, row, taken);
}

void TKvDBGrid::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && !(e->modifiers() & Qt::ControlModifier)) {
    // Enter acts as Tab: on to the next column.
    if (tabKeyNavigation()) {
      // A made-up Tab press gives Enter the same path through the base class as Tab, the end of a
      // row included.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      TDBGrid::keyPressEvent(&tab);
    } else {
      focusNextChild();
    }
    return;
  }
  TDBGrid::keyPressEvent(e);
  // The base has already copied the cell's display text; this replaces it. TDBGrid::GetEditText is
  // named outright, since the override would call OnGetEditText and overwrite editStartText_.
  if (e->key() == Qt::Key_C && (e->modifiers() & Qt::ControlModifier) && DataSetActive() && SelectedIndex() >= 0)
    QApplication::clipboard()->setText(TDBGrid::GetEditText(SelectedIndex(), CurrentRow()));
}

void TKvDBGrid::wheelEvent(QWheelEvent* e) {
  if (!DataSetActive() || model()->rowCount() == 0) {
    TDBGrid::wheelEvent(e);
    return;
  }
  const QPoint angle = e->angleDelta();
  const int delta = angle.y() != 0 ? angle.y() : angle.x();  // Alt turns the wheel sideways
  // The wheel moves the current row, 120 units to a row; a smaller turn still moves one. 240 goes
  // up two rows, -30 goes down one.
  int steps = delta / 120;
  if (steps == 0 && delta != 0) steps = delta > 0 ? 1 : -1;
  const int row = qBound(0, CurrentRow() - steps, model()->rowCount() - 1);
  const QModelIndex target = model()->index(row, qMax(0, SelectedIndex()));
  const bool keep = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (keep)
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
  else
    selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect |
                    (Options() & dgRowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
  e->accept();
}

void TKvDBGrid::mousePressEvent(QMouseEvent* e) {
  const bool plain = !(e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
  if (MouseSwapRight && e->button() == Qt::LeftButton && plain) {
    // The release must be turned into a right one too, even if a modifier is pressed meanwhile, so
    // the swap is remembered.
    swappedPress_ = true;
    QMouseEvent right(e->type(), e->position(), e->scenePosition(), e->globalPosition(), Qt::RightButton,
                      (e->buttons() & ~Qt::LeftButton) | Qt::RightButton, e->modifiers());
    TDBGrid::mousePressEvent(&right);
    return;
  }
  swappedPress_ = false;
  TDBGrid::mousePressEvent(e);
}

void TKvDBGrid::mouseReleaseEvent(QMouseEvent* e) {
  if (swappedPress_ && e->button() == Qt::LeftButton) {
    swappedPress_ = false;
    QMouseEvent right(e->type(), e->position(), e->scenePosition(), e->globalPosition(), Qt::RightButton,
                      e->buttons() & ~Qt::LeftButton, e->modifiers());
    TDBGrid::mouseReleaseEvent(&right);
    // A right click opens the context menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, e->position().toPoint(), e->globalPosition().toPoint(),
                           e->modifiers());
    // Sent by hand, because the system saw only a left click.
    QApplication::sendEvent(viewport(), &menu);
    return;
  }
  TDBGrid::mouseReleaseEvent(e);
}

void GetDBGridRowRect(const TDBGrid* grid, QRect& r) {
  const int row = grid ? grid->CurrentRow() : -1;
  // A null grid, no current row or no columns give an empty rectangle.
  if (row < 0 || grid->ColumnCount() == 0) {
    r = QRect();
    return;
  }
  const QRect first = grid->CellRect(0, row);
  const QRect last = grid->CellRect(grid->ColumnCount() - 1, row);
  const bool indicator = grid->Options() & dgIndicator;
  // From the grid's column 0 (the indicator, when shown) to the last column.
  r = QRect(QPoint(first.left() - (indicator ? TDBGrid::IndicatorWidth : 0), first.top()),
            QPoint(last.right(), first.bottom()));
  // The indicator's width, taken off above, is put back, so r starts at the first data column.
  if (indicator) r.setLeft(r.left() + TDBGrid::IndicatorWidth);
}
