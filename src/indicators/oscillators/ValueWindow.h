#pragma once
// The extremes of a window of one value a bar, or of one high-low pair a
// bar, kept as the pass moves on.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "platform/Currency.h"

// A window of one value a bar (Pair false: the trend cycle's two windows a
// line, the stochastic RSI lines', the double stochastic's smoothed line) or
// of a bar's high and low (Pair true: the stochastics' and %R's windows of
// the bars). It answers what TIndicatorRingHL::HL(N, H, L, ...) and
// WindowHigh answer, but hands the window's extremes back as it finds them,
// rather than as the ring's floored highest and a second look-up of the
// highest: High is the window's highest and Low its lowest, without the
// ring's floor at 0 and cap at NoLevelValue (the caller takes those where it
// reads them).
//
// The extremes are kept as TWindowExtremes keeps them (blocks of N from the
// run's start; the previous block's suffix extremes against the current
// block's running ones), but with each slot's value (or pair) and the
// suffix extremes side by side: a push then touches one line of slots and
// one of words instead of a line each in the ring's columns and two suffix
// columns and the words of both. The extremes hold while the window keeps
// the N of its first push (1..MaxRingLen); any other N (out of range, or
// changed within the run) stops them for good, and the ring's walk over the
// same slots answers.
template <bool Pair>
class TExtremesWindow {
 public:
  TExtremesWindow() = default;
  TExtremesWindow(const TExtremesWindow& O) { *this = O; }
  // A copy takes the slots either window wrote (a state put back to a blank
  // one moves a few words, not the whole ring): the values the source wrote
  // and its suffix extremes with the sentinel; values this one wrote beyond
  // those go back to 0, as a walk may read them.
  TExtremesWindow& operator=(const TExtremesWindow& O) {
    if (this == &O) return *this;
    const size_t suffixes = O.Key_ > 0 && O.Key_ <= MaxRingLen ? size_t(O.Key_) + 1 : 0;
    const size_t taken = std::max(O.Used_, suffixes);
    std::copy_n(O.S_.begin(), taken, S_.begin());
    for (size_t k = taken; k < Used_; ++k) S_[k].Clear();
    Key_ = O.Key_;
    Pos_ = O.Pos_;
    Full_ = O.Full_;
    Used_ = O.Used_;
    RunHigh_ = O.RunHigh_;
    RunLow_ = O.RunLow_;
    return *this;
  }
  ~TExtremesWindow() = default;

  // Back to a blank window: the words and the values written (what a copy
  // of a blank one does, without making one).
  void Reset() {
    for (size_t k = 0; k < Used_; ++k) S_[k].Clear();
    Key_ = Fresh;
    Pos_ = 0;
    Full_ = false;
    Used_ = 0;
    RunHigh_ = RunLow_ = Currency();
  }
  // Whether the extremes follow a window of N (a push of N was taken by them
  // since the window was blank, and no other N came).
  bool Follows(int N) const { return int64_t{N} == Key_; }

  // The pair H, L enters the window of N; false until N pairs entered (and
  // for an N outside the ring lengths).
  [[gnu::always_inline]] bool Push(int N, Currency H, Currency L, Currency& High, Currency& Low) requires Pair {
    return Step(N, H, L, High, Low);
  }
  // Push's answer as the ring's HL gives it: the highest floored at 0 and
  // the lowest capped at NoLevelValue.
  [[gnu::always_inline]] bool RingHL(int N, Currency H, Currency L, Currency& High, Currency& Low) requires Pair {
    Currency high, low;
    if (!Step(N, H, L, high, low)) return false;
    High = high < Currency() ? Currency() : high;
    Low = NoLevelValue < low ? NoLevelValue : low;
    return true;
  }
  // X enters the window of N.
  [[gnu::always_inline]] bool Push(int N, Currency X, Currency& High, Currency& Low) requires(!Pair) {
    return Step(N, X, X, High, Low);
  }

