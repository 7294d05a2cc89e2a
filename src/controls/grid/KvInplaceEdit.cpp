/*
 * Edits the grid's current cell in a masked line edit laid over it, with a pick list, a data list
 * or a calendar dropped from it as the cell's style asks. UpdateContents loads the cell and
 * chooses the drop-down, DropDown opens it and CloseUp takes or discards its value. Keys go first
 * to the drop-down, then to the grid's movement and character rules, and last to the line edit.
 * The pressed state of the button is kept in the grid, while Dropped_, Tracking_ and ActiveList_
 * here steer the mouse and key handling.
 */
#include "controls/grid/KvInplaceEdit.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

#include "components/numbers/Dates.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KvCalendar.h"
#include "controls/edits/KvEditRules.h"
#include "controls/grid/KvGrid.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/FocusMoves.h"

namespace {

constexpr int kMinItemHeight = 11;
const QColor kButtonFace(240, 240, 240);

// The grid calendars dropped at the moment (any grid).
int gCalendarsOpen = 0;
// A list copies this clock when it is constructed, and the editor makes its lists on first use, so
// a clock set later does not reach lists that exist already.
std::function<qint64()> gSearchClock;

bool IsListStyle(TEditStyle s) { return s == esPickList || s == esPickFull || s == esDataList || s == esCalendar; }
// A range test, so it depends on the order of the enumerators from esEllipsis to esCalendar. A
// style inserted between them becomes a button style.
bool IsButtonStyle(TEditStyle s) { return s >= esEllipsis && s <= esCalendar; }
bool IsCheckStyle(TEditStyle s) { return s == esCheck || s == esRadio; }

// A point outside the screens falls back to the primary screen, and with no screen at all to a
// square of 32768 pixels, so callers have a usable rectangle in each case.
QRect WorkAreaAt(const QPoint& p) {
  QScreen* screen = QGuiApplication::screenAt(p);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
}

}  // namespace

// ---- TPopupListbox --------------------------------------------------------------------------

TPopupListbox::TPopupListbox(QWidget* owner, std::function<qint64()> clock)
    : QListWidget(owner), Search_(clock ? std::move(clock) : gSearchClock) {
  // A bordered top-most tool window that never takes the focus: the editor
  // keeps it and hands the list its keys.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  // Holds because SetItems gives all items the same height; the view may then measure one item and
  // use it for the rest.
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  hide();
}

// A font 9 pixels high gives 11, one of 16 gives 16. DropDown computes the list's height from the
// same value, so that whole rows fit.
int TPopupListbox::ItemHeight() const { return std::max(kMinItemHeight, fontMetrics().height()); }

void TPopupListbox::SetItems(const QStringList& items) {
  clear();
  addItems(items);
  for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(0, ItemHeight()));
}

QStringList TPopupListbox::Items() const {
  QStringList out;
  for (int i = 0; i < count(); ++i) out << item(i)->text();
  return out;
}

// Returns whether the search used the key, not whether it found an item. A used key without a
// match leaves the current row alone, and the caller does not pass it on to the list.
bool TPopupListbox::SearchKey(QChar ch) {
  bool consumed = false;
  const int found = Search_.Key(ch, Items(), &consumed);
  if (found >= 0) setCurrentRow(found);
  return consumed;
}

// The base class handles the release first, so the list has dealt with the click before the
// callback closes it and reads the current row. A release outside the viewport reports false,
// which the editor takes as a cancel.
void TPopupListbox::mouseReleaseEvent(QMouseEvent* e) {
  QListWidget::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && OnLeftRelease)
    OnLeftRelease(viewport()->rect().contains(e->position().toPoint()));
}

// ---- TPopupDataList --------------------------------------------------------------------------

TPopupDataList::TPopupDataList(QWidget* owner) : TPopupListbox(owner) {}

// Takes a snapshot: Keys_ and the shown texts grow in step, so row i belongs to Keys_[i]. With a
// closed dataset or an unknown field both stay empty, and an empty list field shows the key
// itself.
void TPopupDataList::SetSource(TClientDataSet* dataSet, const QString& keyField, const QString& listField) {
  DataSet_ = dataSet;
  KeyField_ = keyField;
  ListField_ = listField;
  Keys_.clear();
  QStringList texts;
  if (DataSet_ && DataSet_->Active()) {
    const TField* key = DataSet_->FindField(keyField);
    const TField* list = DataSet_->FindField(listField.isEmpty() ? keyField : listField);
    if (key && list) {
      // The list shows every record; the dataset stays where it was.
      const int at = DataSet_->RecNo();
      for (DataSet_->First(); !DataSet_->Eof(); DataSet_->Next()) {
        Keys_ << key->Value().toString();
        texts << list->Value().toString();
      }
      if (at > 0) DataSet_->SetRecNo(at);
    }
  }
  SetItems(texts);
}

