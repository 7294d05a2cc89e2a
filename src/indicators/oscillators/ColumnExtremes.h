#pragma once
// The lowest and highest value of a window of a pass column (TPassColumn)
// ending at the bar the pass is at, kept as the pass moves on instead of
// found by a walk over the window at every bar.
//
// Two monotonic queues of the bars already taken for good (their values can
// no longer change): from front to back the highs fall and the lows rise, so
// the front of each is the extreme of those bars. The bar the pass is at may
// still be rewritten, so it joins only the answer, read afresh at each call.
// Each bar enters and leaves a queue once: constant time per bar on average.
//
// The queues hold for one window and bars that only move forward; anything
// else (another window, a bar before the last one asked, a window beyond the
// queues' room) answers false, and the caller walks the window as before.

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/Currency.h"

class TColumnExtremes {
 public:
  static constexpr int MaxWindow = 512;

  // Lo and Hi of Col[max(0, I - Window + 1) .. I]; Col holds the final
  // values of every bar before I and the current value of bar I. False
  // (nothing set) when the queues cannot answer.
  bool Extremes(const Currency* Col, int I, int Window, Currency& Lo, Currency& Hi) {
    if (Window < 1 || Window > MaxWindow || I < Next_ || (Window_ != 0 && Window != Window_)) return false;
    Window_ = Window;
    const int first = I - Window + 1;
    while (Highs_.Count > 0 && Highs_.Front() < first) Highs_.PopFront();
    while (Lows_.Count > 0 && Lows_.Front() < first) Lows_.PopFront();
    // The bars before I are final: they join the queues (those before the
    // window would leave again at once).
    for (int k = std::max(Next_, first); k < I; ++k) {
      const int64_t v = Col[k].Raw();
      while (Highs_.Count > 0 && Col[Highs_.Back()].Raw() <= v) Highs_.PopBack();
      Highs_.PushBack(k);
      while (Lows_.Count > 0 && Col[Lows_.Back()].Raw() >= v) Lows_.PopBack();
      Lows_.PushBack(k);
    }
    Next_ = std::max(Next_, I);
    int64_t hi = Col[I].Raw(), lo = hi;
    if (Highs_.Count > 0) hi = std::max(hi, Col[Highs_.Front()].Raw());
    if (Lows_.Count > 0) lo = std::min(lo, Col[Lows_.Front()].Raw());
    Lo = Currency::FromRaw(lo);
    Hi = Currency::FromRaw(hi);
    return true;
  }

 private:
  // A double-ended queue of bar numbers on a fixed ring: a window of at
  // most MaxWindow bars holds at most MaxWindow - 1 final bars.
  struct TQueue {
    std::array<int, MaxWindow> E{};
    int Head = 0, Count = 0;

    static int Wrap(int K) { return K & (MaxWindow - 1); }
    int Front() const { return E[size_t(Head)]; }
    int Back() const { return E[size_t(Wrap(Head + Count - 1))]; }
    void PopFront() {
      Head = Wrap(Head + 1);
      --Count;
    }
    void PopBack() { --Count; }
    void PushBack(int K) {
      E[size_t(Wrap(Head + Count))] = K;
      ++Count;
    }
  };
  static_assert((MaxWindow & (MaxWindow - 1)) == 0, "the ring wraps by a mask");

  TQueue Highs_, Lows_;
  int Next_ = 0;    // the first bar not yet in the queues
  int Window_ = 0;  // the window, 0 until the first answer
};
