#pragma once
// Windows of this application: the main form, look-ups among its top-level
// windows, the update lock of the main form, waits that keep the event loop
// running, and the text message between windows.
//
// A "window" is a QWidget. Other programs' windows and other running copies
// of the program cannot be reached from here: those look-ups answer null
// (not found). All of these belong to the main thread.

#include <QEvent>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

// True when the application object is a widget application, so windows and
// dialogs can be shown (a console or test run without one answers false).
bool HasGui();

// The application's main form (null until the main window registers itself).
void SetMainForm(QWidget* form);
QWidget* MainForm();

// The first visible top-level window of this application without owner
// whose caption contains Text1 and, when not empty, Text2 (case-sensitive);
// null when none.
QWidget* FindWindowByTitle(const QString& text1, const QString& text2 = {});

// The first top-level window of this application with the class name
// (when not empty) and the exact caption (when not empty); null when none.
QWidget* FindWindowOf(const QString& className, const QString& title);

// Other running copies of the program are not looked up here: List is
// cleared and the answer is false.
bool FindOtherInstances(QWidget* main, const QString& text, QStringList& list);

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

// Sends Text (cut to 1023 Shift_JIS bytes at a character boundary) with Tag
// to Wnd, or to the window found by ClassName when Wnd is null, and waits
// 5 ms; nothing when there is no such window.
void SendCopyData(const QString& className, const QString& text, int tag, QWidget* wnd);

// A running web browser's window: other programs are not reached, null.
QWidget* BrowserWindow();

// The caption, at most 255 characters; empty for null.
QString GetWndText(const QWidget* wnd);

// Repaints Wnd and all its children now.
void RedrawWnd(QWidget* wnd);

// True when P lies in R, the right and bottom edges (left + width,
// top + height) included.
bool PtInRect_(const QPoint& p, const QRect& r);

// The screen rectangle from the first to the last visible item of an open
// menu, widened by the last item of every open submenu; all zero when the
// menu has no visible item.
void MenuItemsRect(const QMenu* menu, QRect& r);

// Nesting counter of the main form's update lock: N > 0 adds N, 0 takes one
// away, -99 resets and unlocks (answering false). Updates are locked while
// the counter is above 0. False without a main form or for |N| > 100.
bool LockWndUpdate(int n);
// The counter back to 0 (the library start does this); the lock is released.
void ResetWndUpdateLock();

// Returns after more than Ms milliseconds, running timers and other handlers
// meanwhile.
void WaitProcessing(int ms);

// Repaints Control now, then runs the waiting events.
void UpdateAndPump(QWidget* control);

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