// Empty when no row is current or the dataset has been closed since the snapshot; CloseUp then
// does not accept the choice.
QString TPopupDataList::KeyValue() const {
  if (!DataSet_ || !DataSet_->Active()) return {};
  const int row = currentRow();
  return row >= 0 && row < Keys_.size() ? Keys_[row] : QString();
}

// An unknown key gives index -1, which leaves the list without a current row.
void TPopupDataList::SetKeyValue(const QString& key) { setCurrentRow(int(Keys_.indexOf(key))); }

// ---- TKvInplaceEdit -----------------------------------------------------------------------------

bool TKvInplaceEdit::CalendarOpen() { return gCalendarsOpen > 0; }

void TKvInplaceEdit::SetSearchClock(std::function<qint64()> clock) { gSearchClock = std::move(clock); }

// The parent is the grid's viewport, so a cell's BoxRect can serve directly as the editor's
// geometry. Mouse tracking brings moves without a pressed button, which mouseMoveEvent needs to
// change the cursor.
TKvInplaceEdit::TKvInplaceEdit(TKvGrid* grid)
    : TMaskedLineEdit(grid->viewport()),
      Grid_(grid),
      ButtonWidth_(grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent)) {
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  hide();
}

TKvInplaceEdit::~TKvInplaceEdit() {
  // An editor destroyed with its calendar down still has its share in the global count. Without
  // this step CalendarOpen would stay true for the other grids.
  if (Dropped_ && ActiveList_ == static_cast<QWidget*>(Calendar_) && gCalendarsOpen > 0) --gCalendarsOpen;
}

TEditStyle TKvInplaceEdit::Style() const { return Grid_->GetEditStyle(); }

TPopupListbox* TKvInplaceEdit::EnsurePickList() {
  if (!PickList_) {
    PickList_ = new TPopupListbox(this);
    PickList_->OnLeftRelease = [this](bool inside) { CloseUp(inside); };
  }
  return PickList_;
}

TPopupDataList* TKvInplaceEdit::EnsureDataList() {
  if (!DataList_) {
    DataList_ = new TPopupDataList(this);
    DataList_->OnLeftRelease = [this](bool inside) { CloseUp(inside); };
  }
  return DataList_;
}

TKvCalendar* TKvInplaceEdit::EnsureCalendar() {
  if (!Calendar_) {
    Calendar_ = new TKvCalendar(this);
    // While the calendar is down the editor's text follows the chosen date, in the display mask
    // that UpdateContents stored.
    Calendar_->OnDateChanged = [this](const QDate& date) {
      setText(VarToDispText(QVariant(QDateToDate(date)), dtDate, DispMask_, true));
      end(false);
    };
    Calendar_->OnDatePicked = [this](const QDate& date) {
      // The date has to be set before closing, as CloseUp reads its value from the calendar.
      Calendar_->SetDate(QDateToDate(date));
      CloseUp(true);
    };
  }
  return Calendar_;
}

// Makes the drop-down when it is first needed. Styles without one get a null ActiveList_, on which
// DropDown does nothing.
void TKvInplaceEdit::ChooseActiveList() {
  switch (Style()) {
    case esPickList:
    case esPickFull:
      ActiveList_ = EnsurePickList();
      break;
    case esDataList:
      ActiveList_ = EnsureDataList();
      break;
    case esCalendar:
      ActiveList_ = EnsureCalendar();
      break;
    default:
      ActiveList_ = nullptr;
  }
}

void TKvInplaceEdit::SetBackground(const QColor& c) {
  QPalette pal = palette();
  pal.setColor(QPalette::Base, c);
  setPalette(pal);
}

