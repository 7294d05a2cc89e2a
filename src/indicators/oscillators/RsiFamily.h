#pragma once
// The psychological line and the RSI family: two plain RSI lines, the RSI
// band (an RSI with its average and a deviation band), the RSI of a moving
// average of the close, and two stochastic RSI lines.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/IndicatorContext.h"
#include "indicators/WindowSumsState.h"
#include "indicators/oscillators/ValueWindow.h"

// The window of signed close changes of an RSI line in the sum form: the
// last N in a ring filled from slot 0, whose sums the line keeps itself (a
// ring's own running total would repeat them).
class TRsiChanges {
 public:
  TRsiChanges() = default;
  TRsiChanges(const TRsiChanges& O) { *this = O; }
  // A copy takes the slots either ring wrote: a slot is read (the change it
  // drops) before it is written, so the others must hold 0.
  TRsiChanges& operator=(const TRsiChanges& O) {
    if (this == &O) return *this;
    std::copy_n(O.V_.begin(), O.Used_, V_.begin());
    if (Used_ > O.Used_) std::fill_n(V_.begin() + O.Used_, Used_ - O.Used_, int64_t{0});
    Used_ = O.Used_;
    Pos_ = O.Pos_;
    Full_ = O.Full_;
    return *this;
  }
  ~TRsiChanges() = default;

  // X into the window of N (1..MaxRingLen, the same every call of a run);
  // answers the change it replaces (0 while the window fills) and in Full
  // whether N changes entered.
  [[gnu::always_inline]] int64_t Push(int N, int64_t X, bool& Full) {
    const auto p = size_t(Pos_);
    const int64_t old = V_[p];
    V_[p] = X;
    Used_ = std::max(Used_, p + 1);
    AdvanceRing(N, Pos_, Full_);
    Full = Full_;
    return old;
  }

 private:
  size_t Used_ = 0;  // slots written
  int Pos_ = 0;      // the slot of the next change
  bool Full_ = false;
  std::array<int64_t, MaxRingLen> V_{};
};

// One RSI line: in the sum form (mode 0) its window of signed close changes.
struct TRsiLine {
  TRsiChanges Changes;
  // The sums of the rises and of the falls (below 0) of the window's changes.
  __int128 Rises = 0, Falls = 0;
  // The bars the line was stepped on in the run, and of the last one whether
  // the line had a value and whether its window held a change.
  int Steps = 0;
  bool Full = false, Moved = false;
};

// A stochastic RSI line that takes the RSI of a plain RSI line of the same
// window (RsiMaBar): the bars it was asked for in the run, and whether it
// steps its own line instead.
struct TRsiShare {
  int Steps = 0;
  bool Own = false;
};

// The RSI band's window of its line: the last N values of RsiB, one a bar
// as the line gives them (final once given), with their sum moved on from
// bar to bar while every value of it keeps the sum within 64 bits (RsiBand).
// A bar that does not follow the window's newest one takes the window anew
// from the bars' fields.
struct TRsiBandWindow {
  int Last = -1;  // the window's newest bar; -1 while none is held
  int N = 0;
  int Pos = 0;        // the slot of the oldest value, the next to leave
  bool Kept = false;  // every value within Bound: Sum moves on
  int Wide = 0;       // values of the window beyond NarrowBound
  int64_t Sum = 0;
  uint64_t Bound = 0;
  std::array<Currency, MaxRingLen> V;

  TRsiBandWindow() = default;
  TRsiBandWindow(const TRsiBandWindow& O) { *this = O; }
  // A copy takes the window's slots only.
  TRsiBandWindow& operator=(const TRsiBandWindow& O) {
    if (this == &O) return *this;
    Last = O.Last;
    N = O.N;
    Pos = O.Pos;
    Kept = O.Kept;
    Wide = O.Wide;
    Sum = O.Sum;
    Bound = O.Bound;
    if (O.Last >= 0) std::copy_n(O.V.begin(), size_t(O.N), V.begin());
    return *this;
  }
  ~TRsiBandWindow() = default;

  // The magnitude up to which two values' difference and its square stay
  // within 64 bits (|d| < 2^31, d^2 < 2^62).
  static constexpr uint64_t NarrowBound = uint64_t{1} << 30;
  static bool IsWide(Currency V) { return !TWindowSums::Keepable(V, NarrowBound); }
};

// The window of a stochastic RSI line: its RSI values, one a bar as the line
// gives them, with their extremes kept as the pass moves on (the trend
// cycle's window), instead of a column of the field walked or queued by bar
// numbers at every bar. A bar's RSI is final once the line has given it, so
// a bar that follows the window's newest one only joins it; any other (the
// first one, one after bars the line skipped, another window) takes the
// window anew from the bars' fields, which hold their final values.
class TRsiWindow {
 public:
  // Lo and Hi of field F of bars max(0, I - N + 1) .. I, bar I's written;
  // false (nothing set) for a window outside the ring lengths, which the
  // caller walks.
  template <Currency TDataIdx::*F>
  [[gnu::always_inline]] bool Extremes(const TIndicatorContext& C, int I, int N, Currency& Lo, Currency& Hi) {
    if (N < 1 || N > MaxRingLen) return false;
    if (Last_ != I - 1 || !W_.Follows(N)) [[unlikely]]
      Restart<F>(C, I, N, Lo, Hi);
    else
      W_.Push(N, C.Bar(I).X().*F, Hi, Lo);
    Last_ = I;
    return true;
  }

 private:
  // The window of the N bars ending at I (those in the data) from the bars.
  template <Currency TDataIdx::*F>
  [[gnu::noinline]] void Restart(const TIndicatorContext& C, int I, int N, Currency& Lo, Currency& Hi) {
    W_.Reset();
    for (int j = std::max(0, I - N + 1); j <= I; ++j) W_.Push(N, C.Bar(j).X().*F, Hi, Lo);
  }

  int Last_ = -1;  // the window's newest bar, -1 before the first
  TValueWindow W_;
};

struct TRsiState {
  TIndicatorRing Psy;  // the up scores of the psychological line
  TRsiLine Rsi1, Rsi2, RsiB, SRsi1, SRsi2;
  TIndicatorRing MaUp, MaDn;           // the RSI of the average, simple mode
  TRsiWindow SRsi1Window, SRsi2Window;  // the stochastic RSI lines' windows
  TRsiShare SRsi1Share, SRsi2Share;    // the stochastic lines' use of Rsi1 and Rsi2
  TRsiBandWindow Band;
};

// The psychological line of bar I.
void PsycBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The RSI lines and the RSI band of bar I; the RSI of the average and the
// stochastic RSI lines of bar I (both when the bar before has a close).
void RsiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void RsiMaBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
