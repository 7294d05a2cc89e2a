/*
 * Keeps the last committed index and text and puts them back when the focus leaves while browsing_
 * is set. Key presses and opening the list set browsing_; CommitChoice and CommitText clear it and
 * store the new state.
 */
#include "controls/combos/ComboBoxA.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TComboBoxA::TComboBoxA(QWidget* parent) : TComboBoxBase(parent) {
  fixedColor_ = QApplication::palette().color(QPalette::Button);
}

void TComboBoxA::SetFixedColor(const QColor& c) {
  fixedColor_ = c;
  update();
}

void TComboBoxA::DoEnter() {
  indexAtEntry_ = currentIndex();
  textAtEntry_ = currentText();
  browsing_ = false;
  TComboBoxBase::DoEnter();
}

void TComboBoxA::DoExit() {
  if (browsing_) {
    if (indexAtEntry_ >= 0) {
      setCurrentIndex(indexAtEntry_);
    } else {
      // Free text has no index: the index is cleared first, then the text put back.
      setCurrentIndex(-1);
      SetText(textAtEntry_);
    }
    browsing_ = false;
  }
  TComboBoxBase::DoExit();
}

void TComboBoxA::DropDown() {
  indexAtEntry_ = currentIndex();
  browsing_ = true;
}

void TComboBoxA::CloseUp() {
  // Closing on an item commits it even when the index did not change, so OnSelect_ may run again
  // for the same item.
  if (currentIndex() >= 0) CommitChoice();
}

void TComboBoxA::CommitChoice() {
  indexAtEntry_ = currentIndex();
  textAtEntry_ = currentText();
  browsing_ = false;
  if (OnSelect_) OnSelect_(this);
}

void TComboBoxA::CommitText() {
  const QString t = currentText();
  setCurrentIndex(-1);
  SetText(t);
  textAtEntry_ = currentText();
  indexAtEntry_ = currentIndex();
  if (isEditable()) lineEdit()->setCursorPosition(lineEdit()->text().size());
  if (OnChange_) OnChange_(this);
  browsing_ = false;
}

void TComboBoxA::keyPressEvent(QKeyEvent* e) {
  const bool isEnter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (!isEnter) {
    QComboBox::keyPressEvent(e);
    browsing_ = true;
    return;
  }
  browsing_ = true;
  // What the user typed: the text left of the caret, without the part an
  // automatic completion added. A fixed list has nothing typed: its text.
  const QString typed = isEditable() ? lineEdit()->text().left(lineEdit()->cursorPosition()) : currentText();
  // When "Tok" was completed to "Tokyo" and the caret stands after the k, typed is "Tok". An empty
  // text commits nothing and leaves browsing_ set.
  if (!typed.isEmpty()) {
    const int i = findText(typed, Qt::MatchFixedString);
    if (i >= 0) {
      setCurrentIndex(i);
      CommitChoice();
    } else if (isEditable()) {
      setCurrentIndex(-1);
      SetText(typed);
      CommitText();
    }
  }
}

void TComboBoxA::paintEvent(QPaintEvent* e) {
  if (FlatFaceDue())
    PaintFlatFace(fixedColor_);
  else
    QComboBox::paintEvent(e);
}