// The order matters. An open list is closed before ActiveList_ can change, the mask is set before
// the text it shapes, and the modified flag is cleared after loading so that the cell's own text
// does not count as an edit.
void TKvInplaceEdit::UpdateContents() {
  if (Dropped_) CloseUp(false);
  const int col = Grid_->Col(), row = Grid_->Row();
  const TColumnsEx a = Grid_->GetCellAttrs(col, row);
  const TEditStyle style = Style();
  ChooseActiveList();
  SetEditMask(Grid_->GetEditMask(col, row));
  QString text = Grid_->GetEditText(col, row);
  // A masked editor is as long as its mask, whatever the cell's own length.
  Limit_ = Grid_->GetEditLimit();
  if (Limit_ > 0 && IsMasked()) Limit_ = Mask().Length();
  // A mask governs its own length, so the line edit's limit applies to unmasked cells. Limit_ is
  // kept because keyReleaseEvent uses it to move on when the cell is full.
  setMaxLength(Limit_ > 0 && !IsMasked() ? Limit_ : 32767);
  DispMask_ = a.DispMask;

  TDataList list;
  if (style == esDataList && DataList_) {
    list.DataSet = DataList_->DataSet();
    list.KeyField = DataList_->KeyField();
    list.ListField = DataList_->ListField();
  }
  TImeMode ime = a.ImeMode;
  // The text, the list source and the input mode are applied after this call, so that what the
  // handler leaves in them is what the editor uses.
  if (Grid_->OnCellEnter) Grid_->OnCellEnter(Grid_, col, Grid_->RowToRowEx(row), a.State, a.CellName, text, list, ime);
  SetMaskedText(text);
  if (style == esDataList && DataList_) DataList_->SetSource(list.DataSet, list.KeyField, list.ListField);

  switch (a.Alignment) {
    case taRightJustify:
      setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      break;
    case taCenter:
      setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      break;
    default:
      setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  setFrame(Grid_->EditFocus());
  // An esPickFull cell takes its value from the list and not from typing. Read-only also stops
  // check cells from being toggled by key or mouse.
  setReadOnly(style == esReadOnly || style == esPickFull || Grid_->IsDisabledRow(row));
  setEchoMode(Grid_->PasswordChar().isNull() ? QLineEdit::Normal : QLineEdit::Password);
  // Qt reaches the input method only as a whole: a cell that disables it gets none.
  setAttribute(Qt::WA_InputMethodEnabled, ime != imDisable);
  setFont(a.Font);
  const QColor own = Grid_->Cell(col, row).Color;
  SetBackground(own.isValid() ? own : a.Color);
  setModified(false);
  BoundsChanged();
}

// Places the editor over the cell's whole merged area. Without focus in the grid it shrinks to
// width 0 and so shows nothing.
void TKvInplaceEdit::BoundsChanged() {
  const int col = Grid_->Col(), row = Grid_->Row();
  const TColumnsEx a = Grid_->GetCellAttrs(col, row);
  QRect r = a.BoxRect;
  if (!Grid_->Focused()) r.setWidth(0);
  setGeometry(r);
  // The room of the text: a button takes the right strip, check cells keep
  // room for their "1" or "0", push buttons none.
  const TEditStyle style = Style();
  int right = 0;
  if (IsButtonStyle(style)) {
    right = ButtonWidth_;
  } else if (IsCheckStyle(style)) {
    const bool narrow = a.Alignment == taCenter || Grid_->IsDisabledRow(row);
    // With a cell 100 wide and a font 16 high the margin is 84, which leaves 16 pixels for the
    // digit. A centred or disabled check cell gets 99, leaving one pixel.
    right = std::max(0, r.width() - (narrow ? 1 : fontMetrics().height()));
  } else if (IsPushStyle(style)) {
    right = std::max(0, r.width() - 1);
  }
  setTextMargins(0, 0, right, 0);
  if (style == esPickFull) deselect();
  // In a two-line grid the cell below is painted again (the editor may have covered it).
  if (Grid_->RowSplit() == rsDouble) Grid_->InvalidateCell(col, row + 1);
}

// In an editor 100 wide with a 17-pixel button the strip covers x from 83 to 99 and starts one
// pixel below the top. For esPickFull and push styles the whole editor is the button.
QRect TKvInplaceEdit::GetButtonRect() const {
  const TEditStyle s = Style();
  if (s == esPickFull || IsPushStyle(s)) return rect();
  return QRect(width() - ButtonWidth_, 1, ButtonWidth_, height() - 1);
}

bool TKvInplaceEdit::IsOnButton(const QPoint& p) const {
  const TEditStyle s = Style();
  if (!IsButtonStyle(s) && !IsPushStyle(s) && !IsCheckStyle(s)) return false;
  return GetButtonRect().contains(p);
}

// ---- drop-down ------------------------------------------------------------------------------------

void TKvInplaceEdit::DropDown() {
  if (Dropped_ || !ActiveList_) return;
  const int col = Grid_->Col(), row = Grid_->Row();
  const TColumnsEx a = Grid_->GetCellAttrs(col, row);
  const TEditStyle style = Style();
  const QRect onScreen(mapToGlobal(QPoint(0, 0)), size());
  const QRect work = WorkAreaAt(onScreen.center());

  if (ActiveList_ == static_cast<QWidget*>(Calendar_)) {
    // Counted before the calendar shows itself, because focusOutEvent and paintEvent ask
    // CalendarOpen. CloseUp or the destructor takes the count back.
    ++gCalendarsOpen;
    // Uses the last eight characters, so a text such as 2024-03-15 is read as 24-03-15.
    Calendar_->SetDate(YyMmDdToDate(MaskedText().right(8)));
    Dropped_ = true;
    Calendar_->DropDownUnder(onScreen);
    update();
    setCursorPosition(0);
    return;
  }

  TPopupListbox* list = static_cast<TPopupListbox*>(ActiveList_);
  list->setPalette(palette());
  list->setFont(font());
  int height = 0;
  if (ActiveList_ == DataList_) {
    // The height is that of DropDownRows rows, however many records the list has. The text is then
    // fed to the search one character at a time to find a starting row, unless it is already the
    // current key.
    height = PickListHeight(a.DropDownRows, a.DropDownRows, list->ItemHeight());
    const QString t = MaskedText();
    if (!t.isEmpty() && t != DataList_->KeyValue())
      for (QChar ch : t) DataList_->SearchKey(ch);
  } else {
    QStringList items = a.PickList;
    if (Grid_->OnBeforeDropDown) {
      // The handler sees the choices joined by commas, without the leading entry that esPickFull
      // lists carry. If it turns "a,b" into "a,b,c", such a list becomes "……", a, b, c, so the
      // index correction in CloseUp still holds.
      QStringList choices = items;
      if (style == esPickFull && !choices.isEmpty()) choices.removeFirst();
      const QString before = choices.join(u',');
      QString comma = before;
      Grid_->OnBeforeDropDown(this, col, Grid_->RowToRowEx(row), a.CellName, comma);
      if (comma != before) {
        items = style == esPickFull ? QStringList{QStringLiteral("……")} : QStringList();
        if (!comma.isEmpty()) items += comma.split(u',');
      }
    }
    list->SetItems(items);
    height = PickListHeight(int(items.size()), a.DropDownRows, list->ItemHeight());
    // Compares the height with the space from the editor's top to the end of the work area. With
    // the top at 800 and the area ending at 1040, a list of 240 or more gets the grid's height
    // instead.
    if (height >= work.bottom() + 1 - onScreen.top()) height = Grid_->height();
    list->setCurrentRow(PickListMatch(items, MaskedText()));
  }
  int width = DropDownListWidth(a.DropDownWidth, this->width(), col, [this] {
    std::vector<int> w;
    for (int c = 0; c < Grid_->ColCount(); ++c) w.push_back(Grid_->ColWidths(c));
    return w;
  }());
  if (ActiveList_ == PickList_) {
    // Wide enough for the widest item.
    int widest = 0;
    for (const QString& s : list->Items()) widest = std::max(widest, list->fontMetrics().horizontalAdvance(s) + 8);
    // The wider of the two wins: a widest text of 120 pixels needs 128 with its margin, so a list
    // of 100 grows to 128.
    width = std::max(width, widest);
  }
  list->resize(width, height);
  // The list must have its final size first, because the position is worked out from it.
  list->move(DropDownPosition(onScreen, list->size(), work));
  list->show();
  Dropped_ = true;
  update();
  setCursorPosition(0);
}

// Takes the value from the active drop-down, hides it, and then either stores the value and goes
// on or restores the selection. Safe to call with nothing dropped, when it returns at once.
void TKvInplaceEdit::CloseUp(bool accept) {
  if (!Dropped_) return;
  const int col = Grid_->Col(), row = Grid_->Row();
  const TColumnsEx a = Grid_->GetCellAttrs(col, row);
  const TEditStyle style = Style();
  // mouseMoveEvent may have given the mouse to the list's viewport, and hiding the list with the
  // grab still held would keep the mouse from other widgets.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

  QString value;
  int index = -1;
  if (ActiveList_ == static_cast<QWidget*>(Calendar_)) {
    value = VarToDispText(QVariant(Calendar_->Date()), a.DataType, a.DispMask, true);
    if (gCalendarsOpen > 0) --gCalendarsOpen;
    Calendar_->CloseUp();
  } else if (ActiveList_ == DataList_) {
    value = DataList_->KeyValue();
    DataList_->hide();
  } else if (PickList_) {
    index = PickList_->currentRow();
    if (index >= 0) value = PickList_->item(index)->text();
    if (style == esPickFull) {
      // Row 0 of an esPickFull list stands for no choice: it gives index -1 and an empty text, and
      // row 2 gives index 1.
      --index;
      if (index < 0) value.clear();
    }
    PickList_->hide();
  }
  // Cleared before the handler and the move below, so that a CloseUp reached from them returns at
  // once.
  Dropped_ = false;
  update();

  // An empty value counts as a cancel, except for esPickFull, where it is the no-choice entry.
  if (value.isEmpty() && style != esPickFull) accept = false;
  if (accept) {
    QString text = value;
    if (Grid_->OnListCloseUp) Grid_->OnListCloseUp(this, col, Grid_->RowToRowEx(row), a.CellName, index, text);
    SetMaskedText(text);
    setModified(true);
    Grid_->SetEdited(true);
    // An esPickFull cell stays current and the pointer is put near its right edge; the other
    // styles go on to the next cell.
    if (style == esPickFull) {
      QCursor::setPos(mapToGlobal(QPoint(width() - 10, height() / 2)));
    } else {
      Grid_->viewport()->update();
      setFocus();
      Grid_->MoveNext(1);
    }
  } else {
    // An AutoSelect property that was not set counts as true.
    if (property("AutoSelect").toBool() || !property("AutoSelect").isValid()) {
      selectAll();
    } else {
      setCursorPosition(0);
      if (ActiveList_ == static_cast<QWidget*>(Calendar_)) setSelection(0, 1);
    }
  }
}

// ---- keys --------------------------------------------------------------------------------------------

bool TKvInplaceEdit::DoDropDownKeys(QKeyEvent* e) {
  // Drops other modifiers such as the keypad flag, which some platforms set on arrow keys and
  // which would make a plain arrow look modified.
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = e->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && Dropped_ &&
      !(mods & Qt::AltModifier)) {
    CloseUp(key != Qt::Key_Escape);
    return true;
  }
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods != Qt::NoModifier) {
    if (Dropped_)
      CloseUp(false);
    else
      DropDown();
    return true;
  }
  return false;
}

