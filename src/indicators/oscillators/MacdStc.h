#pragma once
// MACD (two lines, MACD and MACB, with their signals) and the Schaff trend
// cycle (two lines).
//
// The MACD lines are made by a pre-pass over the whole bar array before the
// per-bar pass (MacdPhase); the per-bar pass then adds the signals and the
// histogram (MacdBar) and the trend cycle (StcBar) for every priced bar.

#include <algorithm>
#include <array>
#include <cstddef>

#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/KeptWindowSum.h"
#include "indicators/WholeDivision.h"
#include "indicators/WindowExtremes.h"

// Per-run state of the MACD family.
struct TMacdState {
  // The periods of the MACD line as the pre-pass took them: the shorter one
  // is the fast average. Only these locals are exchanged; the parameter set,
  // which other charts and threads read, is never written.
  int Fast = 0;
  int Slow = 0;
  int Count = 0;   // priced bars of the MACD pre-pass
  int CountB = 0;  // priced bars of the MACB pre-pass
  // Largest |line| and |signal| over the displayed bars (the scale of the
  // normalisation); still at the start value when no bar was displayed.
  Currency LineMax = Currency(TrackHighStart);
  Currency LineMaxB = Currency(TrackHighStart);
  // The signals' windows of the lines in the simple mode.
  TKeptWindowSum Signal, SignalB;
};

// A window of one value a bar (a high-low ring whose high and low are the
// same value), for the trend cycle's two windows a line: it answers what
// TIndicatorRingHL::HL(N, X, X, ...) and WindowHigh answer, but keeps each
// value once and hands the window's extremes back as the queues find them,
// rather than as the ring's floored highest and a second look-up of the
// highest. High is the window's highest and Low its lowest, without the
// ring's floor at 0 and cap at NoLevelValue (the caller takes those where
// it reads them). The queues follow the window while it is one N from the
// start of the run, as the ring's do; else the ring's walk over the same
// slots answers.
class TStcWindow {
 public:
  TStcWindow() = default;
  TStcWindow(const TStcWindow& O) { *this = O; }
  // A copy takes the slots either window wrote (a state put back to a blank
  // one moves a few words, not the whole ring).
  TStcWindow& operator=(const TStcWindow& O) {
    if (this == &O) return *this;
    std::copy_n(O.V_.begin(), O.Used_, V_.begin());
    if (Used_ > O.Used_) std::fill_n(V_.begin() + O.Used_, Used_ - O.Used_, Currency());
    Used_ = O.Used_;
    Pos_ = O.Pos_;
    Full_ = O.Full_;
    Ext_ = O.Ext_;
    return *this;
  }
  ~TStcWindow() = default;

  // X enters the window of N; false until N values entered (and for an N
  // outside the ring lengths).
  [[gnu::always_inline]] bool Push(int N, Currency X, Currency& High, Currency& Low) {
    if (size_t(Pos_) >= Used_) Used_ = size_t(Pos_) + 1;
    if (!Ext_.Follows(N, Pos_)) [[unlikely]]
      return Walk(N, X, High, Low);
    V_[size_t(Pos_)] = X;
    Ext_.PushHeld(X, X, V_.data(), V_.data(), High, Low);
    if (Pos_ >= N - 1) {
      Pos_ = 0;
      Full_ = true;
    } else {
      ++Pos_;
    }
    return Full_;
  }

 private:
  // The ring's own way: the value into its slot and, once full, a walk over
  // the window's slots.
  [[gnu::noinline]] bool Walk(int N, Currency X, Currency& High, Currency& Low) {
    Currency hi, lo;
    if (!CalcRingHL(V_, V_, N, X, X, Pos_, Full_, hi, lo)) return false;
    hi = V_[0];
    lo = V_[0];
    for (size_t k = 1; k < size_t(N); ++k) {
      hi = std::max(hi, V_[k]);
      lo = std::min(lo, V_[k]);
    }
    High = hi;
    Low = lo;
    return true;
  }

  size_t Used_ = 0;  // slots that may hold a value other than 0
  int Pos_ = 0;
  bool Full_ = false;
  TWindowExtremes Ext_;
  std::array<Currency, ChartRingLen> V_{};
};

// One line of the trend cycle: the window of the MACD of the price, the
// window of its first smoothing and the last values that a flat window keeps.
struct TStcLine {
  TStcWindow M;
  TStcWindow D;
  Currency LastK1, LastD1, LastK2;
};

struct TStcState {
  TStcLine Line1, Line2;
};

// The pre-pass: MacdLine/MacdMid and MacBLine/MacBMid of every priced bar.
void MacdPhase(TIndicatorContext& C);
// Signals and histograms of bar I (or all MACD fields 0 while the stock has
// fewer priced bars than the slow period).
void MacdBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// Both trend-cycle lines of bar I (from bar 1 on).
void StcBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

// The price the trend cycle (and the Bollinger bands) take of bar Index: 0
// outside the bar array; Kind 1 the typical price (H + L + C) / 3, else the
// close. Always inlined: the Bollinger bands and the trend cycle ask for it
// on every bar, and the call cost as much as the price.
[[gnu::always_inline]] inline Currency StcPrice(const TIndicatorContext& C, int Index, int Kind) {
  if (!C.InData(Index)) return Currency();
  const TData& b = C.Bar(Index);
  if (Kind == 1) return DivWhole(b.Hi + b.Lo + b.Ed, 3);
  return b.Ed;
}
// The same from the run's bars read once.
[[gnu::always_inline]] inline Currency StcPrice(const TRunBars& Bars, int Index, int Kind) {
  if (!Bars.In(Index)) return Currency();
  const TData& b = Bars[Index];
  if (Kind == 1) return DivWhole(b.Hi + b.Lo + b.Ed, 3);
  return b.Ed;
}
