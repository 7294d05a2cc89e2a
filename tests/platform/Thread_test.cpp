// The worker thread: synchronised calls that run on the main thread while it
// waits, the end notice, and a stopping program that never leaves a worker
// hanging in a synchronised call. Real threads (QThread), no sleeps.

#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "platform/Exception.h"

namespace {

class TFnThread : public TThread {
 public:
  explicit TFnThread(std::function<void(TFnThread&)> fn, bool* deleted = nullptr)
      : Fn(std::move(fn)), Deleted(deleted) {}
  ~TFnThread() override {
    WaitFor();
    if (Deleted) *Deleted = true;
  }

 protected:
  void Execute() override { Fn(*this); }

 private:
  std::function<void(TFnThread&)> Fn;
  bool* Deleted;
};

// Puts a stop flag in place for one test and the previous one back after it.
class TScopedStopFlag {
 public:
  TScopedStopFlag() : Old(SetSyncStopFlag(&Flag)) {}
  ~TScopedStopFlag() { SetSyncStopFlag(Old); }
  std::atomic<bool> Flag{false};

 private:
  const std::atomic<bool>* Old;
};

}  // namespace

TEST(Thread, SynchronizedCallsRunOnTheMainThreadWhileItWaits) {
  QThread* const main = QThread::currentThread();
  QThread* ranOn = nullptr;
  QThread* noticeOn = nullptr;
  int afterCall = 0;
  QString thrown;
  TFnThread t([&](TFnThread&) {
    int value = 0;
    EXPECT_TRUE(TThread::Synchronize([&] {
      ranOn = QThread::currentThread();
      value = 7;
    }));
    afterCall = value;  // the call has run completely before Synchronize returns
    try {
      TThread::Synchronize([] { throw Exception(QStringLiteral("主スレッドの失敗")); });
    } catch (const Exception& e) {
      thrown = e.Message();
    }
    throw Exception(QStringLiteral("作業の失敗"));
  });
  t.OnTerminate = [&](TThread& sender) {
    noticeOn = QThread::currentThread();
    EXPECT_EQ(sender.FatalMessage(), "作業の失敗");
  };
  EXPECT_FALSE(t.Started());
  t.Start();
  t.WaitFor();
  EXPECT_TRUE(t.Finished());
  EXPECT_EQ(ranOn, main);
  EXPECT_EQ(afterCall, 7);
  EXPECT_EQ(thrown, "主スレッドの失敗");
  EXPECT_EQ(t.FatalMessage(), "作業の失敗");
  QCoreApplication::processEvents();
  EXPECT_EQ(noticeOn, main);
}

TEST(Thread, OnTheMainThreadSynchronizeRunsAtOnce) {
  bool ran = false;
  EXPECT_TRUE(TThread::Synchronize([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

TEST(Thread, TerminateStopsTheWorkAtItsNextCheckAndFreeOnTerminateDeletes) {
  bool deleted = false;
  std::atomic<int> rounds{0};
  auto* t = new TFnThread(
      [&](TFnThread& self) {
        while (!self.Terminated()) ++rounds;
      },
      &deleted);
  t->FreeOnTerminate = true;
  t->Start();
  while (rounds == 0) QThread::yieldCurrentThread();
  t->Terminate();
  while (!deleted) QCoreApplication::processEvents();
  EXPECT_TRUE(deleted);
}

TEST(Thread, APendingCallReturnsUnrunOnceTheProgramStops) {
  TScopedStopFlag stop;
  std::atomic<bool> calling{false};
  std::atomic<bool> answered{true};
  bool ran = false;
  TFnThread t([&](TFnThread&) {
    calling = true;
    answered = TThread::Synchronize([&] { ran = true; });
  });
  t.Start();
  // The main thread turns no events while the worker waits in its call.
  while (!calling) QThread::yieldCurrentThread();
  stop.Flag = true;
  t.WaitFor();
  QCoreApplication::processEvents();  // the queued call, if still there, finds itself dropped
  EXPECT_FALSE(answered);
  EXPECT_FALSE(ran);
  // Once stopping, a new call is not even queued.
  TFnThread late([&](TFnThread&) { answered = TThread::Synchronize([&] { ran = true; }); });
  answered = true;
  late.Start();
  late.WaitFor();
  EXPECT_FALSE(answered);
  EXPECT_FALSE(ran);
}

TEST(Thread, ANeverStartedThreadNeedsNoWait) {
  bool deleted = false;
  {
    TFnThread t([](TFnThread&) { FAIL() << "never started"; }, &deleted);
    t.WaitFor();
    EXPECT_FALSE(t.Finished());
  }
  EXPECT_TRUE(deleted);
}