bool TKvInplaceEdit::KeyDown(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = e->key();
  const TEditStyle style = Style();
  const TColumnsEx a = Grid_->GetCellAttrs(Grid_->Col(), Grid_->Row());
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // For list styles DoDropDownKeys has already taken Alt with Up or Down, so here these keys serve
  // the remaining styles.
  if ((enter && mods == Qt::ControlModifier && style == esEllipsis) ||
      ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::AltModifier)) {
    Grid_->DoButtonClick(-1, -1);
    return true;
  }
  // In these cells there is no text position to move through, so Left and Right change the column.
  // A masked text does the same for Left when the cursor is at 0 with one character selected.
  const bool cursorCell = style == esReadOnly || IsPushStyle(style) || (IsCheckStyle(style) && a.Alignment == taCenter);
  switch (key) {
    case Qt::Key_Left:
      if (cursorCell || (IsMasked() && cursorPosition() == 0 && selectedText().size() == 1)) {
        Grid_->MoveColumn(-1);
        return true;
      }
      return false;
    case Qt::Key_Right:
      if (cursorCell) {
        Grid_->MoveColumn(1);
        return true;
      }
      return false;
    case Qt::Key_Up:
      Grid_->ArrowUp();
      return true;
    case Qt::Key_Down:
      Grid_->ArrowDown();
      return true;
    case Qt::Key_Insert:
      if (mods != Qt::NoModifier) return false;
      // Insert toggles the selection: with none or one character selected it selects the whole
      // text, with two or more it clears the selection.
      if (selectedText().size() < 2)
        selectAll();
      else
        deselect();
      return true;
    default:
      return false;
  }
}

