#pragma once
// Small helpers for driving widgets offscreen: keys sent straight to a
// widget, the pointer entering and leaving, a shown and active window, and
// waiting on the event loop for something to happen, and widgets freed inside
// a pass of their window.

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <vector>

namespace inputkit {

// Press and release of Key on W (Text: what the key types).
inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// Every character of S typed on W.
inline void Type(QWidget* w, const QString& s) {
  for (const QChar c : s) {
    const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : Qt::Key_unknown;
    Key(w, key, Qt::NoModifier, QString(c));
  }
}

inline void Pump() {
  QApplication::processEvents();
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

// Runs the event loop until Done answers true or TimeoutMs pass; answers Done().
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Runs the event loop for Ms milliseconds.
inline void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// How many of Window's descendants were freed while Pass ran. Show, hide and
// layout passes walk a parent's children; one freed meanwhile is touched after
// it is gone, which an optimised build may or may not survive.
inline int FreedDuring(QWidget& window, const std::function<void()>& pass) {
  int freed = 0;
  std::vector<QMetaObject::Connection> links;
  for (QObject* o : window.findChildren<QObject*>())
    links.push_back(QObject::connect(o, &QObject::destroyed, [&freed] { ++freed; }));
  pass();
  for (const QMetaObject::Connection& link : links) QObject::disconnect(link);
  return freed;
}

// Shows Window and makes it the active window.
inline void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  WaitFor([window] { return window->isActiveWindow(); }, 1000);
}

// Focuses W (as a user would, by Tab) and lets the focus events run.
inline void Focus(QWidget* w) {
  w->setFocus(Qt::TabFocusReason);
  Pump();
}

inline void PointerEnters(QWidget* w) {
  const QPointF local(1, 1);
  QEnterEvent e(local, local, w->mapToGlobal(local));
  QApplication::sendEvent(w, &e);
}

inline void PointerLeaves(QWidget* w) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(w, &e);
}

}  // namespace inputkit
