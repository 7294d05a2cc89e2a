#pragma once
// Stepped time for the controls' timers: while a TSteppedClock lives, every
// control timer is one of its own, and Advance moves time forward, firing the
// timers that fall due in order. Now() tells the test when a click happened.

#include <algorithm>
#include <vector>

#include "controls/ControlTimer.h"

class TSteppedClock {
 public:
  TSteppedClock() {
    SetControlTimerFactory([this] { return std::make_unique<TSteppedTimer>(this); });
  }
  ~TSteppedClock() {
    SetControlTimerFactory({});
    for (TSteppedTimer* t : Timers_) t->Clock_ = nullptr;
  }
  TSteppedClock(const TSteppedClock&) = delete;
  TSteppedClock& operator=(const TSteppedClock&) = delete;

  int Now() const { return Now_; }

  // Moves time forward by Ms, one millisecond at a time.
  void Advance(int ms) {
    const int end = Now_ + ms;
    while (Now_ < end) {
      ++Now_;
      for (size_t i = 0; i < Timers_.size(); ++i) {
        TSteppedTimer* t = Timers_[i];
        if (t->Active_ && t->Due_ <= Now_) {
          t->Active_ = false;
          if (t->OnTimeout) t->OnTimeout();
        }
      }
    }
  }

 private:
  class TSteppedTimer : public TControlTimer {
   public:
    explicit TSteppedTimer(TSteppedClock* clock) : Clock_(clock) { Clock_->Timers_.push_back(this); }
    ~TSteppedTimer() override {
      if (Clock_) std::erase(Clock_->Timers_, this);
    }
    void Start(int ms) override {
      Active_ = true;
      Due_ = (Clock_ ? Clock_->Now_ : 0) + ms;
    }
    void Stop() override { Active_ = false; }
    bool IsActive() const override { return Active_; }

    TSteppedClock* Clock_;
    bool Active_ = false;
    int Due_ = 0;
  };

  std::vector<TSteppedTimer*> Timers_;
  int Now_ = 0;
};