bool TKvInplaceEdit::KeyPress(QKeyEvent* e) {
  const TEditStyle style = Style();
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  const QString typed = e->text();
  QChar ch = enter ? QChar(13) : (typed.size() == 1 ? typed[0] : QChar());
  // Control characters other than Enter, such as Backspace, are left to the line edit.
  if (ch.isNull() || (ch.unicode() < 32 && !enter)) return false;
  if (IsCheckStyle(style)) {
    const bool on = Grid_->GetCellVar(Grid_->Col(), Grid_->Row()).toBool();
    // Maps Space, Y and N to the digits a check cell stores, so Space on a checked cell becomes 0.
    // This has to happen before KeyCharAllowed, which is asked about the digit.
    if (ch == u' ') ch = on ? u'0' : u'1';
    if (ch == u'N' || ch == u'n') ch = u'0';
    if (ch == u'Y' || ch == u'y') ch = u'1';
  }
  if (IsPushStyle(style)) {
    if (ch == u' ') {
      // Space just presses the button here; the click follows in keyReleaseEvent.
      Grid_->SetButtonPressed(true);
      update();
    } else {
      ControlBeep();
    }
    return true;
  }
  if (!enter && !Grid_->KeyCharAllowed(ch)) {
    if (ch.unicode() > 31) ControlBeep();
    return true;
  }
  if (enter) {
    Grid_->MoveNext(e->modifiers() & Qt::ShiftModifier ? 2 : 1);
    return true;
  }
  if (IsCheckStyle(style) && (ch == u'0' || ch == u'1')) {
    if (isReadOnly()) return true;
    setText(QString(ch));
    setModified(true);
    Grid_->SetEdited(true);
    return true;
  }
  return false;
}

