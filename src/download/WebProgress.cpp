#include "download/WebProgress.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/Thread.h"

namespace {
// Guards Current against a dialog being destroyed while a worker posts to it:
// the dialog's destruction clears Current under the lock. Generation counts
// the registrations, so a call posted for one dialog never reaches the next.
std::mutex Mutex;
TWebProgress* Current = nullptr;
uint64_t Generation = 0;
QMetaObject::Connection Watch;
}  // namespace

void SetWebProgress(TWebProgress* Progress) {
  std::lock_guard lock(Mutex);
  QObject::disconnect(Watch);
  Current = Progress;
  ++Generation;
  if (Progress)
    Watch = QObject::connect(Progress, &QObject::destroyed, [Progress] {
      std::lock_guard inner(Mutex);
      if (Current == Progress) {
        Current = nullptr;
        ++Generation;
      }
    });
}

bool WebProgressShown() {
  std::lock_guard lock(Mutex);
  return Current && Current->Shown.load();
}

namespace {

// Runs Fn with the registered dialog: at once on the main thread, else
// through the main thread's call queue (the same queue as the workers'
// blocking calls, so a worker's lines arrive before its row step), provided
// the dialog is still the registered one then.
void Deliver(std::function<void(TWebProgress&)> Fn) {
  std::unique_lock lock(Mutex);
  TWebProgress* target = Current;
  if (!target) return;
  if (IsMainThread()) {
    lock.unlock();  // the dialog may register or pump events inside
    Fn(*target);
    return;
  }
  const uint64_t generation = Generation;
  lock.unlock();
  PostToMainThread([generation, Fn = std::move(Fn)] {
    TWebProgress* now = nullptr;
    {
      std::lock_guard inner(Mutex);
      if (Generation == generation) now = Current;
    }
    if (now) Fn(*now);
  });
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

void WebProgressStepItGrp(const TGetKB& Summary) {
  TWebProgress* target = nullptr;
  {
    std::lock_guard lock(Mutex);
    target = Current;
  }
  if (target) target->StepItGrp(Summary);
}
