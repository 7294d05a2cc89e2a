#pragma once
// Window sums a family keeps for itself where the shared ways cost more than
// the window: TKeptWindowSum for one average of a bar value, TLockstepWindows
// for rings that are always written together.
//
// The simple average of one bar value over the N bars ending at the pass's
// bar, for a family that asks for the same window once a bar: the family
// keeps the window's values and sum and moves them on by one bar (the newest
// value joins, the one N bars back leaves), where the shared window look-up
// of AveSimple costs a search of the pass's windows and a column kept in step
// at every call. The average is AveSimple's: a window that does not start in
// the data gives 0, and the sum is divided by N and rounded as money divides.
// A window longer than the rings goes to AveSimple.
//
// A kept sum holds only values of magnitude KeepBound(N) or less: then no
// partial sum of the window leaves 64 bits in any order, so the kept sum is
// the walk's sum and the walk would not have thrown either. A window with a
// larger value goes to AveSimple, which adds it up as money does.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/WholeDivision.h"
#include "indicators/WindowSumsState.h"
#include "platform/Currency.h"

struct TKeptWindowSum {
  int N = 0;
  int Last = -1;  // the window's newest bar, -1 when nothing is held
  int Pos = 0;    // the slot of the window's oldest value, the next to leave
  int64_t Sum = 0;
  uint64_t Bound = 0;
  TWholeDivisor Div;
  // The window's values as they joined: the one leaving is read here, not
  // from its bar's record N bars back (out of the cache by then).
  std::array<int64_t, MaxRingLen> V;

  TKeptWindowSum() = default;
  TKeptWindowSum(const TKeptWindowSum& O) { *this = O; }
  TKeptWindowSum& operator=(const TKeptWindowSum& O) {
    if (this == &O) return *this;
    N = O.N;
    Last = O.Last;
    Pos = O.Pos;
    Sum = O.Sum;
    Bound = O.Bound;
    Div = O.Div;
    if (O.Last >= 0) std::copy_n(O.V.begin(), size_t(O.N), V.begin());
    return *this;
  }
  ~TKeptWindowSum() = default;

  // AveSimple(C, AN, I, Code, 0), Value(j) being AveValue's value of code
  // Code for bar j (read from the bars; a bar behind the pass's bar holds
  // its final value). Call once a bar, after bar I's value is written.
  template <class TValue>
  [[gnu::always_inline]] Currency Average(const TIndicatorContext& C, int AN, int I, int Code, TValue Value) {
    const int first = I - AN + 1;
    if (AN < 1 || first < 0 || !C.InData(I)) {
      Last = -1;
      return Currency();
    }
    const Currency newest = Value(I);
    if (Last == I - 1 && N == AN && TWindowSums::Keepable(newest, Bound)) [[likely]] {
      int64_t& slot = V[size_t(Pos)];
      Sum += newest.Raw() - slot;
      slot = newest.Raw();
      if (++Pos == N) Pos = 0;
      Last = I;
      return DivWhole(Currency::FromRaw(Sum), Div);
    }
    return Walk(C, AN, I, Code, Value);
  }

 private:
  template <class TValue>
  [[gnu::noinline]] Currency Walk(const TIndicatorContext& C, int AN, int I, int Code, TValue Value) {
    Last = -1;
    if (AN > MaxRingLen) return AveSimple(C, AN, I, Code, 0);
    if (N != AN) {
      N = AN;
      Bound = TWindowSums::KeepBound(AN);
      Div = TWholeDivisor(AN);
    }
    int64_t sum = 0;
    for (int k = 0; k < AN; ++k) {
      const Currency v = Value(I - AN + 1 + k);
      if (!TWindowSums::Keepable(v, Bound)) return AveSimple(C, AN, I, Code, 0);
      V[size_t(k)] = v.Raw();
      sum += v.Raw();
    }
    Sum = sum;
    Pos = 0;
    Last = I;
    return DivWhole(Currency::FromRaw(Sum), Div);
  }
};