// The order of the steps decides who gets a key: the drop-down's own keys, an open drop-down, grid
// movement, character rules, and then the line edit. While something is dropped, nothing reaches
// the text directly.
void TKvInplaceEdit::keyPressEvent(QKeyEvent* e) {
  Grid_->LastKey_ = e->key();
  const TEditStyle style = Style();
  if (IsListStyle(style) && DoDropDownKeys(e)) return;
  if (Dropped_) {
    if (ActiveList_ == static_cast<QWidget*>(Calendar_)) {
      Calendar_->FeedKey(e);
    } else if (auto* list = qobject_cast<TPopupListbox*>(ActiveList_)) {
      const QString t = e->text();
      // Code 8 is Backspace, so the list's search receives it too, while 13 is left out. Keys the
      // search does not use are sent on as a copy, since the list does not take the focus itself.
      if (t.size() == 1 && t[0].unicode() >= 8 && t[0].unicode() != 13 && list->SearchKey(t[0])) return;
      QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
      QCoreApplication::sendEvent(list, &copy);
    }
    return;
  }
  if (KeyDown(e)) return;
  if (KeyPress(e)) return;
  const bool was = isModified();
  TMaskedLineEdit::keyPressEvent(e);
  // Once the text is modified the flag stays set, so a key without text, such as Home, must not be
  // reported as another edit.
  if (isModified() && (!was || !e->text().isEmpty())) {
    Grid_->SetEdited(true);
    if (Grid_->OnSetEditText) Grid_->OnSetEditText(Grid_, Grid_->Col(), Grid_->Row(), MaskedText());
  }
}

void TKvInplaceEdit::keyReleaseEvent(QKeyEvent* e) {
  TMaskedLineEdit::keyReleaseEvent(e);
  // Auto-repeat releases are ignored, so holding Space on a push button makes one click when it is
  // let go.
  if (e->isAutoRepeat()) return;
  const TEditStyle style = Style();
  if (IsPushStyle(style)) {
    if (e->key() == Qt::Key_Space && Grid_->ButtonPressed()) {
      Grid_->SetButtonPressed(false);
      update();
      Grid_->DoButtonClick(-1, -1);
    }
    return;
  }
  if (!isModified() || e->text().isEmpty()) return;
  const QString t = MaskedText();
  // With a limit of 6, the sixth character typed at the end moves on to the next cell. The cursor
  // test keeps the editor in place while an earlier character is being corrected.
  if (Limit_ > 0 && t.trimmed().size() >= Limit_ && cursorPosition() >= Limit_) {
    Grid_->MoveNext(1);
    return;
  }
  const TColumnsEx a = Grid_->GetCellAttrs(Grid_->Col(), Grid_->Row());
  if (a.DataType == dtCurrency) {
    const QString mask = Grid_->GetEditMask(Grid_->Col(), Grid_->Row(), true);
    if (MaskDecimals(mask) > 0 && CurrencyDecimalsComplete(mask, text(), cursorPosition())) Grid_->MoveNext(1);
  }
}

void TKvInplaceEdit::MaskRefused() { ControlBeep(); }

// Returning true tells Qt that the move is handled, so it does not look for a next widget itself.
bool TKvInplaceEdit::focusNextPrevChild(bool next) {
  // The editor joined the focus chain when it was made, not where the grid
  // stands in it: the walk starts at the grid.
  Grid_->LeaveGrid(next ? 1 : 2);
  return true;
}

