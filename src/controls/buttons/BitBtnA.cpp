/*
 * Adds arrow-key focus movement and a settable face colour to a push button. Keys other than the
 * arrows go to the base class.
 */
#include "controls/buttons/BitBtnA.h"

#include <QKeyEvent>

#include "widgetbase/KeySending.h"

TBitBtnA::TBitBtnA(QWidget* parent) : QPushButton(parent) { resize(width(), 22); }

void TBitBtnA::SetFaceColor(const QColor& c) {
  QPalette pal = palette();
  pal.setColor(QPalette::Button, c);
  setPalette(pal);
}

void TBitBtnA::keyPressEvent(QKeyEvent* event) {
  // A QPointer becomes null when its widget is destroyed, so a deleted neighbour leads to the Tab
  // branch below.
  QPointer<QWidget> target;
  bool backwards = false;
  switch (event->key()) {
    case Qt::Key_Left:
      target = FocusLeft;
      backwards = true;
      break;
    case Qt::Key_Up:
      target = FocusPrior;
      backwards = true;
      break;
    case Qt::Key_Right:
      target = FocusRight;
      break;
    case Qt::Key_Down:
      target = FocusNext;
      break;
    default:
      QPushButton::keyPressEvent(event);
      return;
  }
  event->accept();
  if (target)
    target->setFocus(Qt::OtherFocusReason);
  else
    Keybd(backwards ? QStringLiteral("VK_SHIFT*VK_TAB") : QStringLiteral("VK_TAB"));
}
