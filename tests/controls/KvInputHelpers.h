#pragma once
// Keys and clicks for the offscreen tests of the typed fields. Keys go where
// the user's keys would go: to the focused widget of the moment, so a press
// that moves the focus sends its release to the new field.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace kvtest {

inline QWidget* KeyTarget(QWidget* fallback) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : fallback;
}

inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(KeyTarget(w), &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(KeyTarget(w), &release);
}

inline int QtKeyOf(QChar ch) {
  if (ch >= u'0' && ch <= u'9') return Qt::Key_0 + (ch.unicode() - u'0');
  if (ch.toUpper() >= u'A' && ch.toUpper() <= u'Z') return Qt::Key_A + (ch.toUpper().unicode() - u'A');
  switch (ch.unicode()) {
    case u'.':
      return Qt::Key_Period;
    case u'-':
      return Qt::Key_Minus;
    case u' ':
      return Qt::Key_Space;
    case u'/':
      return Qt::Key_Slash;
    default:
      return Qt::Key_unknown;
  }
}

// Types S on the main keyboard.
inline void Type(QWidget* w, const QString& s) {
  for (QChar ch : s) Key(w, QtKeyOf(ch), Qt::NoModifier, QString(ch));
}

// Types the digits of S on the numeric keypad.
inline void TypeKeypad(QWidget* w, const QString& s) {
  for (QChar ch : s) Key(w, QtKeyOf(ch), Qt::KeypadModifier, QString(ch));
}

inline void Click(QWidget* w, const QPoint& p) {
  const QPointF global = w->mapToGlobal(QPointF(p));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

// Shows a window and makes it the active one, so focus moves work offscreen.
inline void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::processEvents();
}

}  // namespace kvtest