// ---- mouse -----------------------------------------------------------------------------------------------

void TKvInplaceEdit::mousePressEvent(QMouseEvent* e) {
  const TEditStyle style = Style();
  const QPoint p = e->position().toPoint();
  if (IsButtonStyle(style)) {
    // A press on the button of an open list just closes it; without the return below, the same
    // press would open it again.
    if (Dropped_) {
      CloseUp(false);
      if (IsOnButton(p)) return;
    }
    if (e->button() == Qt::LeftButton && IsOnButton(p)) {
      // The grab keeps moves and the release coming here when the pointer leaves the editor, as it
      // does on the way into the dropped list.
      grabMouse();
      Tracking_ = true;
      Grid_->SetButtonPressed(true);
      update();
      if (ActiveList_) DropDown();
      return;
    }
    TMaskedLineEdit::mousePressEvent(e);
    return;
  }
  if (IsCheckStyle(style)) {
    if (e->button() == Qt::LeftButton && !isReadOnly()) {
      const int col = Grid_->Col(), row = Grid_->Row();
      // A press anywhere in the cell toggles the value in the grid. UpdateContents then reloads
      // the text from there, and the selection follows because loading sets a new text.
      Grid_->SetCellVar(col, row, !Grid_->GetCellVar(col, row).toBool());
      UpdateContents();
      selectAll();
      Grid_->DoButtonClick(-1, -1);
    }
    return;
  }
  if (IsPushStyle(style)) {
    if (e->button() == Qt::LeftButton && IsOnButton(p)) {
      Grid_->SetButtonPressed(true);
      update();
    }
    return;
  }
  Grid_->GridMouseDown(e->button(), e->modifiers(), -1, -1);
  TMaskedLineEdit::mousePressEvent(e);
}

// The button looks pressed just while the pointer is over it, and a repaint is asked for when that
// changes.
void TKvInplaceEdit::TrackButton(const QPoint& p) {
  const bool on = IsOnButton(p);
  if (on != Grid_->ButtonPressed()) {
    Grid_->SetButtonPressed(on);
    update();
  }
}

void TKvInplaceEdit::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (Tracking_) {
    TrackButton(p);
    // Pressing the button and dragging into the dropped list hands the press to the list.
    if (Dropped_ && ActiveList_ && ActiveList_ != static_cast<QWidget*>(Calendar_)) {
      auto* list = static_cast<TPopupListbox*>(ActiveList_);
      const QPoint inList = list->viewport()->mapFromGlobal(e->globalPosition().toPoint());
      if (list->viewport()->rect().contains(inList)) {
        // The editor gives up its grab before the list's viewport takes its own. The made-up press
        // lets the list treat the rest of the drag as its own, and its release ends in
        // OnLeftRelease.
        StopTracking();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(inList), e->globalPosition(), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &press);
        list->viewport()->grabMouse();
        return;
      }
    }
    return;
  }
  const TEditStyle style = Style();
  if (IsButtonStyle(style) || IsCheckStyle(style) || IsPushStyle(style)) {
    setCursor(IsOnButton(p) ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (IsPushStyle(style)) update();
  }
  TMaskedLineEdit::mouseMoveEvent(e);
}

void TKvInplaceEdit::StopTracking() {
  if (!Tracking_) return;
  Tracking_ = false;
  Grid_->SetButtonPressed(false);
  releaseMouse();
  update();
}

void TKvInplaceEdit::mouseReleaseEvent(QMouseEvent* e) {
  const TEditStyle style = Style();
  // Read before StopTracking, which clears the pressed state.
  const bool pressed = Grid_->ButtonPressed() && IsOnButton(e->position().toPoint());
  StopTracking();
  if (e->button() == Qt::LeftButton) {
    if (style == esEllipsis || style == esPickList || style == esPickFull || IsPushStyle(style)) {
      if (pressed) {
        // A push button is pressed without tracking, so StopTracking returns early for it and the
        // state has to be cleared here.
        Grid_->SetButtonPressed(false);
        update();
        Grid_->DoButtonClick(-1, -1);
      }
    } else if (!IsButtonStyle(style) && !IsCheckStyle(style)) {
      Grid_->GridMouseUp(e->button(), -1, -1);
    }
  }
  if (!IsPushStyle(style) && !IsCheckStyle(style)) TMaskedLineEdit::mouseReleaseEvent(e);
}

void TKvInplaceEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  // The line edit would select a word on a double click, which is not wanted on the button.
  if (IsButtonStyle(Style()) && IsOnButton(e->position().toPoint())) return;
  TMaskedLineEdit::mouseDoubleClickEvent(e);
}

void TKvInplaceEdit::enterEvent(QEnterEvent* e) {
  MouseOver_ = true;
  update();
  TMaskedLineEdit::enterEvent(e);
}

void TKvInplaceEdit::leaveEvent(QEvent* e) {
  MouseOver_ = false;
  update();
  TMaskedLineEdit::leaveEvent(e);
}

// ---- focus ---------------------------------------------------------------------------------------------

void TKvInplaceEdit::focusInEvent(QFocusEvent* e) {
  // The input method's sentence mode cannot be reached from Qt (SetImeSentenceMode
  // answers 0), so there is nothing to save or restore here.
  TMaskedLineEdit::focusInEvent(e);
}

void TKvInplaceEdit::focusOutEvent(QFocusEvent* e) {
  TMaskedLineEdit::focusOutEvent(e);
  // A visible calendar and a popup such as the context menu may take the focus without closing the
  // drop-down. Other losses of focus close it and discard the choice.
  if (CalendarOpen() && Calendar_ && Calendar_->isVisible()) return;
  if (e->reason() == Qt::PopupFocusReason) return;
  CloseUp(false);
}

// ---- painting ---------------------------------------------------------------------------------------------

void TKvInplaceEdit::paintEvent(QPaintEvent* e) {
  TMaskedLineEdit::paintEvent(e);
  // With a calendar open the editor may have lost the focus, yet its button stays drawn.
  if (!hasFocus() && !CalendarOpen()) return;
  const TEditStyle style = Style();
  const int row = Grid_->Row();
  const bool disabled = Grid_->IsDisabledRow(row);
  const bool pressed = Grid_->ButtonPressed();
  QPainter p(this);
  const QRect b = GetButtonRect();
  if (style == esEllipsis) {
    p.fillRect(b, kButtonFace);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = b;
    opt.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    this->style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
    // The dots scale with the button: a width of 17 gives dots of 2 pixels at offsets -4, 0 and 4,
    // and widths of 7 or less give single pixels.
    const int w = b.width() > 7 ? b.width() / 8 : 1;
    const int x = b.center().x() - 1 + (pressed ? 1 : 0), y = b.center().y() - 1 + (pressed ? 1 : 0);
    for (int dx : {-2 * w, 0, 2 * w}) p.fillRect(QRect(x + dx, y, w, w), Qt::black);
  } else if (IsListStyle(style)) {
    QStyleOptionButton opt;
    opt.initFrom(this);
    // Worked out here and not taken from GetButtonRect, which returns the whole editor for
    // esPickFull.
    opt.rect = QRect(width() - ButtonWidth_, 1, ButtonWidth_, height() - 1);
    opt.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    p.fillRect(opt.rect, kButtonFace);
    this->style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
    opt.rect.adjust(3, 3, -3, -3);
    this->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, this);
  } else if (IsCheckStyle(style) && !disabled) {
    const TColumnsEx a = Grid_->GetCellAttrs(Grid_->Col(), row);
    QStyleOptionButton opt;
    opt.initFrom(this);
    // A centred mark uses the editor's full width, otherwise the right strip. The next line
    // centres a 13 by 13 box in that space.
    opt.rect = a.Alignment == taCenter ? QRect(0, b.top() - 1, width(), b.height()) : b.adjusted(0, -1, 0, 0);
    opt.rect = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, QSize(13, 13), opt.rect);
    opt.state |= Grid_->GetCellVar(Grid_->Col(), row).toBool() ? QStyle::State_On : QStyle::State_Off;
    this->style()->drawPrimitive(style == esCheck ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton,
                                 &opt, &p, this);
  } else if (IsPushStyle(style) && !disabled && (style == esButtonAL || MouseOver_)) {
    // The face is the grid's, drawn in the editor's own coordinates.
    p.save();
    const QRect cell = Grid_->GetCellAttrs(Grid_->Col(), row).BoxRect;
    // With the cell at (120, 40) in the viewport, that point is moved to (0, 0) of the editor, so
    // DrawCellButton can be given the cell's grid rectangle unchanged.
    p.translate(-cell.topLeft());
    Grid_->DrawCellButton(p, Grid_->Col(), row, cell, pressed, MouseOver_);
    p.restore();
  }
}
