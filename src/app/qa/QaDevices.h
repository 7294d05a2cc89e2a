#pragma once
// What the Q&A guide's demonstration does to the running program, behind one
// replaceable object: the clock its waits and movements read, the clicks
// and keys it gives, and its beeps. No input goes through the operating
// system: a click is a pair of Qt mouse events delivered to the widget
// under the point (an open popup or menu first, then the modal window, then
// the other windows), keys go to the focused widget. The user's own mouse
// and keyboard stay untouched. A test replaces the clock, so waits take no
// real time.

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

class TQaDevices {
 public:
  virtual ~TQaDevices() = default;
  // Milliseconds of a steady clock.
  virtual qint64 Ticks();
  // Waits Ms milliseconds handling the program's events meanwhile.
  virtual void Wait(int ms);
  // Handles the pending events once.
  virtual void ProcessMessages();
  // A button press or release at a global point.
  virtual void Button(QPoint global, Qt::MouseButton button, bool down);
  // A pointer move to a global point (hover menus follow it).
  virtual void Move(QPoint global);
  // A key by character code (Keybd's one-character names), with Alt held
  // around it when asked.
  virtual void Key(int code, bool alt);
  // A key by Keybd's name ("VK_RETURN", "Y" ...).
  virtual void KeyName(const QString& name);
  // A tone of Hz for Ms milliseconds through the sound layer.
  virtual void Beep(int hz, int ms);
};

// The top-level window a point belongs to, as the guide delivers a click:
// the open popup, then the active modal window, then the active window,
// then the other shown windows; Skip (the guide's own sheet) never counts.
QWidget* QaWindowAt(QPoint global, const QWidget* skip = nullptr);
// The widget under a global point (transparent widgets let it through).
QWidget* QaWidgetAt(QPoint global, const QWidget* skip = nullptr);