// K rings of one window N that a family writes together at every bar (the
// same N at every call): one window of K values a slot with K totals moves on
// in one step where the K rings would each, and answers what the rings' Ave
// and Sum answer. A total is exact: its low 64 bits wrap, and the times they
// wrapped are counted in Wraps (the total is Low + Wraps * 2^64), so a step
// costs one 64-bit add and subtract a line, and a total that fits 64 bits is
// the low word alone (Wraps 0). A slot is read only once the window has
// written it in this run, so nothing needs clearing, and a copy takes the
// written slots only.
template <size_t K>
struct TLockstepWindows {
  int N = 0;      // the run's window, 0 before its first bar
  int Count = 0;  // bars entered, counted up to N
  int Pos = 0;    // the slot of the next bar
  std::array<int64_t, K> Low{};
  std::array<int64_t, K> Wraps{};
  TWholeDivisor Div;
  std::array<std::array<int64_t, K>, MaxRingLen> V;

  TLockstepWindows() = default;
  TLockstepWindows(const TLockstepWindows& O) { *this = O; }
  TLockstepWindows& operator=(const TLockstepWindows& O) {
    if (this == &O) return *this;
    N = O.N;
    Count = O.Count;
    Pos = O.Pos;
    Low = O.Low;
    Wraps = O.Wraps;
    Div = O.Div;
    // The slots written so far: Pos runs with Count until the window is full.
    std::copy_n(O.V.begin(), size_t(O.Count), V.begin());
    return *this;
  }
  ~TLockstepWindows() = default;

  // Whether the window takes a window of AN bars: the rings' lengths, and the
  // run's first one. The family keeps its rings for any other.
  bool Takes(int AN) const { return AN >= 1 && AN <= MaxRingLen && (N == 0 || N == AN); }
  // Enters the bar's values X (Takes(AN) said yes); the answer is whether
  // the window is full, as each ring's would be.
  [[gnu::always_inline]] bool Step(int AN, const std::array<Currency, K>& X) {
    if (N == 0) {
      N = AN;
      Div = TWholeDivisor(AN);
    }
    std::array<int64_t, K>& slot = V[size_t(Pos)];
    if (Count == N) {
      for (size_t k = 0; k < K; ++k)
        if (__builtin_sub_overflow(Low[k], slot[k], &Low[k])) [[unlikely]]
          Wrapped(Wraps[k], slot[k] < 0);
    } else {
      ++Count;
    }
    for (size_t k = 0; k < K; ++k) {
      if (__builtin_add_overflow(Low[k], X[k].Raw(), &Low[k])) [[unlikely]]
        Wrapped(Wraps[k], X[k].Raw() > 0);
      slot[k] = X[k].Raw();
    }
    if (++Pos == N) Pos = 0;
    return Count == N;
  }
  // A full window's average of line k, rounded as the ring's total rounds it.
  [[gnu::always_inline]] Currency Average(size_t k) const {
    if (Wraps[k] == 0) [[likely]]
      return DivWhole(Currency::FromRaw(Low[k]), Div);
    return Currency::FromRaw(Currency::DivRoundEvenWide(Total(k), N));
  }
  // A full window's sum of line k; beyond money's range it throws, as the
  // ring's sum does.
  Currency Sum(size_t k) const {
    if (Wraps[k] != 0) Currency::ThrowOverflow();
    return Currency::FromRaw(Low[k]);
  }

 private:
  // The low word left the 64-bit range upwards (it wrapped down by 2^64) or
  // downwards.
  [[gnu::cold, gnu::noinline]] static void Wrapped(int64_t& W, bool Up) { W += Up ? 1 : -1; }
  __int128 Total(size_t k) const {
    return static_cast<__int128>(Low[k]) + static_cast<__int128>(Wraps[k]) * (static_cast<__int128>(1) << 64);
  }
};
