/*
 * Moves the focus along Qt's circular focus chain to the nearest widget that accepts Tab, and
 * removes waiting posted events.
 */
#include "widgetbase/FocusMoves.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

namespace {

// A widget with a focus proxy is passed over, since focus given to it would land on the proxy
// instead.
bool TakesTabFocus(const QWidget* w, const QWidget* window) {
  return w->window() == window && w->isVisibleTo(window) && w->isEnabled() &&
         (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

}  // namespace

void FocusNextCtlShift(QWidget* control, int mode, bool shiftDown) {
  if (!control || mode == 0) return;
  if (mode == 3) mode = shiftDown ? 2 : 1;
  const bool forward = mode != 2;
  QWidget* window = control->window();
  // The walk starts at the window's focused widget; control supplies the window and is the start
  // when nothing there has the focus.
  QWidget* from = window->focusWidget() ? window->focusWidget() : control;
  QWidget* w = from;
  // The focus chain is circular; stop after one round.
  do {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    // The starting widget is tested last, so it gets the focus again if no other one qualifies.
    if (TakesTabFocus(w, window)) {
      w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  } while (w != from);
}

void FocusNextCtl(QWidget* control, int mode) {
  FocusNextCtlShift(control, mode, QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
}

int SetImeSentenceMode(int) { return 0; }

void DiscardMessage(QObject* receiver, QEvent::Type type) {
  // A quit request would be posted again at once: leaving it is the same.
  if (type == QEvent::Quit) return;
  QCoreApplication::removePostedEvents(receiver, type);
}
