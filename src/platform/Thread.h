#pragma once
// A worker thread with synchronised calls into the main thread.
//
// A derived class puts its work into Execute, which runs on its own thread
// once Start is called. Terminate only asks: Execute reads Terminated and
// stops at its next check. Synchronize runs a function on the main thread
// and blocks the worker until it has run; called on the main thread it runs
// at once. When Execute has returned (or thrown: the message is kept in
// FatalMessage), OnTerminate runs on the main thread; with FreeOnTerminate
// the thread object then deletes itself.
//
// Nothing here deadlocks: WaitFor on the main thread keeps the event loop
// turning (so the worker's pending synchronised calls run), and once the
// program's stop flag (SetSyncStopFlag) is set, a pending call returns
// without running and Synchronize answers false.
//
// A thread object is created, started, waited for and deleted on the main
// thread. It is deleted only when it was never started or has finished (a
// started one is waited for by the destructor as a last resort, but a
// derived class is gone by then: wait before deleting).

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

// The flag that, once set, makes pending synchronised calls return unrun
// (the program is stopping). Null: none. Answers the flag it replaces.
const std::atomic<bool>* SetSyncStopFlag(const std::atomic<bool>* flag);

// True on the thread of the application object (or when there is none).
bool IsMainThread();

// True on the thread of an existing application object (false without one):
// where a dialog may be shown or a widget touched.
bool OnMainThread();

// Runs Fn later on the main thread, in the order of the calls (any thread;
// nothing without an application object).
void PostToMainThread(std::function<void()> fn);

class TThread {
 public:
  TThread();
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Starts Execute on the thread (once; a second call does nothing).
  void Start();
  // Asks Execute to stop at its next check.
  void Terminate() { Terminated_ = true; }
  bool Terminated() const { return Terminated_; }
  bool Started() const { return Started_; }
  // Execute has returned (or thrown).
  bool Finished() const { return Finished_; }
  // Waits until Execute has returned; on the main thread the event loop keeps
  // turning meanwhile. At once when the thread was never started.
  void WaitFor();

  // Runs on the main thread after Execute ended; then, with FreeOnTerminate,
  // the object deletes itself (so nobody may WaitFor such a thread: the
  // events WaitFor runs may delete it).
  std::function<void(TThread& sender)> OnTerminate;
  bool FreeOnTerminate = false;
  // The message of an exception that left Execute (empty otherwise).
  QString FatalMessage() const;

  // Runs Fn on the main thread and waits for it; an exception of Fn is
  // raised again here. False when the program stopped before Fn ran.
  static bool Synchronize(const std::function<void()>& fn);

 protected:
  virtual void Execute() = 0;

 private:
  void Run();

  std::atomic<bool> Terminated_{false};
  std::atomic<bool> Finished_{false};
  bool Started_ = false;
  QString FatalMessage_;  // written by the thread before Finished_
  QThread* Thread_ = nullptr;
  // Cleared when the object is deleted (main thread), so an end notice still
  // queued for it is dropped.
  std::shared_ptr<bool> Alive_;
};
