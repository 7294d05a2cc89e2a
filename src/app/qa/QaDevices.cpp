#include "app/qa/QaDevices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "components/Windows.h"
#include "screening/LiveAlarm.h"
#include "widgetbase/KeySending.h"

namespace {

const QElapsedTimer& QaSteadyClock() {
  static const QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock;
}

bool QaEligible(const QWidget* w, QPoint global, const QWidget* skip) {
  return w && w != skip && w->isVisible() && !w->testAttribute(Qt::WA_TransparentForMouseEvents) &&
         !(w->windowFlags() & Qt::WindowTransparentForInput) && w->frameGeometry().contains(global);
}

// A modal window blocks the clicks on every window that is not its own.
bool QaBlocked(const QWidget* top) {
  const QWidget* modal = QApplication::activeModalWidget();
  if (!modal || top == modal || (top->windowFlags() & Qt::Popup) == Qt::Popup) return false;
  for (const QWidget* p = top->parentWidget(); p; p = p->parentWidget())
    if (p->window() == modal) return false;
  return true;
}

Qt::MouseButtons QaHeldButtons;

}  // namespace

qint64 TQaDevices::Ticks() { return QaSteadyClock().elapsed(); }

void TQaDevices::Wait(int ms) { WaitProcessing(ms); }

void TQaDevices::ProcessMessages() { QCoreApplication::processEvents(); }

QWidget* QaWindowAt(QPoint global, const QWidget* skip) {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  if (QWidget* modal = QApplication::activeModalWidget(); QaEligible(modal, global, skip)) return modal;
  if (QWidget* active = QApplication::activeWindow(); QaEligible(active, global, skip)) return active;
  QWidget* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!QaEligible(w, global, skip)) continue;
    // Tool windows and dialogs lie over the main window.
    if (!found || (w->windowType() != Qt::Window && found->windowType() == Qt::Window)) found = w;
  }
  return found;
}

QWidget* QaWidgetAt(QPoint global, const QWidget* skip) {
  QWidget* top = QaWindowAt(global, skip);
  if (!top) return nullptr;
  QWidget* child = top->childAt(top->mapFromGlobal(global));
  return child ? child : top;
}

void TQaDevices::Button(QPoint global, Qt::MouseButton button, bool down) {
  QWidget* top = QaWindowAt(global);
  if (!top || QaBlocked(top)) return;
  QaHeldButtons.setFlag(button, down);
  const QEvent::Type type = down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
  // Through the window, as the platform's own click goes: the window finds
  // the child, keeps the pressed widget for the release and serves popups.
  if (QWindow* window = top->windowHandle()) {
    const QPointF local = window->mapFromGlobal(QPointF(global));
    QMouseEvent e(type, local, local, QPointF(global), button, QaHeldButtons, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(window, &e);
    return;
  }
  QWidget* target = QaWidgetAt(global);
  const QPointF local = target->mapFromGlobal(QPointF(global));
  QMouseEvent e(type, local, local, QPointF(global), button, QaHeldButtons, QGuiApplication::keyboardModifiers());
  QCoreApplication::sendEvent(target, &e);
}

void TQaDevices::Move(QPoint global) {
  // On its way to an item of an open menu the pointer may cross other items
  // of the menu bar, which would open their menus in its place: outside an
  // open menu the pointer only shows.
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      menu && !menu->frameGeometry().contains(global))
    return;
  QWidget* top = QaWindowAt(global);
  if (!top || QaBlocked(top)) return;
  QWindow* window = top->windowHandle();
  if (!window) return;
  const QPointF local = window->mapFromGlobal(QPointF(global));
  QMouseEvent e(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton, QaHeldButtons,
                QGuiApplication::keyboardModifiers());
  QCoreApplication::sendEvent(window, &e);
}

void TQaDevices::Key(int code, bool alt) {
  const QString name(QChar(static_cast<char16_t>(code)));
  if (alt)
    Keybd(name, Qt::AltModifier);
  else
    Keybd(name);
}

void TQaDevices::KeyName(const QString& name) { Keybd(name); }

void TQaDevices::Beep(int hz, int ms) { AlarmSound().Tone(hz, ms); }
