#pragma once
// The one-shot timer behind the controls' held-button repeats and menu polls.
// Controls take it from MakeControlTimer, so a test can install a factory of
// stepped timers and move time forward instead of sleeping.

#include <functional>
#include <memory>

class TControlTimer {
 public:
  virtual ~TControlTimer() = default;
  // Fires OnTimeout once after Ms milliseconds; a running wait is replaced.
  virtual void Start(int ms) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;

  std::function<void()> OnTimeout;
};

using TControlTimerFactory = std::function<std::unique_ptr<TControlTimer>()>;

// A QTimer-backed timer, or one of the installed factory's.
std::unique_ptr<TControlTimer> MakeControlTimer();
// An empty factory restores the QTimer-backed timers.
void SetControlTimerFactory(TControlTimerFactory factory);
