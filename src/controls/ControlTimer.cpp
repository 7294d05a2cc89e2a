/*
 * Hands out timers from the installed factory, or QTimer-backed ones when none is set. Changing
 * the factory affects later calls only; timers already handed out keep running.
 */
#include "controls/ControlTimer.h"

#include <QTimer>

namespace {
class TQtControlTimer : public TControlTimer {
 public:
  TQtControlTimer() {
    Timer_.setSingleShot(true);
    // OnTimeout is read when the timer fires, so it may be set or replaced after construction; an
    // empty one is skipped.
    QObject::connect(&Timer_, &QTimer::timeout, [this] {
      if (OnTimeout) OnTimeout();
    });
  }
  void Start(int ms) override { Timer_.start(ms); }
  void Stop() override { Timer_.stop(); }
  bool IsActive() const override { return Timer_.isActive(); }

 private:
  QTimer Timer_;
};

TControlTimerFactory& Factory() {
  static TControlTimerFactory factory;
  return factory;
}
}  // namespace

std::unique_ptr<TControlTimer> MakeControlTimer() {
  if (Factory()) return Factory()();
  return std::make_unique<TQtControlTimer>();
}

void SetControlTimerFactory(TControlTimerFactory factory) { Factory() = std::move(factory); }
