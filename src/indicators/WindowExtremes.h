#pragma once
// The highest and lowest of the last N values of a window ring, kept as the
// window moves instead of found by a walk over the N values at every bar.
//
// Two monotonic queues of the values still in the window: from front to back
// the highs fall and the lows rise, so the front of each is the window's
// extreme. A new value first drops the values it outranks at the back (they
// can never be an extreme again while it stays), then the front drops what
// left the window. Each value enters and leaves once: constant time per bar
// on average, for any N.
//
// The extremes equal a walk over the ring's first N slots only while the ring
// was filled with one N from its start, as the window routines require; the
// ring tells with Follows whether that still holds (the N of its first push,
// and the write position its pushes predict). Anything else (another N, a
// position moved by hand) stops the queues for good, and the ring walks its
// values as before.

#include <array>
#include <cstdint>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "platform/Currency.h"

class TWindowExtremes {
 public:
  // Whether the queues still describe a ring of window N at write position
  // Pos; the first call with a valid N fixes the window.
  bool Follows(int N, int Pos) {
    if (Stopped_) return false;
    if (N_ == 0) {
      if (N < 1 || N > MaxRingLen || Pos != 0) return Stop();
      N_ = N;
    }
    if (N != N_ || Pos != Pos_) return Stop();
    return true;
  }
  // Whether the queues describe a ring of window N at write position Pos,
  // fixing nothing.
  bool Tracks(int N, int Pos) const { return !Stopped_ && N_ != 0 && N == N_ && Pos == Pos_; }
  int Window() const { return N_; }
  // The newest value of the window (its high and its low); call after
  // Follows said yes.
  void Push(Currency Hi, Currency Lo) {
    const int64_t gone = Seq_ - N_;  // the value that leaves the window now
    Highs_.DropFront(gone);
    Lows_.DropFront(gone);
    Highs_.PushBack(Seq_, Hi, [](Currency Back, Currency New) { return Back <= New; });
    Lows_.PushBack(Seq_, Lo, [](Currency Back, Currency New) { return Back >= New; });
    ++Seq_;
    Pos_ = Pos_ >= N_ - 1 ? 0 : Pos_ + 1;
  }
  // The extremes of the last N values pushed (of all of them while fewer
  // than N were).
  Currency High() const { return Highs_.Front(); }
  Currency Low() const { return Lows_.Front(); }

 private:
  bool Stop() {
    Stopped_ = true;
    return false;
  }

  struct TEntry {
    int64_t Seq;
    Currency Value;
  };
  // A double-ended queue on a fixed ring: a window of N holds at most N
  // values, and N is at most MaxRingLen.
  struct TQueue {
    static constexpr int Cap = MaxRingLen + 1;
    std::array<TEntry, Cap> E;
    int Head = 0, Count = 0;

    int At(int K) const { return Head + K < Cap ? Head + K : Head + K - Cap; }
    void DropFront(int64_t Gone) {
      if (Count > 0 && E[size_t(Head)].Seq <= Gone) {
        Head = Head + 1 < Cap ? Head + 1 : 0;
        --Count;
      }
    }
    template <class F>
    void PushBack(int64_t Seq, Currency V, F Outranked) {
      while (Count > 0 && Outranked(E[size_t(At(Count - 1))].Value, V)) --Count;
      E[size_t(At(Count))] = TEntry{Seq, V};
      ++Count;
    }
    Currency Front() const { return E[size_t(Head)].Value; }
  };

  TQueue Highs_{}, Lows_{};
  int64_t Seq_ = 0;  // pushes so far
  int N_ = 0;        // the window, 0 until the first push
  int Pos_ = 0;      // the ring's write position the pushes predict
  bool Stopped_ = false;
};
