#include "components/Windows.h"

#include <pthread.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include "components/SjisText.h"
#include "platform/TextCodec.h"

namespace {
QPointer<QWidget> gMainForm;
int gUpdateLock = 0;  // main thread only

void SetMainFormLocked(bool locked) {
  if (!gMainForm) return;
  gMainForm->setUpdatesEnabled(!locked);
  if (locked) return;
  // A repaint pass that ran under the lock (the lock spans passes of the
  // event loop) painted nothing but kept its dirty widgets, and the toolkit
  // posts no new pass while any are left: the window would stay as it was,
  // also where a closed window uncovered it, until a resize. A fresh pass
  // paints what the lock held back and everything marked since.
  QCoreApplication::postEvent(gMainForm, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void Pump() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WidenByLastItems(const QMenu* menu, QRect& r) {
  if (!menu || !menu->isVisible()) return;
  const QList<QAction*> actions = menu->actions();
  const QAction* first = nullptr;
  const QAction* last = nullptr;
  for (const QAction* a : actions) {
    if (!a->isVisible()) continue;
    if (!first) first = a;
    last = a;
  }
  if (!first) return;
  const QRect fr(menu->mapToGlobal(menu->actionGeometry(const_cast<QAction*>(first)).topLeft()),
                 menu->actionGeometry(const_cast<QAction*>(first)).size());
  const QRect lr(menu->mapToGlobal(menu->actionGeometry(const_cast<QAction*>(last)).topLeft()),
                 menu->actionGeometry(const_cast<QAction*>(last)).size());
  if (r.isNull())
    r = fr.united(lr);
  else
    r = r.united(lr);
  for (const QAction* a : actions)
    if (a->isVisible() && a->menu()) WidenByLastItems(a->menu(), r);
}
}  // namespace

bool HasGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void SetMainForm(QWidget* form) { gMainForm = form; }

QWidget* MainForm() { return gMainForm.data(); }

QWidget* FindWindowByTitle(const QString& text1, const QString& text2) {
  if (!HasGui()) return nullptr;
  const QWidgetList tops = QApplication::topLevelWidgets();
  for (QWidget* w : tops) {
    if (!w->isVisible() || w->parentWidget()) continue;
    const QString caption = w->windowTitle();
    if (caption.contains(text1) && (text2.isEmpty() || caption.contains(text2))) return w;
  }
  return nullptr;
}

QWidget* FindWindowOf(const QString& className, const QString& title) {
  if (!HasGui()) return nullptr;
  const QWidgetList tops = QApplication::topLevelWidgets();
  for (QWidget* w : tops) {
    if (!className.isEmpty() && QString::fromLatin1(w->metaObject()->className()) != className) continue;
    if (!title.isEmpty() && w->windowTitle() != title) continue;
    return w;
  }
  return nullptr;
}

bool FindOtherInstances(QWidget*, const QString&, QStringList& list) {
  list.clear();
  return false;
}

QEvent::Type TCopyDataEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

QString TCopyDataEvent::Text() const { return FromSjis(Data); }

void SendCopyData(const QString& className, const QString& text, int tag, QWidget* wnd) {
  if (!wnd) wnd = FindWindowOf(className, {});
  if (!wnd) return;
  // 1023 bytes at most, cut between characters.
  QByteArray data = ToSjis(text);
  if (data.size() > 1023) data = ToSjis(SjisLeft(text, 1023));
  TCopyDataEvent event(tag, data);
  QCoreApplication::sendEvent(wnd, &event);
  QThread::msleep(5);
}

QWidget* BrowserWindow() { return nullptr; }

QString GetWndText(const QWidget* wnd) { return wnd ? wnd->windowTitle().left(255) : QString(); }

void RedrawWnd(QWidget* wnd) {
  if (wnd) wnd->repaint();
}

bool PtInRect_(const QPoint& p, const QRect& r) {
  return p.x() >= r.left() && p.x() <= r.left() + r.width() && p.y() >= r.top() && p.y() <= r.top() + r.height();
}

void MenuItemsRect(const QMenu* menu, QRect& r) {
  r = QRect();
  WidenByLastItems(menu, r);
  if (r.isNull()) r = QRect(0, 0, 0, 0);
}

bool LockWndUpdate(int n) {
  if (!gMainForm || n > 100 || n < -100) return false;
  try {
    if (n == -99) {
      if (gUpdateLock > 0) {
        gUpdateLock = 0;
        SetMainFormLocked(false);
      }
      return false;
    }
    const int old = gUpdateLock;
    gUpdateLock = n != 0 ? old + n : old - 1;
    if (old < 1 && gUpdateLock > 0) SetMainFormLocked(true);
    if (old > 0 && gUpdateLock < 1) SetMainFormLocked(false);
    if (gUpdateLock < 0) gUpdateLock = 0;
    return true;
  } catch (...) {
    return false;
  }
}

void ResetWndUpdateLock() {
  if (gUpdateLock > 0) SetMainFormLocked(false);
  gUpdateLock = 0;
}

void WaitProcessing(int ms) {
  QElapsedTimer t;
  t.start();
  do {
    QThread::msleep(10);
    Pump();
  } while (t.elapsed() <= ms);
}

void UpdateAndPump(QWidget* control) {
  if (control) control->repaint();
  Pump();
}

bool WaitAssignedBy(const std::function<bool()>& assigned) {
  if (assigned()) return true;
  try {
    for (int i = 0; i < 101; ++i) {
      Pump();
      QThread::msleep(10);
      if (assigned()) return true;
    }
  } catch (...) {
  }
  return false;
}

qint64 StackCommitted() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* base = nullptr;
  size_t size = 0;
  pthread_attr_getstack(&attr, &base, &size);
  pthread_attr_destroy(&attr);
  const char* top = static_cast<const char*>(base) + size;
  volatile char here = 0;
  const qint64 used = top - reinterpret_cast<const volatile char*>(&here);
  const qint64 page = sysconf(_SC_PAGESIZE);
  return (used + page - 1) / page * page;
}

bool ThemesEnabled() { return true; }

bool IsBeforeXP() { return false; }
