#include "download/WebProgress.h"

#include <QCoreApplication>
#include <QThread>
#include <functional>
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

namespace {

// Runs Fn with the registered dialog: at once on its thread, else queued to
// it (Qt drops the call when the dialog is destroyed first).
void Deliver(const std::function<void(TWebProgress&)>& Fn) {
  std::unique_lock lock(Mutex);
  TWebProgress* target = Current;
  if (!target) return;
  if (QThread::currentThread() == target->thread()) {
    lock.unlock();  // the dialog may register or pump events inside
    Fn(*target);
    return;
  }
  QMetaObject::invokeMethod(
      target, [target, Fn] { Fn(*target); }, Qt::QueuedConnection);
}

}  // namespace

void PostWebStatus(const QString& Text) {
  Deliver([Text](TWebProgress& p) { p.StepText(Text); });
}

void PostWebProgressSetup(int Max) {
  Deliver([Max](TWebProgress& p) { p.ProgressSetup(Max); });
}

void WebProgressStepIt(const TGetKB& Summary) {
  TWebProgress* target = nullptr;
  {
    std::lock_guard lock(Mutex);
    target = Current;
  }
  if (target) target->StepIt(Summary);
}
