#pragma once
// When a control is entered and left. Qt sends focus events also when a
// popup list or menu opens and closes and when the user switches to another
// window and back; the controls' entry and exit steps (checks, restoring a
// choice, remembering an entry) must not run for those.

class QFocusEvent;

class TFocusPassage {
 public:
  // True when the focus-in event is an entry: the first focus a control gets
  // (also in a newly shown window), never the return from a popup.
  bool In(const QFocusEvent* e);
  // True when the focus-out event is an exit: the focus goes to another
  // control, not to a popup or another window.
  bool Out(const QFocusEvent* e);
  bool Entered() const { return entered_; }

 private:
  bool entered_ = false;
};
