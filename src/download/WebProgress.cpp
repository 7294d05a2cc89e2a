#include "download/WebProgress.h"

#include <QCoreApplication>
#include <QThread>
#include <mutex>

namespace {
// Guards Current against a dialog being destroyed while a worker posts to it:
// the dialog's destruction clears Current under the lock, and Qt drops the
// events posted to a destroyed object.
std::mutex Mutex;
TWebProgress* Current = nullptr;
QMetaObject::Connection Watch;
}  // namespace

void SetWebProgress(TWebProgress* Progress) {
  std::lock_guard lock(Mutex);
  QObject::disconnect(Watch);
  Current = Progress;
  if (Progress)
    Watch = QObject::connect(Progress, &QObject::destroyed, [Progress] {
      std::lock_guard inner(Mutex);
      if (Current == Progress) Current = nullptr;
    });
}

bool WebProgressShown() {
  std::lock_guard lock(Mutex);
  return Current && Current->Shown.load();
}

void PostWebStatus(const QString& Text) {
  std::unique_lock lock(Mutex);
  TWebProgress* target = Current;
  if (!target) return;
  if (QThread::currentThread() == target->thread()) {
    lock.unlock();  // the dialog may register or pump events inside
    target->StepText(Text);
    return;
  }
  QMetaObject::invokeMethod(
      target, [target, Text] { target->StepText(Text); }, Qt::QueuedConnection);
}
