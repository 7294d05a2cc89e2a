#include "controls/FocusPassage.h"

#include <QApplication>
#include <QFocusEvent>

bool TFocusPassage::In(const QFocusEvent* e) {
  if (entered_ || e->reason() == Qt::PopupFocusReason) return false;
  entered_ = true;
  return true;
}

bool TFocusPassage::Out(const QFocusEvent* e) {
  if (!entered_ || e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return false;
  // While a popup is open the focus only visits it.
  if (QApplication::activePopupWidget()) return false;
  entered_ = false;
  return true;
}