 private:
  // A slot: the ring's value (or pair), and the previous block's suffix
  // extremes from here.
  struct TValueSlot {
    Currency V, High, Low;
    void Set(Currency H, Currency) { V = H; }
    Currency H() const { return V; }
    Currency L() const { return V; }
    void Clear() { V = Currency(); }
  };
  struct TPairSlot {
    Currency Hv, Lv, High, Low;
    void Set(Currency AH, Currency AL) {
      Hv = AH;
      Lv = AL;
    }
    Currency H() const { return Hv; }
    Currency L() const { return Lv; }
    void Clear() { Hv = Lv = Currency(); }
  };
  using TSlot = std::conditional_t<Pair, TPairSlot, TValueSlot>;
  // Key_ while the window's first N was not given yet, and once the
  // extremes stopped (neither is an int).
  static constexpr int64_t Fresh = INT64_MIN, Stopped = INT64_MAX;

  static Currency Higher(Currency A, Currency B) { return A < B ? B : A; }
  static Currency Lower(Currency A, Currency B) { return B < A ? B : A; }

  [[gnu::always_inline]] bool Step(int N, Currency H, Currency L, Currency& High, Currency& Low) {
    if (int64_t{N} != Key_) [[unlikely]]
      return Start(N, H, L, High, Low);
    const auto p = size_t(Pos_);
    S_[p].Set(H, L);
    RunHigh_ = Higher(RunHigh_, H);
    RunLow_ = Lower(RunLow_, L);
    // Slot N holds the sentinel, so the block's last position needs no test.
    High = Higher(S_[p + 1].High, RunHigh_);
    Low = Lower(S_[p + 1].Low, RunLow_);
    if (Pos_ < N - 1) {
      ++Pos_;
      return Full_;
    }
    EndBlock(N);
    return true;
  }
  // A complete block: its values turned into their suffix extremes, walking
  // back from its end, and the next block starts at slot 0 with running
  // extremes that any value beats.
  void EndBlock(int N) {
    const auto last = size_t(N - 1);
    Currency high = S_[last].H(), low = S_[last].L();
    S_[last].High = high;
    S_[last].Low = low;
    for (size_t k = last; k-- > 0;) {
      high = Higher(S_[k].H(), high);
      low = Lower(S_[k].L(), low);
      S_[k].High = high;
      S_[k].Low = low;
    }
    Pos_ = 0;
    Full_ = true;
    RunHigh_ = Currency::Min();
    RunLow_ = Currency::Max();
  }
  // The first push of a run fixes the window (the extremes follow a valid
  // one); any other push whose N is not the window's stops them and walks.
  [[gnu::noinline]] bool Start(int N, Currency H, Currency L, Currency& High, Currency& Low) {
    if (Key_ == Fresh && N >= 1 && N <= MaxRingLen && Pos_ == 0) {
      Key_ = N;
      // The block's slots are counted as written from the start, so that a
      // push need not count them.
      Used_ = std::max(Used_, size_t(N));
      RunHigh_ = Currency::Min();
      RunLow_ = Currency::Max();
      // Before the first block is complete the "previous block" is empty:
      // suffixes that never win, up to and with the sentinel at N.
      for (size_t k = 0; k <= size_t(N); ++k) {
        S_[k].High = Currency::Min();
        S_[k].Low = Currency::Max();
      }
      return Step(N, H, L, High, Low);
    }
    Key_ = Stopped;
    return Walk(N, H, L, High, Low);
  }
  // The ring's own way (CalcRingHL's steps): the value into its slot and,
  // once full, a walk over the window's slots.
  bool Walk(int N, Currency H, Currency L, Currency& High, Currency& Low) {
    if (N < 1 || N > MaxRingLen || Pos_ < 0 || Pos_ >= ChartRingLen) return false;
    const auto p = size_t(Pos_);
    if (p >= Used_) Used_ = p + 1;
    S_[p].Set(H, L);
    AdvanceRing(N, Pos_, Full_);
    if (!Full_) return false;
    Currency hi = S_[0].H(), lo = S_[0].L();
    for (size_t k = 1; k < size_t(N); ++k) {
      hi = std::max(hi, S_[k].H());
      lo = std::min(lo, S_[k].L());
    }
    High = hi;
    Low = lo;
    return true;
  }

  // The words every push reads come first, on one line ahead of the slots.
  int64_t Key_ = Fresh;  // the window the extremes follow
  int Pos_ = 0;          // the ring's write position
  bool Full_ = false;
  size_t Used_ = 0;            // slots whose value may be other than 0
  Currency RunHigh_, RunLow_;  // the current block's extremes so far (Min, Max before any)
  std::array<TSlot, ChartRingLen> S_{};
};

using TValueWindow = TExtremesWindow<false>;
using TPairWindow = TExtremesWindow<true>;
