#pragma once
// Windows of this application, as far as widget-free code needs them: whether
// there are windows at all, the update lock of the main form, waits that keep
// the event loop running, and the text message between windows. The windows
// themselves (the main form, look-ups, repaints) are in widgetbase/Windows.h;
// the update lock goes through the widget link (components/WidgetLink.h).
// All of these belong to the main thread.

#include <QEvent>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

// True when the application object is a widget application, so windows and
// dialogs can be shown (a console or test run without one answers false).
bool HasGui();

// The text message between windows: a tag and up to 1023 bytes of
// Shift_JIS text.
class TCopyDataEvent : public QEvent {
 public:
  TCopyDataEvent(int tag, QByteArray data) : QEvent(EventType()), Tag(tag), Data(std::move(data)) {}
  static QEvent::Type EventType();
  const int Tag;
  const QByteArray Data;  // at most 1023 bytes, Shift_JIS
  QString Text() const;
};

// True when P lies in R, the right and bottom edges (left + width,
// top + height) included.
bool PtInRect_(const QPoint& p, const QRect& r);

// Nesting counter of the main form's update lock: N > 0 adds N, 0 takes one
// away, -99 resets and unlocks (answering false). Updates are locked while
// the counter is above 0. False without a main form or for |N| > 100.
bool LockWndUpdate(int n);
// The counter back to 0 (the library start does this); the lock is released.
void ResetWndUpdateLock();

// Returns after more than Ms milliseconds, running timers and other handlers
// meanwhile.
void WaitProcessing(int ms);

// True at once when Assigned() is true; else runs the waiting events and
// sleeps 10 ms, up to 101 times, then false.
bool WaitAssignedBy(const std::function<bool()>& assigned);
template <typename T>
bool WaitAssigned(T* const& obj) {
  return WaitAssignedBy([&obj] { return obj != nullptr; });
}

// Frees Obj when it exists and clears the reference.
template <typename T>
void FreeObj(T*& obj) {
  T* o = obj;
  obj = nullptr;
  delete o;
}

// Bytes of the current thread's stack in use (from its base to here, whole
// pages).
qint64 StackCommitted();

// Styles are always active here.
bool ThemesEnabled();
// Never an old system here.
bool IsBeforeXP();
