/*
 * Turns keys into focus moves and keeps recent entries in the combo's own item list. keyPressEvent
 * lets OnKeyDown_ see or change the key first, then sends Enter and the arrows to MoveTo and
 * passes the rest to QComboBox. MoveTo and DoExit both call RememberEntry, which leaves an
 * unchanged list alone. DropDown notes the index that CloseUp compares with, so OnSelect_ runs
 * only for a changed item.
 */
#include "controls/combos/ComboBoxAA.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "controls/ControlEnvironment.h"
#include "controls/combos/ComboLists.h"
#include "widgetbase/FocusMoves.h"

TComboBoxAA::TComboBoxAA(QWidget* parent) : TComboBoxBase(parent) {}

void TComboBoxAA::RememberEntry() {
  if (DropSaveCount <= 0) return;
  QStringList items;
  for (int i = 0; i < count(); ++i) items << itemText(i);
  const QStringList before = items;
  RememberComboEntry(items, currentText(), DropSaveCount);
  if (items == before) return;
  const QString text = currentText();
  ReplaceItems(items);
  // Positions have moved, so the item is found by its text. With DropSaveCount 3, items A, B, C
  // and the text D become D, A, B, and index 0 is selected.
  const int i = findText(text, Qt::MatchExactly);
  if (!isEditable() || i >= 0) {
    setCurrentIndex(i);
  } else {
    setEditText(text);
  }
}

void TComboBoxAA::DoExit() {
  RememberEntry();
  TComboBoxBase::DoExit();
}

void TComboBoxAA::DropDown() { indexAtDropDown_ = currentIndex(); }

void TComboBoxAA::CloseUp() {
  if (currentIndex() != indexAtDropDown_ && OnSelect_) OnSelect_(this);
}

void TComboBoxAA::MouseEnter() {
  if (AutoMouseDrop && TabletMenuMode() == 0 && Style() != csSimple) HoverDropDown();
}

void TComboBoxAA::MoveTo(QWidget* neighbour, bool forward) {
  if (neighbour)
    neighbour->setFocus(Qt::OtherFocusReason);
  else
    FocusNextCtl(this, forward ? 1 : 2);
  RememberEntry();
}

void TComboBoxAA::keyPressEvent(QKeyEvent* e) {
  int key = e->key();
  const Qt::KeyboardModifiers mods = e->modifiers();
  if (OnKeyDown_) OnKeyDown_(this, key, mods);
  if (key == 0) return;
  if (!(mods & (Qt::AltModifier | Qt::ControlModifier))) {
    // csSimple does not count as typed, so there Left and Right leave the combo wherever the caret
    // stands.
    const bool typed = Style() == csDropDown && isEditable();
    const QLineEdit* edit = typed ? lineEdit() : nullptr;
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (mods & Qt::ShiftModifier)
          MoveTo(FocusPrior, false);
        else
          MoveTo(FocusNext, true);
        return;
      case Qt::Key_Left:
        if (!edit || edit->cursorPosition() == 0) {
          MoveTo(FocusLeft, false);
          return;
        }
        break;
      case Qt::Key_Right:
        if (!edit || edit->cursorPosition() == edit->text().size()) {
          MoveTo(FocusRight, true);
          return;
        }
        break;
      case Qt::Key_Up:
        MoveTo(FocusPrior, false);
        return;
      case Qt::Key_Down:
        MoveTo(FocusNext, true);
        return;
      default:
        break;
    }
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return;  // Enter never reaches the edit
  if (key != e->key()) {
    // Carries the handler's replacement key; the original event still holds the old one.
    QKeyEvent changed(e->type(), key, mods, e->text(), e->isAutoRepeat(), e->count());
    QComboBox::keyPressEvent(&changed);
    return;
  }
  QComboBox::keyPressEvent(e);
}
