#pragma once
// Focus steps between the controls of a form, the input method's sentence
// mode and the removal of a waiting event.

#include <QEvent>

class QObject;
class QWidget;

// Moves the focus within Control's window: Mode 0 nothing, 1 to the next
// control, 2 to the previous one, 3 to the previous one when Shift is held and
// to the next one otherwise. The next control is the next one in the window's
// tab order that takes the focus by Tab.
void FocusNextCtl(QWidget* control, int mode);
// The same with the Shift state given (for Mode 3).
void FocusNextCtlShift(QWidget* control, int mode, bool shiftDown);

// Sets the sentence mode of the focused control's input method and returns
// the previous one. Qt gives no access to an input method's sentence mode, so
// this does nothing and answers 0 (the "could not be read" answer).
int SetImeSentenceMode(int mode);

// Removes the waiting posted events of kind Type for Receiver (Qt removes all
// of that kind at once). A quit request is never removed.
void DiscardMessage(QObject* receiver, QEvent::Type type);
