/*
 * Reads typed values out of the item texts and drives selection and focus from the keyboard.
 * ItemKey cuts the key from an item's text and ItemValue types it; Value, SetValue and the
 * key-character search build on these two, so the values always follow the current item texts.
 * Keys typed on the closed combo arrive in keyPressEvent, those for the open list in ListKeyPress,
 * and both move on through MoveFocus.
 */
#include "controls/combos/KvComboBox.h"

#include <QApplication>
#include <QKeyEvent>

#include "controls/combos/ComboLists.h"
#include "widgetbase/FocusMoves.h"
#include "widgetbase/KeySending.h"

TKvComboBox::TKvComboBox(QWidget* parent) : TComboBoxBase(parent) {
  SetStyle(csDropDownList);
  fixedColor_ = QApplication::palette().color(QPalette::Button);
}

// Setting the type it already has leaves KeyLen alone, but a real change overwrites it, so a
// special key length must be set after the type.
void TKvComboBox::SetDataType(TDatType type) {
  if (type != dtInteger && type != dtString) return;
  if (type == dataType_) return;
  dataType_ = type;
  keyLen_ = type == dtInteger ? 1 : 0;
}

void TKvComboBox::SetFixedColor(const QColor& c) {
  fixedColor_ = c;
  update();
}

QString TKvComboBox::ItemKey(int i) const {
  if (count() == 0 || i < 0 || i >= count()) return QString();
  return ComboItemKey(itemText(i), keyLen_);
}

// In dtInteger mode the key "2" gives 2, while "A" or an empty key gives -1.
QVariant TKvComboBox::ItemValue(int i) const {
  const QString key = ItemKey(i);
  if (dataType_ == dtString) return key;
  bool ok = false;
  const int n = key.trimmed().toInt(&ok);
  return ok ? n : -1;
}

QVariant TKvComboBox::Value() const {
  if (currentIndex() < 0) return QVariant();
  return ItemValue(currentIndex());
}

// Duplicates resolve to the first match. An integer search for -1 also finds the first item whose
// key is no number, since ItemValue gives -1 for it.
void TKvComboBox::SetValue(const QVariant& v) {
  int found = -1;
  if (v.isValid() && !v.isNull()) {
    for (int i = 0; i < count() && found < 0; ++i) {
      const QVariant iv = ItemValue(i);
      if (dataType_ == dtString) {
        if (iv.toString() == v.toString()) found = i;
      } else {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok && n == iv.toInt()) found = i;
      }
    }
  }
  setCurrentIndex(found);
}

void TKvComboBox::SelectIndex(int i) {
  setCurrentIndex(i);
  Select();
}

void TKvComboBox::Select() {
  if (DroppedDown()) CloseList();
  if (OnSelect) OnSelect(this);
}

int TKvComboBox::ItemOfKeyChar(const QString& c) const {
  if (keyLen_ != 1 || c.size() != 1) return -1;
  for (int i = 0; i < count(); ++i)
    if (ItemKey(i) == c) return i;
  return -1;
}

void TKvComboBox::MoveFocus(bool down) {
  QWidget* target = down ? FocusNext.data() : FocusPrior.data();
  if (target)
    SetFocus_(target);
  else
    FocusNextCtl(this, down ? 1 : 2);
}

bool TKvComboBox::ListKeyPress(QKeyEvent* e) {
  const int i = ItemOfKeyChar(e->text());
  if (i < 0) return false;
  ChooseItem(i);
  if (FocusCtl) MoveFocus(true);
  return true;
}

void TKvComboBox::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // Alt combinations skip the focus walk, so Alt+Down still reaches QComboBox, which opens the
  // list.
  if (keyLen_ > 0 && !(e->modifiers() & Qt::AltModifier)) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (isEnter) {
      MoveFocus(!shift);
      return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      if (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        showPopup();
        return;
      }
      if (FocusCtl) {
        MoveFocus(key == Qt::Key_Down);
        return;
      }
    }
  }
  // Typing the one-character key of an item selects it and moves on. The key
  // is matched itself: the list's search by first letters would join keys
  // typed in quick succession into one search text.
  const int i = ItemOfKeyChar(e->text());
  if (i < 0) {
    QComboBox::keyPressEvent(e);
    return;
  }
  // setCurrentIndex does not emit activated, so it is emitted here by hand. Retyping the current
  // item's key emits nothing but still moves the focus.
  if (i != currentIndex()) {
    setCurrentIndex(i);
    emit activated(i);
  }
  if (FocusCtl) MoveFocus(true);
}

void TKvComboBox::paintEvent(QPaintEvent* e) {
  if (FlatFaceDue())
    PaintFlatFace(fixedColor_);
  else
    QComboBox::paintEvent(e);
}
