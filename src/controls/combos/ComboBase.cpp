/*
 * Runs a combo's popup, focus and hover steps and hands each to a virtual hook that derived combos
 * override. Opening calls DropDown before the list shows. Closing ends in RunCloseUp, which calls
 * CloseUp either at once (CloseList, ChooseItem) or queued through the event loop, so that a
 * choice reaches Select first. The shared flag dropped_ stays true from opening until the close-up
 * has run, not merely while the list is visible, and closeSerial_ voids queued close-ups that have
 * been overtaken.
 */
#include "controls/combos/ComboBase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>

#include "components/Windows.h"
#include "controls/ControlEnvironment.h"
#include "widgetbase/KelvoLib.h"

TComboBoxBase::TComboBoxBase(QWidget* parent) : QComboBox(parent) {
  SetStyle(csDropDown);
  hoverTimer_.setInterval(100);
  connect(&hoverTimer_, &QTimer::timeout, this, &TComboBoxBase::CheckHoverPointer);
  // activated comes from the user's choices and from ChooseItem, not from setCurrentIndex, so
  // setting the index in code does not run Select.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { Select(); });
  view()->installEventFilter(this);
  // The list's frame: it may also close without hidePopup (the window losing
  // the focus closes every popup).
  if (QWidget* frame = view()->parentWidget()) frame->installEventFilter(this);
}

void TComboBoxBase::Loaded() {
  if (loaded_) return;
  loaded_ = true;
  DoLoaded();
}

void TComboBoxBase::SetStyle(TComboBoxStyle style) {
  style_ = style;
  const bool editable = style != csDropDownList;
  if (editable != isEditable()) setEditable(editable);
  if (editable) setInsertPolicy(QComboBox::NoInsert);
}

void TComboBoxBase::SetText(const QString& text) {
  if (isEditable()) {
    setEditText(text);
    return;
  }
  setCurrentIndex(findText(text, Qt::MatchFixedString));
}

void TComboBoxBase::showPopup() {
  QWidget* list = view()->window();
  if (dropped_) {
    if (list->isVisible()) return;
    RunCloseUp();  // closed meanwhile; its close-up was still waiting
  }
  DropDown();
  dropped_ = true;
  QComboBox::showPopup();
  if (!list->isVisible()) {
    // Nothing to show (an empty list): nothing was dropped.
    dropped_ = false;
    return;
  }
  if (dropDownWidth_ > 0) list->resize(dropDownWidth_, list->height());
}

void TComboBoxBase::hidePopup() {
  QComboBox::hidePopup();
  if (!dropped_) return;
  if (closeNow_) {
    closeNow_ = false;
    RunCloseUp();
    return;
  }
  QueueCloseUp();
}

void TComboBoxBase::QueueCloseUp() {
  // A choice by mouse or by the list's own keys is taken only after the list
  // has closed: the close-up waits for it.
  const unsigned serial = ++closeSerial_;
  // One closing can queue twice, from the frame's Hide event and from hidePopup: with serials 5
  // and 6 only the timer holding 6 runs. RunCloseUp raises the serial too, so a timer left from an
  // earlier opening cannot close up a list opened since.
  QTimer::singleShot(0, this, [this, serial] {
    if (dropped_ && serial == closeSerial_) RunCloseUp();
  });
}

void TComboBoxBase::RunCloseUp() {
  ++closeSerial_;
  // Cleared before CloseUp, so an override finds DroppedDown() false and may open the list again.
  dropped_ = false;
  hoverTimer_.stop();
  CloseUp();
}

void TComboBoxBase::ChooseItem(int row) {
  if (row >= 0 && row < count()) {
    setCurrentIndex(row);
    // Runs Select through the constructor's connection, so the choice is taken before CloseList
    // runs CloseUp. A row outside the items, such as -1 for no highlight, only closes the list.
    emit activated(row);
  }
  CloseList();
}

void TComboBoxBase::CloseList() {
  if (!dropped_) return;
  closeNow_ = true;
  hidePopup();
  if (dropped_) RunCloseUp();  // hidePopup refused: close up all the same
  closeNow_ = false;
}

void TComboBoxBase::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TComboBoxBase::DoExit() {
  if (OnExit) OnExit(this);
}

bool TComboBoxBase::ListKeyPress(QKeyEvent*) { return false; }

void TComboBoxBase::HoverDropDown() {
  if (QApplication::activePopupWidget()) return;
  // Closing a popup may send an enter event without the pointer being here.
  if (!PtInRect_(PointerPos(), QRect(mapToGlobal(QPoint(0, 0)), size()))) return;
  if (isEnabled()) setFocus(Qt::MouseFocusReason);
  showPopup();
  hoverTimer_.start();
}

void TComboBoxBase::CheckHoverPointer() {
  QRect area(mapToGlobal(QPoint(0, 0)), size());
  // united gives the bounding rectangle, so a gap between the combo and its list counts as inside.
  if (dropped_) area = area.united(view()->window()->geometry());
  if (PtInRect_(PointerPos(), area)) return;
  hoverTimer_.stop();
  CloseList();
}

void TComboBoxBase::ReplaceItems(const QStringList& items) {
  const QString text = currentText();
  {
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    // Filling an empty combo can select its first item; this undoes it. A fixed list is left
    // without a current item, so the caller has to set one again.
    setCurrentIndex(-1);
  }
  if (isEditable() && lineEdit()->text() != text) lineEdit()->setText(text);
}

bool TComboBoxBase::FlatFaceDue() const { return !isEditable() && !hover_ && !hasFocus() && !dropped_; }

void TComboBoxBase::PaintFlatFace(const QColor& fixedColor) {
  QPainter p(this);
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  p.fillRect(inner, fixedColor);
  const int buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  if (KelvoLibF && !KelvoLibF->KvArrDn.isNull()) p.drawPixmap(width() - buttonWidth + 4, 7, KelvoLibF->KvArrDn);
  // With a width of 100 and a button of 17 the text runs from x 4 to 80 and the arrow starts at
  // 87.
  const QRect textArea = QRect(QPoint(4, 4), QPoint(width() - buttonWidth - 3, inner.bottom())).intersected(inner);
  p.setClipRect(textArea);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  p.setFont(font());
  p.drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, currentText());
}

void TComboBoxBase::showEvent(QShowEvent* e) {
  QComboBox::showEvent(e);
  Loaded();
}

void TComboBoxBase::enterEvent(QEnterEvent* e) {
  QComboBox::enterEvent(e);
  hover_ = true;
  update();
  MouseEnter();
}

void TComboBoxBase::leaveEvent(QEvent* e) {
  QComboBox::leaveEvent(e);
  hover_ = false;
  update();
  MouseLeave();
}

void TComboBoxBase::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  if (focus_.In(e)) DoEnter();
}

void TComboBoxBase::focusOutEvent(QFocusEvent* e) {
  if (focus_.Out(e)) DoExit();
  QComboBox::focusOutEvent(e);
}

bool TComboBoxBase::eventFilter(QObject* watched, QEvent* e) {
  // While closeNow_ is set CloseList runs the close-up itself, so nothing is queued.
  if (e->type() == QEvent::Hide && watched == view()->parentWidget() && dropped_ && !closeNow_) QueueCloseUp();
  if (watched == view() && e->type() == QEvent::KeyPress && dropped_)
    if (ListKeyPress(static_cast<QKeyEvent*>(e))) return true;
  return QComboBox::eventFilter(watched, e);
}
