#pragma once
// The highest and lowest of the last N values of a window ring, kept as the
// window moves instead of found by a walk over the N values at every bar.
//
// The pushes are cut into blocks of N, the block starting at ring position
// 0. Any N consecutive values are the tail of one block and the head of the
// next: the window ending at position P of the current block holds the
// previous block's positions P+1..N-1 and the current block's 0..P. So the
// extreme is the previous block's suffix extreme from P+1 against the
// current block's running extreme. When a block is complete its values are
// turned into their suffix extremes in place, once, walking back from the
// end; the next block then writes its values over the slots it no longer
// needs (position P's suffix is read only up to the push at P - 1); a ring
// that keeps the values in slots of its own lends them instead (PushHeld),
// and the suffixes stay in place until the next walk. Per push that is two
// loads and four comparisons without a branch that depends on the values
// (and two stores without a ring), plus one comparison each for the suffix
// walk.
// Extremes are values, not positions: which of equal values wins cannot
// change the answer.
//
// The extremes equal a walk over the ring's first N slots only while the ring
// was filled with one N from its start, as the window routines require; the
// ring tells with Follows whether that still holds (the N of its first push,
// and the write position its pushes predict). Anything else (another N, a
// position moved by hand) stops the extremes for good, and the ring walks its
// values as before.

#include <algorithm>
#include <array>
#include <cstdint>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "platform/Currency.h"

class TWindowExtremes {
 public:
  TWindowExtremes() = default;
  TWindowExtremes(const TWindowExtremes& O) { *this = O; }
  // A copy takes the slots of the source's window and its sentinel: the
  // others are never read before Follows fills them for a window of its
  // own, so a ring's copy (a run state put back, a state reset to a blank
  // one) moves a few words instead of kilobytes.
  TWindowExtremes& operator=(const TWindowExtremes& O) {
    if (this == &O) return *this;
    RunHigh_ = O.RunHigh_;
    RunLow_ = O.RunLow_;
    High_ = O.High_;
    Low_ = O.Low_;
    N_ = O.N_;
    Pos_ = O.Pos_;
    Stopped_ = O.Stopped_;
    const size_t used = O.N_ > 0 ? size_t(O.N_) + 1 : 0;
    std::copy_n(O.Highs_.begin(), used, Highs_.begin());
    std::copy_n(O.Lows_.begin(), used, Lows_.begin());
    return *this;
  }
  ~TWindowExtremes() = default;

  // Whether the extremes still describe a ring of window N at write position
  // Pos; the first call with a valid N fixes the window.
  bool Follows(int N, int Pos) {
    if (Stopped_) return false;
    if (N_ == 0) {
      if (N < 1 || N > MaxRingLen || Pos != 0) return Stop();
      N_ = N;
      // Before the first block is complete the "previous block" is empty:
      // suffixes that never win, up to and with the sentinel at N.
      std::fill_n(Highs_.begin(), N + 1, Currency::Min());
      std::fill_n(Lows_.begin(), N + 1, Currency::Max());
    }
    if (N != N_ || Pos != Pos_) return Stop();
    return true;
  }
  // Whether the extremes describe a ring of window N at write position Pos,
  // fixing nothing.
  bool Tracks(int N, int Pos) const { return !Stopped_ && N_ != 0 && N == N_ && Pos == Pos_; }
  int Window() const { return N_; }
  // The newest value of the window (its high and its low); call after
  // Follows said yes.
  [[gnu::always_inline]] void Push(Currency Hi, Currency Lo) {
    Highs_[size_t(Pos_)] = Hi;
    Lows_[size_t(Pos_)] = Lo;
    Currency high, low;
    Step(Hi, Lo, Highs_.data(), Lows_.data(), high, low);
  }
  // The same for a ring that keeps the window's values in slots of its own
  // (H and L, the newest already at the write position): the block's values
  // are read from there when it is complete, so they are not stored twice.
  // The slots here then keep the previous block's suffix extremes whole
  // until the block is complete.
  [[gnu::always_inline]] void PushHeld(Currency Hi, Currency Lo, const Currency* H, const Currency* L) {
    Currency high, low;
    Step(Hi, Lo, H, L, high, low);
  }
  // The same, the window's extremes after the push given back in High and
  // Low (what High() and Low() answer then) as they are found, before the
  // walk of a complete block, rather than read back from this queue.
  [[gnu::always_inline]] void PushHeld(Currency Hi, Currency Lo, const Currency* H, const Currency* L, Currency& High,
                                       Currency& Low) {
    Step(Hi, Lo, H, L, High, Low);
  }
  // The extremes of the last N values pushed (of all of them while fewer
  // than N were).
  Currency High() const { return High_; }
  Currency Low() const { return Low_; }

 private:
  bool Stop() {
    Stopped_ = true;
    return false;
  }
  // A push whose values the current block holds in H and L (this queue's
  // own slots, or its ring's); the window's extremes after it into High and
  // Low.
  [[gnu::always_inline]] void Step(Currency Hi, Currency Lo, const Currency* H, const Currency* L, Currency& High,
                                   Currency& Low) {
    const size_t p = size_t(Pos_);
    // Values, not references, so that each pick is a conditional move of a
    // register rather than of an address to load from.
    RunHigh_ = p == 0 ? Hi : Higher(RunHigh_, Hi);
    RunLow_ = p == 0 ? Lo : Lower(RunLow_, Lo);
    // Slot N holds the sentinel, so the block's last position needs no test.
    High = High_ = Higher(Highs_[p + 1], RunHigh_);
    Low = Low_ = Lower(Lows_[p + 1], RunLow_);
    if (Pos_ < N_ - 1) {
      ++Pos_;
      return;
    }
    // The suffix extremes, carried in registers from the block's end.
    const size_t last = size_t(N_ - 1);
    Currency high = H[last], low = L[last];
    Highs_[last] = high;
    Lows_[last] = low;
    for (int k = N_ - 2; k >= 0; --k) {
      high = Higher(H[size_t(k)], high);
      low = Lower(L[size_t(k)], low);
      Highs_[size_t(k)] = high;
      Lows_[size_t(k)] = low;
    }
    Pos_ = 0;
  }
  static Currency Higher(Currency A, Currency B) { return A < B ? B : A; }
  static Currency Lower(Currency A, Currency B) { return B < A ? B : A; }

  // The words every push reads come first, on one line ahead of the slots.
  Currency RunHigh_, RunLow_;  // the current block's extremes so far
  Currency High_, Low_;        // the window's, as of the last push
  int N_ = 0;                  // the window, 0 until the first push
  int Pos_ = 0;                // the ring's write position the pushes predict
  bool Stopped_ = false;
  // Per slot: the current block's value where Push wrote it already, else
  // the previous block's suffix extreme; slot N is the sentinel.
  std::array<Currency, MaxRingLen + 1> Highs_{}, Lows_{};
};
