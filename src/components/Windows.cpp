#include "components/Windows.h"

#include <pthread.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "components/WidgetLink.h"
#include "components/text/SjisText.h"
#include "platform/TextCodec.h"

namespace {

void Pump() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace

// The widget application is a QApplication; asked by class name, so this
// library needs no widgets.
bool HasGui() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && app->inherits("QApplication");
}

QEvent::Type TCopyDataEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

QString TCopyDataEvent::Text() const { return FromSjis(Data); }

bool PtInRect_(const QPoint& p, const QRect& r) {
  return p.x() >= r.left() && p.x() <= r.left() + r.width() && p.y() >= r.top() && p.y() <= r.top() + r.height();
}

bool LockWndUpdate(int n) { return WidgetLink().LockWndUpdate(n); }

void ResetWndUpdateLock() { WidgetLink().ResetWndUpdateLock(); }

void WaitProcessing(int ms) {
  QElapsedTimer t;
  t.start();
  do {
    QThread::msleep(10);
    Pump();
  } while (t.elapsed() <= ms);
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
