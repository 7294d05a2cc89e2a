#include "platform/Thread.h"
#include "platform/ThreadCount.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/Exception.h"

namespace {

std::atomic<const std::atomic<bool>*> StopFlag{nullptr};

bool Stopping() {
  const std::atomic<bool>* flag = StopFlag.load();
  return flag && flag->load();
}

// One synchronised call: the worker waits on it until the main thread has
// run it, or until the program stops while it is still pending.
struct TSyncCall {
  enum TState { Pending, Running, Done, Dropped };
  std::mutex M;
  std::condition_variable Cv;
  TState State = Pending;
  std::function<void()> Fn;
  std::exception_ptr Error;
};

// Calls handed to the main thread. They wait in our own queue and the event
// posted for each carries nothing: the hand-over is under our mutex, which
// the thread checker sees, not under the event queue's lock inside Qt.
std::mutex QueueMutex;
std::deque<std::function<void()>> Queue;

void RunQueued() {
  std::function<void()> fn;
  {
    std::lock_guard lock(QueueMutex);
    if (Queue.empty()) return;
    fn = std::move(Queue.front());
    Queue.pop_front();
  }
  fn();
}

void RunOnMain(const std::shared_ptr<TSyncCall>& call) {
  {
    std::lock_guard lock(call->M);
    if (call->State != TSyncCall::Pending) return;  // the worker gave up on it
    if (Stopping()) {
      call->State = TSyncCall::Dropped;
      call->Cv.notify_all();
      return;
    }
    call->State = TSyncCall::Running;
  }
  std::exception_ptr error;
  try {
    call->Fn();
  } catch (...) {
    error = std::current_exception();
  }
  std::lock_guard lock(call->M);
  call->Error = error;
  call->State = TSyncCall::Done;
  call->Cv.notify_all();
}

}  // namespace

namespace {

// The main thread's receiver of the wake-up events. The event carries
// nothing and Qt deletes it, so no memory of ours passes between threads
// outside our own queue.
class TMainCallReceiver : public QObject {
 protected:
  void customEvent(QEvent*) override { RunQueued(); }
};

QObject* MainCallReceiver(QCoreApplication* app) {
  static QObject* const receiver = [app] {
    auto* r = new TMainCallReceiver;
    r->moveToThread(app->thread());
    return r;
  }();
  return receiver;
}

}  // namespace

void PostToMainThread(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  {
    std::lock_guard lock(QueueMutex);
    Queue.push_back(std::move(fn));
  }
  QCoreApplication::postEvent(MainCallReceiver(app), new QEvent(QEvent::User));
}

const std::atomic<bool>* SetSyncStopFlag(const std::atomic<bool>* flag) { return StopFlag.exchange(flag); }

bool IsMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

bool OnMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

namespace {
std::atomic<int> LiveThreads{0};
}  // namespace

int LiveThreadObjects() { return LiveThreads.load(); }

TThread::TThread() : Alive_(std::make_shared<bool>(true)) {
  // The receiver of the calls to the main thread is made there.
  if (QCoreApplication* app = QCoreApplication::instance(); app && IsMainThread()) MainCallReceiver(app);
}

TThread::~TThread() {
  *Alive_ = false;
  if (Started_) --LiveThreads;
  if (Thread_) {
    if (!Finished_) {
      Terminate();
      WaitFor();
    }
    Thread_->wait();
    delete Thread_;
  }
}

void TThread::Start() {
  if (Started_) return;
  Started_ = true;
  ++LiveThreads;
  Thread_ = QThread::create([this] { Run(); });
  Thread_->start();
}

void TThread::WaitFor() {
  if (!Thread_) return;
  const bool main = IsMainThread();
  while (!Finished_) {
    if (main) QCoreApplication::processEvents(QEventLoop::AllEvents);
    Thread_->wait(QDeadlineTimer(main ? 5 : 50));
  }
  Thread_->wait();
}

QString TThread::FatalMessage() const { return Finished_ ? FatalMessage_ : QString(); }

void TThread::Run() {
  try {
    Execute();
  } catch (const std::exception& e) {
    FatalMessage_ = ExceptionMessage(e);
  } catch (...) {
    FatalMessage_ = QStringLiteral("unknown exception");
  }
  // Posted before Finished_ is set: until then the object cannot be deleted,
  // and the notice of an object deleted meanwhile finds it gone.
  PostToMainThread([this, alive = Alive_] {
    if (!*alive) return;
    Thread_->wait();
    if (OnTerminate) OnTerminate(*this);
    if (FreeOnTerminate) delete this;
  });
  Finished_ = true;
}

bool TThread::Synchronize(const std::function<void()>& fn) {
  if (IsMainThread()) {
    fn();
    return true;
  }
  if (Stopping()) return false;
  auto call = std::make_shared<TSyncCall>();
  call->Fn = fn;
  PostToMainThread([call] { RunOnMain(call); });
  std::unique_lock lock(call->M);
  while (call->State == TSyncCall::Pending || call->State == TSyncCall::Running) {
    if (call->State == TSyncCall::Pending && Stopping()) {
      call->State = TSyncCall::Dropped;
      break;
    }
    call->Cv.wait_for(lock, std::chrono::milliseconds(20));
  }
  if (call->State == TSyncCall::Dropped) return false;
  if (call->Error) std::rethrow_exception(call->Error);
  return true;
}
